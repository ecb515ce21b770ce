#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/invocation.h"
#include "db/records.h"
#include "responder.h"
#include "url_opener_fake.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;

namespace {

Invocation invocation(std::string command, std::optional<json::Value> args,
                      std::shared_ptr<Responder> responder = std::make_shared<TestResponder>(), AppState state = {}) {
    return Invocation(std::make_shared<const AppState>(std::move(state)),
                      make_call(std::move(command), std::move(args), std::move(responder)));
}

template <typename T>
std::string refusal(std::string command, std::string_view args_json, std::string_view key) {
    auto result = invocation(std::move(command), parse_args(args_json)).arg<T>(key);
    EXPECT_FALSE(result.has_value()) << args_json;
    return result ? std::string() : result.error().message;
}

}  // namespace

TEST(ArgumentRefusals, TextArguments) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {R"({})", "invalid args `treeId` for command `get_person`: command get_person missing required key treeId"},
        {R"([])", "invalid args `treeId` for command `get_person`: command get_person missing required key treeId"},
        {R"("treeId")",
         "invalid args `treeId` for command `get_person`: command get_person missing required key treeId"},
        {R"({"treeid":"a"})",
         "invalid args `treeId` for command `get_person`: command get_person missing required key treeId"},
        {R"({"treeId":null})", "invalid args `treeId` for command `get_person`: invalid type: null, expected a string"},
        {R"({"treeId":5})",
         "invalid args `treeId` for command `get_person`: invalid type: integer `5`, expected a string"},
        {R"({"treeId":true})",
         "invalid args `treeId` for command `get_person`: invalid type: boolean `true`, expected a string"},
        {R"({"treeId":1.5})",
         "invalid args `treeId` for command `get_person`: invalid type: floating point `1.5`, expected a string"},
        {R"({"treeId":["a"]})",
         "invalid args `treeId` for command `get_person`: invalid type: sequence, expected a string"},
        {R"({"treeId":{}})", "invalid args `treeId` for command `get_person`: invalid type: map, expected a string"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal<std::string>("get_person", c.args, "treeId"), c.message) << c.args;
}

TEST(ArgumentRefusals, ExpectedRevisionMustBeASignedSixtyFourBitInteger) {
    EXPECT_EQ(
        refusal<int64_t>("approve_issue", R"({"expectedRevision":3.0})", "expectedRevision"),
        "invalid args `expectedRevision` for command `approve_issue`: invalid type: floating point `3.0`, expected i64");
    EXPECT_EQ(
        refusal<int64_t>("approve_issue", R"({"expectedRevision":9223372036854775808})", "expectedRevision"),
        "invalid args `expectedRevision` for command `approve_issue`: invalid value: integer `9223372036854775808`, "
        "expected i64");
    EXPECT_EQ(refusal<int64_t>("approve_issue", R"({"expectedRevision":"3"})", "expectedRevision"),
              "invalid args `expectedRevision` for command `approve_issue`: invalid type: string \"3\", expected i64");

    const std::pair<const char*, int64_t> accepted[] = {
        {R"({"expectedRevision":-4})", -4},
        {R"({"expectedRevision":9223372036854775807})", INT64_MAX},
        {R"({"expectedRevision":-9223372036854775808})", INT64_MIN},
    };
    for (const auto& [args, value] : accepted) {
        auto result = invocation("approve_issue", parse_args(args)).arg<int64_t>("expectedRevision");
        ASSERT_TRUE(result.has_value()) << args << ": " << result.error().message;
        EXPECT_EQ(*result, value);
    }
}

TEST(ArgumentRefusals, OptionalTextListsAndRecords) {
    EXPECT_EQ(refusal<std::optional<std::string>>("add_relationship", R"({"sourceId":7})", "sourceId"),
              "invalid args `sourceId` for command `add_relationship`: invalid type: integer `7`, expected a string");
    for (const char* args : {R"({})", R"({"sourceId":null})"}) {
        auto none = invocation("add_relationship", parse_args(args)).arg<std::optional<std::string>>("sourceId");
        ASSERT_TRUE(none.has_value()) << args;
        EXPECT_FALSE(none->has_value()) << args;
    }

    EXPECT_EQ(refusal<std::vector<std::string>>("list_portraits", R"({"personIds":7})", "personIds"),
              "invalid args `personIds` for command `list_portraits`: invalid type: integer `7`, expected a sequence");
    EXPECT_EQ(refusal<std::vector<std::string>>("list_portraits", R"({"personIds":["a",7]})", "personIds"),
              "invalid args `personIds` for command `list_portraits`: invalid type: integer `7`, expected a string");

    EXPECT_EQ(refusal<PersonInput>(
                  "save_person", R"({"input":{"variants":[],"notes":"","livingStatus":"living","facts":[]}})", "input"),
              "invalid args `input` for command `save_person`: missing field `name`");
    EXPECT_EQ(
        refusal<PersonInput>("save_person", R"({"input":"Anna"})", "input"),
        "invalid args `input` for command `save_person`: invalid type: string \"Anna\", expected struct PersonInput");

    EXPECT_EQ(
        refusal<bool>("set_analytics_consent", R"({"consented":"yes"})", "consented"),
        "invalid args `consented` for command `set_analytics_consent`: invalid type: string \"yes\", expected a boolean");
}

TEST(ArgumentDecoding, LaterRepeatedKeyWinsAndOtherKeysAreIgnored) {
    auto name =
        invocation("rename_tree", parse_args(R"({"name":"A","fingerprint":9,"name":"B"})")).arg<std::string>("name");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, "B");
}

TEST(ArgumentRefusals, BytesPayloadRefusesEveryKey) {
    auto call = invocation("add_relationship", std::nullopt);
    auto text = call.arg<std::string>("treeId");
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error().message,
              "invalid args `treeId` for command `add_relationship`: command add_relationship expected a value for key "
              "treeId but the IPC call used a bytes payload");
    auto optional = call.arg<std::optional<std::string>>("sourceId");
    ASSERT_FALSE(optional.has_value());
    EXPECT_EQ(
        optional.error().message,
        "invalid args `sourceId` for command `add_relationship`: command add_relationship expected a value for key "
        "sourceId but the IPC call used a bytes payload");
    auto channel = invocation("import_gedcom", std::nullopt).channel("onProgress");
    ASSERT_FALSE(channel.has_value());
    EXPECT_EQ(channel.error().message,
              "invalid args `onProgress` for command `import_gedcom`: command import_gedcom expected a value for key "
              "onProgress but the IPC call used a bytes payload");
}

TEST(ProgressChannelArgument, RefusalsAndMessages) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {R"({})",
         "invalid args `onProgress` for command `import_gedcom`: command import_gedcom missing required key onProgress"},
        {R"({"onProgress":5})",
         "invalid args `onProgress` for command `import_gedcom`: invalid type: integer `5`, expected a string"},
        {R"({"onProgress":null})",
         "invalid args `onProgress` for command `import_gedcom`: invalid type: null, expected a string"},
        {R"({"onProgress":"progress"})",
         "invalid channel value `progress`, expected a string in the `__CHANNEL__:ID` format"},
        {R"({"onProgress":"__CHANNEL__:"})",
         "invalid channel value `__CHANNEL__:`, expected a string in the `__CHANNEL__:ID` format"},
        {R"({"onProgress":"__CHANNEL__:4x"})",
         "invalid channel value `__CHANNEL__:4x`, expected a string in the `__CHANNEL__:ID` format"},
        {R"({"onProgress":"__CHANNEL__:-4"})",
         "invalid channel value `__CHANNEL__:-4`, expected a string in the `__CHANNEL__:ID` format"},
        {R"({"onProgress":" __CHANNEL__:4"})",
         "invalid channel value ` __CHANNEL__:4`, expected a string in the `__CHANNEL__:ID` format"},
    };
    for (const auto& c : cases) {
        auto channel = invocation("import_gedcom", parse_args(c.args)).channel("onProgress");
        ASSERT_FALSE(channel.has_value()) << c.args;
        EXPECT_EQ(channel.error().message, c.message) << c.args;
    }

    auto responder = std::make_shared<TestResponder>();
    auto channel =
        invocation("import_gedcom", parse_args(R"({"onProgress":"__CHANNEL__:12"})"), responder).channel("onProgress");
    ASSERT_TRUE(channel.has_value()) << channel.error().message;
    EXPECT_EQ(channel->id(), 12u);
    channel->send(R"({"phase":"reading"})");
    channel->send(R"({"phase":"writing"})");
    auto sent = responder->progress();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::pair<uint64_t, std::string>{12, R"({"phase":"reading"})"}));
    EXPECT_EQ(sent[1], (std::pair<uint64_t, std::string>{12, R"({"phase":"writing"})"}));
}

TEST(StateRefusals, NameTheParameterAndTheCommand) {
    auto none = invocation("get_place_map", parse_args("{}"));
    ASSERT_FALSE(none.store().has_value());
    EXPECT_EQ(none.store().error().message,
              "state not managed for field `store` on command `get_place_map`. You must call `.manage()` before using "
              "this command");
    EXPECT_EQ(none.gazetteer().error().message,
              "state not managed for field `gazetteer` on command `get_place_map`. You must call `.manage()` before "
              "using this command");

    auto store_only = invocation("get_place_map", parse_args("{}"), std::make_shared<TestResponder>(),
                                 AppState{StoreState{"/data"}, std::nullopt});
    ASSERT_TRUE(store_only.store().has_value());
    EXPECT_EQ(*store_only.store(), "/data");
    EXPECT_FALSE(store_only.gazetteer().has_value());
}

TEST(Answer, SuccessAndFailureReachTheResponderOnce) {
    auto ok = std::make_shared<TestResponder>();
    invocation("list_trees", parse_args("{}"), ok).answer(std::string("[]"));
    EXPECT_EQ(ok->answers(), 1);
    EXPECT_TRUE(ok->wait().ok);
    EXPECT_EQ(ok->wait().text, "[]");

    auto refused = std::make_shared<TestResponder>();
    invocation("list_trees", parse_args("{}"), refused).answer(fail("Tree not found \"é\""));
    EXPECT_EQ(refused->answers(), 1);
    EXPECT_FALSE(refused->wait().ok);
    EXPECT_EQ(refused->wait().text, "Tree not found \"é\"");
}

TEST(Answer, WrittenResults) {
    EXPECT_EQ(*written(Result<void>{}), "null");
    EXPECT_EQ(*written(Result<std::optional<std::string>>{std::nullopt}), "null");
    EXPECT_EQ(*written(Result<std::optional<std::string>>{"abc"}), "\"abc\"");
    EXPECT_EQ(*written(Result<std::vector<std::string>>{std::vector<std::string>{"a", "b"}}), R"(["a","b"])");
    EXPECT_EQ(written(Result<int64_t>{fail("Enter a tree name")}).error().message, "Enter a tree name");
}

TEST(UrlOpenerState, TheCommandLayerReachesThePlatformsOpener) {
    auto opener = std::make_shared<RecordingUrlOpener>();
    AppState state;
    state.url_opener = opener;
    auto call = invocation("open_external", parse_args("{}"), std::make_shared<TestResponder>(), state);
    auto reached = call.url_opener();
    ASSERT_TRUE(reached);
    ASSERT_TRUE((*reached)->open_url("https://www.example.org/a?b=c"));
    opener->fail_with("no browser");
    auto refused = (*reached)->open_url("https://www.example.org/other");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "no browser");
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"https://www.example.org/a?b=c"});

    auto without = invocation("open_external", parse_args("{}")).url_opener();
    ASSERT_FALSE(without);
    EXPECT_EQ(without.error().message, "Opening addresses is not available here");
}
