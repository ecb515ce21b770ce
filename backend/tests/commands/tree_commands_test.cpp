/*
 * Drives the tree commands end to end through the dispatcher, each test in a fresh data folder
 * from StoreTest. A command goes in as a name and JSON argument text and comes back as an Answer
 * whose text is either the JSON result or the refusal message, which the tests compare word for
 * word. The cases cover trimmed and blank names, the change log, the last opened tree, argument
 * and state refusals, the gazetteer's answers, and fifty calls handed to dispatch_call at once,
 * each answered through its own responder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "core/json.h"
#include "store_test.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

using TreeCommands = StoreTest;

TEST_F(TreeCommands, CreateTreeTrimsTheNameAndRefusesABlankOne) {
    // The tab and spaces around the name are trimmed away, so the summary carries "Smith".
    auto created = run("create_tree", R"({"name":"\t Smith  "})");
    ASSERT_TRUE(created.ok) << created.text;
    auto summary = json::parse(created.text);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->find("name")->string, "Smith");
    EXPECT_EQ(summary->find("peopleCount")->unsigned_, 0u);

    // A blank name is refused and creates nothing: the list afterwards holds only the first tree,
    // as the very text create_tree answered.
    auto blank = run("create_tree", R"({"name":"   "})");
    EXPECT_FALSE(blank.ok);
    EXPECT_EQ(blank.text, "Enter a tree name");
    auto listed = run("list_trees", "{}");
    ASSERT_TRUE(listed.ok);
    EXPECT_EQ(listed.text, "[" + created.text + "]");
}

TEST_F(TreeCommands, RenameIgnoresExtraKeysAndLogsTheChange) {
    auto id = create("Smith");
    // The extra fingerprint key is ignored and the name trimmed; a successful rename answers the
    // JSON null.
    auto renamed = run("rename_tree", tree_args(id, R"(,"name":" Smyth ","fingerprint":7)"));
    ASSERT_TRUE(renamed.ok) << renamed.text;
    EXPECT_EQ(renamed.text, "null");
    auto changes = json::parse(run("list_changes", tree_args(id)).text);
    ASSERT_TRUE(changes && changes->is_array());
    // Changes come newest first: the rename at index 0, the creation at index 1.
    ASSERT_EQ(changes->array.size(), 2u);
    EXPECT_EQ(changes->array[0].find("summary")->string, "Renamed tree");
    EXPECT_EQ(changes->array[1].find("summary")->string, "Created tree");

    // With no treeId the argument decoder refuses before the command runs.
    EXPECT_EQ(run("rename_tree", R"({"name":"Smyth"})").text,
              "invalid args `treeId` for command `rename_tree`: command rename_tree missing required key treeId");
    EXPECT_EQ(run("rename_tree", tree_args(id, R"(,"name":" ")")).text, "Enter a tree name");
}

TEST_F(TreeCommands, LastOpenedTreeIsNullUntilSetAndAfterTheTreeIsDeleted) {
    EXPECT_EQ(run("get_last_opened_tree", "{}").text, "null");
    auto id = create("Smith");
    // Setting answers null; getting then answers the id as a JSON string.
    EXPECT_EQ(run("set_last_opened_tree", tree_args(id)).text, "null");
    EXPECT_EQ(run("get_last_opened_tree", "{}").text, "\"" + id + "\"");

    // Deleting the tree also clears the last opened tree, and a second delete of the same id is
    // refused as not found.
    EXPECT_EQ(run("delete_tree", tree_args(id)).text, "null");
    EXPECT_EQ(run("get_last_opened_tree", "{}").text, "null");
    EXPECT_EQ(run("list_trees", "{}").text, "[]");
    EXPECT_EQ(run("delete_tree", tree_args(id)).text, "Tree not found");
    // A treeId that is not UUID text gets the invalid id answer, not the not found answer a
    // well-formed id gets.
    EXPECT_EQ(run("set_last_opened_tree", tree_args("../x")).text, "Invalid tree ID");
}

TEST_F(TreeCommands, AsynchronousRefusalsComeBeforeAnyWork) {
    // Wrong argument types are refused with the decoder's text: an integer, then null, where a
    // string is wanted.
    EXPECT_EQ(run("list_changes", R"({"treeId":5})").text,
              "invalid args `treeId` for command `list_changes`: invalid type: integer `5`, expected a string");
    EXPECT_EQ(run("delete_tree", R"({"treeId":null})").text,
              "invalid args `treeId` for command `delete_tree`: invalid type: null, expected a string");

    // An AppState built empty has neither store nor gazetteer; each refusal names the field its
    // command needed.
    auto unregistered = std::make_shared<const AppState>();
    EXPECT_EQ(call(unregistered, "list_trees", "{}").text,
              "state not managed for field `store` on command `list_trees`. You must call `.manage()` before using "
              "this command");
    EXPECT_EQ(call(unregistered, "create_tree", R"({"name":"Smith"})").text,
              "state not managed for field `store` on command `create_tree`. You must call `.manage()` before using "
              "this command");
    EXPECT_EQ(call(unregistered, "search_gazetteer", R"({"query":"Lo"})").text,
              "state not managed for field `gazetteer` on command `search_gazetteer`. You must call `.manage()` "
              "before using this command");
}

TEST_F(TreeCommands, SearchGazetteerPassesTheGazetteersAnswerOn) {
    // A query too short to search answers the empty list without opening the gazetteer.
    auto nowhere = std::make_shared<const AppState>(AppState{std::nullopt, GazetteerState{root / "missing.sqlite"}});
    // " L " trims to one character, too short to search, so the answer is the empty list.
    EXPECT_EQ(call(nowhere, "search_gazetteer", R"({"query":" L "})").text, "[]");
    // The gazetteer's own failure text reaches the page unchanged.
    auto answer = run("search_gazetteer", R"({"query":"London"})");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, "no such table: place_names");
    EXPECT_EQ(run("search_gazetteer", R"({"query":["London"]})").text,
              "invalid args `query` for command `search_gazetteer`: invalid type: sequence, expected a string");
}

TEST_F(TreeCommands, FiftyConcurrentCallsEachGetTheirOwnAnswer) {
    std::vector<std::string> ids;
    // Five trees, each with only its creation logged.
    for (int i = 0; i < 5; ++i) ids.push_back(create("Tree " + std::to_string(i)));

    std::vector<std::shared_ptr<TestResponder>> responders;
    for (int n = 0; n < 50; ++n) {
        responders.push_back(std::make_shared<TestResponder>());
        // Each call gets its own responder; n % 5 spreads the fifty calls ten to a tree.
        dispatch_call(state, make_call("list_changes", parse_args(tree_args(ids[n % 5])), responders.back()));
    }
    for (int n = 0; n < 50; ++n) {
        // wait gives the answer to that responder's call, whatever order the calls finished in.
        auto answer = responders[n]->wait();
        ASSERT_TRUE(answer.ok) << answer.text;
        auto changes = json::parse(answer.text);
        ASSERT_TRUE(changes && changes->is_array() && changes->array.size() == 1) << answer.text;
        // Call n sees the log of tree n % 5, whose single change names it: call 7 sees "Tree 2".
        EXPECT_EQ(changes->array[0].find("subjects")->array[0].find("label")->string, "Tree " + std::to_string(n % 5));
        // Each responder was answered exactly once.
        EXPECT_EQ(responders[n]->answers(), 1);
    }
}
