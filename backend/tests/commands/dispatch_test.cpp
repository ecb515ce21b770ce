/*
 * Checks that a name that differs from a command in case, spacing, a hyphen, one letter, a
 * trailing NUL or by being empty is never dispatched.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/dispatch.h"
#include "responder.h"

using namespace brevanty::commands;
using namespace brevanty::commands::testing;

TEST(Dispatch, NamesThatMatchNoCommandAreNotTaken) {
    const std::string names[] = {
        "List_trees",
        "list_trees ",
        " list_trees",
        "list-trees",
        "LIST_TREES",
        "list_tree",
        "list_treess",
        std::string("list_trees\0", 11),
        "",
        "add_sourc",
        "get_or_create_issue_suggestions",
        "list_intentional_disconnected_groups_",
        "x",
        "update_relationshi",
    };
    auto state = std::make_shared<const AppState>();
    for (const auto& name : names) {
        auto responder = std::make_shared<TestResponder>();
        // The handler refuses the name and sends its responder no answer.
        EXPECT_FALSE(invoke_handler(state, make_call(name, parse_args("{}"), responder))) << name;
        EXPECT_EQ(responder->answers(), 0) << name;

        // Through call() the same name answers with the not-found message.
        auto answer = call(state, name, "{}");
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.text, "Command " + name + " not found");
    }
}
