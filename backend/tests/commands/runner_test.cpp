/*
 * Runs the brevanty-invoke program as a child process and checks its exit status and both outputs.
 * The status is 101 for a failed setup, 1 for a refused call with the message on standard error, 2
 * for usage mistakes and 0 otherwise. In the --lines form each input line is a request, and each
 * answer is one JSON line carrying the request's id with an ok or an error member.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/json.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "runner.h"

using namespace brevanty;
using namespace brevanty::commands::testing;

namespace {

// Matched as part of standard error, which may hold more text around it.
constexpr const char* kMissingIndexReport =
    "Failed to setup app: error encountered during setup hook: Brevanty's offline place index is missing. Prepare "
    "the gazetteer before starting this build.";

// A parse failure is recorded as a test failure and answers a null value, which the callers'
// is_object checks then reject.
json::Value parsed(const std::string& text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : json::Value{};
}

}  // namespace

// The tree is made directly in the data folder in the Importing state. After the run it is gone
// and the catalog exists, so the folder is prepared before the gazetteer is found missing.
TEST_F(RunnerTest, MissingGazetteerFailsSetupWithStatus101AfterTheDataFolderIsPrepared) {
    // A tree an interrupted import left behind goes at start-up, even when the gazetteer is missing.
    auto leftover = db::create_tree_database(data_dir, "Half imported", db::TreeState::Importing);
    ASSERT_TRUE(leftover.has_value()) << leftover.error().message;
    ASSERT_TRUE(std::filesystem::exists(data_dir / "trees" / leftover->id));

    auto result =
        run({"--data-dir", data_dir.string(), "--gazetteer", (root / "missing.sqlite").string(), "list_trees"});
    EXPECT_EQ(result.status, 101);
    EXPECT_NE(result.err.find(kMissingIndexReport), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(std::filesystem::exists(data_dir / "catalog.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(data_dir / "trees" / leftover->id));
}

TEST_F(RunnerTest, DataFolderThatCannotBeCreatedFailsBeforeTheGazetteerIsLookedFor) {
    // A plain file where a folder is needed makes the data folder impossible to create. The report
    // then lacks the place index text, so setup stops before looking at the gazetteer.
    std::ofstream(root / "a-file") << "x";
    auto result = run({"--data-dir", (root / "a-file" / "data").string(), "--gazetteer",
                       (root / "missing.sqlite").string(), "list_trees"});
    EXPECT_EQ(result.status, 101);
    EXPECT_NE(result.err.find("Failed to setup app: error encountered during setup hook: "), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("offline place index"), std::string::npos) << result.err;
}

TEST_F(RunnerTest, CreateTreeAnswersTheSummaryWithTheTrimmedName) {
    auto created = invoke("create_tree", R"({"name":"  Smith  "})");
    ASSERT_EQ(created.status, 0) << created.err;
    auto summary = parsed(created.out);
    ASSERT_TRUE(summary.is_object()) << created.out;
    EXPECT_EQ(summary.find("name")->string, "Smith");
    EXPECT_EQ(summary.find("peopleCount")->unsigned_, 0u);
    EXPECT_EQ(summary.object.front().first, "id");

    auto listed = invoke("list_trees");
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The list holds exactly the created summary: the create answer minus its trailing newline,
    // wrapped in brackets and followed by a newline.
    EXPECT_EQ(listed.out, "[" + created.out.substr(0, created.out.size() - 1) + "]\n");
}

TEST_F(RunnerTest, RefusalsAndMessagesGoToStandardErrorWithStatus1) {
    struct Case {
        const char* command;
        const char* args;
        const char* message;
    };
    // Command names match exactly, so list-trees is unknown, and a name of only spaces trims to
    // nothing. Argument errors name both the argument and the command.
    const Case cases[] = {
        {"list-trees", "{}", "Command list-trees not found"},
        {"create_tree", R"({"name":"   "})", "Enter a tree name"},
        {"create_tree", R"({"title":"Smith"})",
         "invalid args `name` for command `create_tree`: command create_tree missing required key name"},
        {"list_changes", R"({"treeId":5})",
         "invalid args `treeId` for command `list_changes`: invalid type: integer `5`, expected a string"},
        {"list_changes", R"({"treeId":"not-a-uuid"})", "Invalid tree ID"},
    };
    for (const auto& c : cases) {
        auto result = invoke(c.command, c.args);
        EXPECT_EQ(result.status, 1) << c.command << " " << c.args;
        // Each message ends with one newline, and nothing goes to standard output.
        EXPECT_EQ(result.err, std::string(c.message) + "\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(RunnerTest, UsageMistakesAreNotCalls) {
    // Status 2 comes from a call with no data folder or gazetteer, a call without --gazetteer that
    // mixes --lines with a command, and arguments that are not JSON.
    EXPECT_EQ(run({"list_trees"}).status, 2);
    EXPECT_EQ(run({"--data-dir", data_dir.string(), "--lines", "list_trees"}).status, 2);
    EXPECT_EQ(run({"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string(), "list_trees", "{"}).status, 2);
}

TEST_F(RunnerTest, LinesFormAnswersEveryRequestByItsId) {
    // The input has five non-blank lines and one blank line. Five answers show that the blank line
    // is skipped and that the line that is not JSON is answered with a null id. The run still ends
    // with status 0 although three requests fail.
    auto result = run({"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string(), "--lines"},
                      R"({"id":1,"cmd":"create_tree","args":{"name":"Ames"}})"
                      "\n"
                      R"({"id":"two","cmd":"list_trees"})"
                      "\n\n"
                      R"({"id":3,"cmd":"Create_tree","args":{"name":"Ames"}})"
                      "\n"
                      R"({"id":4,"cmd":"list_changes","args":{"treeId":[]}})"
                      "\n"
                      "not json\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::map<std::string, json::Value> answers;
    std::istringstream lines(result.out);
    // Answers are keyed by the JSON text of their id, so 1 and "two" stay apart, and a second
    // answer for the same id fails the emplace.
    for (std::string line; std::getline(lines, line);) {
        auto value = parsed(line);
        ASSERT_TRUE(value.is_object()) << line;
        json::Writer id;
        id.value(*value.find("id"));
        EXPECT_TRUE(answers.emplace(id.text(), value).second) << "two answers for " << line;
    }
    ASSERT_EQ(answers.size(), 5u) << result.out;
    EXPECT_EQ(answers["1"].find("ok")->find("name")->string, "Ames");
    ASSERT_NE(answers["\"two\""].find("ok"), nullptr) << result.out;
    EXPECT_TRUE(answers["\"two\""].find("ok")->is_array());
    EXPECT_EQ(answers["3"].find("error")->string, "Command Create_tree not found");
    EXPECT_EQ(answers["4"].find("error")->string,
              "invalid args `treeId` for command `list_changes`: invalid type: sequence, expected a string");
    ASSERT_NE(answers["null"].find("error"), nullptr);
}

TEST_F(RunnerTest, AnalyticsConsentAndEventsThroughTheRunner) {
    // Consent is set first, then a named event is accepted with a null answer. The third event is
    // refused with an argument error for event, which rfind at position 0 checks as a prefix.
    auto result = run({"--data-dir", data_dir.string(), "--gazetteer", gazetteer.string(), "--lines"},
                      R"({"id":1,"cmd":"set_analytics_consent","args":{"consented":true}})"
                      "\n"
                      R"({"id":2,"cmd":"track_analytics_event","args":{"event":{"name":"app_opened_after_consent"}}})"
                      "\n"
                      R"({"id":3,"cmd":"track_analytics_event","args":{"event":{"name":"app_closed"}}})"
                      "\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    std::map<int64_t, json::Value> answers;
    for (std::string line; std::getline(lines, line);) {
        auto value = parsed(line);
        ASSERT_TRUE(value.is_object()) << line;
        answers[static_cast<int64_t>(value.find("id")->unsigned_)] = value;
    }
    ASSERT_EQ(answers.size(), 3u) << result.out;
    ASSERT_NE(answers[1].find("ok"), nullptr) << result.out;
    EXPECT_TRUE(answers[1].find("ok")->find("consented")->boolean);
    ASSERT_NE(answers[2].find("ok"), nullptr) << result.out;
    EXPECT_TRUE(answers[2].find("ok")->is_null());
    ASSERT_NE(answers[3].find("error"), nullptr) << result.out;
    EXPECT_EQ(answers[3].find("error")->string.rfind("invalid args `event` for command `track_analytics_event`: ", 0),
              0u);
}
