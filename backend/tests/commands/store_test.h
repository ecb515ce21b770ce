// A fixture for calls through the dispatcher with a prepared data folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "commands/dispatch.h"
#include "core/json.h"
#include "folder.h"
#include "responder.h"

namespace brevanty::commands::testing {

// Each test gets its own state over the folder's data directory and gazetteer, so trees made in
// one test never show in another.
class StoreTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        // Built only after FolderTest::SetUp has supplied data_dir and gazetteer; the state is
        // const and shared by every call.
        state = std::make_shared<const AppState>(AppState{StoreState{data_dir}, GazetteerState{gazetteer}});
        // The data folder exists before the first command runs.
        std::filesystem::create_directories(data_dir);
    }

    // Synchronous call; the Answer's text is JSON on success and the refusal message otherwise.
    Answer run(const std::string& command, std::string_view args) { return call(state, command, args); }

    // A successful call's answer, parsed.
    json::Value value_of(const std::string& command, std::string_view args) {
        // A failed call is recorded with its command and arguments, but parsing still goes on.
        auto answer = run(command, args);
        EXPECT_TRUE(answer.ok) << command << " " << args << ": " << answer.text;
        auto value = json::parse(answer.text);
        // An answer that does not parse gives a default Value instead of an error.
        return value ? *value : json::Value{};
    }

    // Creates a tree and answers its id.
    std::string create(const std::string& name) {
        json::Writer args;
        args.begin_object();
        args.key("name");
        args.string(name);
        args.end_object();
        auto summary = value_of("create_tree", args.text());
        // Gives the empty string when the summary has no id member.
        return summary.find("id") ? summary.find("id")->string : std::string();
    }

    // {"treeId":"<id>"<more>}
    static std::string tree_args(const std::string& id, std::string_view more = "") {
        // more is spliced in as written, so it starts with a comma: tree_args("t1", R"(,"n":1)")
        // gives {"treeId":"t1","n":1}.
        return "{\"treeId\":\"" + id + "\"" + std::string(more) + "}";
    }

    // Shared read-only state handed to every call, built anew in each SetUp.
    std::shared_ptr<const AppState> state;
};

}  // namespace brevanty::commands::testing
