/*
 * Tests the bridge between the page and the backend: parsing a command call into a name and an
 * argument object, recognizing the page's own origin, building the script that hands a message to
 * the page's channel, reading open and save dialog requests, and turning extensions into glob
 * patterns. The last test covers the dialog queue file, from which each take removes the first
 * line as one answer and keeps the rest.
 */
#include "app/page_bridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace brevanty;
using namespace brevanty::app;

TEST(PageCall, ReadsTheNameAndTheArgumentObject) {
    // The arguments come back as a JSON object whose members are found by key.
    auto call = parse_page_call(R"({"cmd":"rename_tree","args":{"treeId":"t1","name":"Lee"}})");
    ASSERT_TRUE(call) << call.error().message;
    EXPECT_EQ(call->command, "rename_tree");
    ASSERT_NE(call->args.find("name"), nullptr);
    EXPECT_EQ(call->args.find("name")->string, "Lee");

    // A call without args gets an empty object rather than no value.
    auto bare = parse_page_call(R"({"cmd":"list_trees"})");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->args.is_object());
    EXPECT_TRUE(bare->args.object.empty());
}

TEST(PageCall, RefusesWhatIsNoCall) {
    // Refused are empty text, an array, a missing cmd, a cmd that is not a string, array args and
    // cut-off JSON; every error shares one prefix.
    for (const char* text : {"", "[]", R"({"args":{}})", R"({"cmd":3})", R"({"cmd":"x","args":[1]})", "{\"cmd\":"}) {
        auto call = parse_page_call(text);
        ASSERT_FALSE(call) << text;
        EXPECT_TRUE(call.error().message.starts_with("Invalid command call: ")) << call.error().message;
    }
}

TEST(PageCall, AcceptsOnlyOurOwnPage) {
    // Only the app scheme with the host exactly localhost, no port and no user part counts as own;
    // path, query and fragment may vary, and the path may be absent.
    const std::pair<const char*, bool> cases[] = {
        {"app://localhost/index.html", true},
        {"app://localhost/", true},
        {"app://localhost", true},
        {"app://localhost/people/1?x=1#y", true},
        {"app://localhost.evil/index.html", false},
        {"app://localhost@evil/index.html", false},
        {"app://localhost:8080/index.html", false},
        {"app://other/index.html", false},
        {"https://localhost/index.html", false},
        {"file:///home/ann/lee.ged", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& [uri, own] : cases) EXPECT_EQ(is_own_page_uri(uri), own) << uri;
}

TEST(ChannelScript, PassesTheMessageAsOneStringLiteral) {
    // The message becomes a JavaScript string literal with its quotes escaped, and the optional
    // call does nothing while the page has no channel function installed.
    EXPECT_EQ(channel_script(7, R"({"phase":"reading","completed":1,"total":3})"),
              R"(window.__BREVANTY_CHANNEL__?.(7, "{\"phase\":\"reading\",\"completed\":1,\"total\":3}");)");
    // Whatever the text holds, it cannot end the literal early.
    EXPECT_EQ(channel_script(1, "\"); alert(1); (\"\n"),
              R"(window.__BREVANTY_CHANNEL__?.(1, "\"); alert(1); (\"\n");)");
}

TEST(DialogRequest, ReadsOpenAndSaveOptions) {
    // Open and save read the same options shape; the command constant decides whether the request
    // is a save.
    auto args = json::parse(
        R"({"options":{"multiple":false,"filters":[{"name":"GEDCOM or ZIP","extensions":["ged","zip"]}]}})");
    auto open = read_dialog_request(open_dialog_command, *args);
    ASSERT_TRUE(open) << open.error().message;
    EXPECT_FALSE(open->save);
    ASSERT_EQ(open->options.filters.size(), 1u);
    EXPECT_EQ(open->options.filters[0].name, "GEDCOM or ZIP");
    EXPECT_EQ(open->options.filters[0].extensions, (std::vector<std::string>{"ged", "zip"}));
    // Without defaultPath the default path stays unset.
    EXPECT_EQ(open->options.default_path, std::nullopt);

    auto save_args = json::parse(
        R"({"options":{"defaultPath":"Lee family.brevanty.zip","filters":[{"name":"Brevanty backup","extensions":["zip"]}]}})");
    auto save = read_dialog_request(save_dialog_command, *save_args);
    ASSERT_TRUE(save) << save.error().message;
    EXPECT_TRUE(save->save);
    EXPECT_EQ(save->options.default_path, "Lee family.brevanty.zip");

    // Filters are optional and default to an empty list.
    auto no_filter = read_dialog_request(open_dialog_command, *json::parse(R"({"options":{"multiple":false}})"));
    ASSERT_TRUE(no_filter);
    EXPECT_TRUE(no_filter->options.filters.empty());
}

TEST(DialogRequest, RefusesWithTheBridgeTexts) {
    // Missing options and a filter without extensions give the bridge's own error wording; asking
    // for several files is refused with a message of its own.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})",
         "invalid args `options` for command `plugin:dialog|open`: command plugin:dialog|open missing required key options"},
        {R"({"options":{"filters":[{"name":"x"}]}})",
         "invalid args `options` for command `plugin:dialog|open`: missing field `extensions`"},
        {R"({"options":{"multiple":true}})", "Choosing several files at once is not supported"},
    };
    for (const auto& [args, message] : cases) {
        auto request = read_dialog_request(open_dialog_command, *json::parse(args));
        ASSERT_FALSE(request) << args;
        EXPECT_EQ(request.error().message, message);
    }
}

TEST(DialogRequest, ExtensionPatternsIgnoreLetterCase) {
    // Each letter becomes a bracket class holding both cases, digits and dots stay as they are, a
    // lone * gets no prefix, and brackets are quoted as one-character classes so they match
    // literally.
    EXPECT_EQ(extension_pattern("ged"), "*.[gG][eE][dD]");
    EXPECT_EQ(extension_pattern("ZIP"), "*.[zZ][iI][pP]");
    EXPECT_EQ(extension_pattern("mp4"), "*.[mM][pP]4");
    EXPECT_EQ(extension_pattern("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
    EXPECT_EQ(extension_pattern("*"), "*");
    EXPECT_EQ(extension_pattern("a[1]"), "*.[aA][[]1[]]");
}

TEST(DialogRequest, AnswersAPathOrNull) {
    // A chosen path is answered as a JSON string with its quotes escaped; a cancelled dialog as
    // null.
    EXPECT_EQ(dialog_answer_json(std::string("/home/ann/Lee \"family\".ged")), R"("/home/ann/Lee \"family\".ged")");
    EXPECT_EQ(dialog_answer_json(std::nullopt), "null");
}

namespace {

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(DialogQueue, HandsOutOneAnswerPerDialogInOrder) {
    // The process id in the folder name keeps parallel runs from sharing one queue.
    auto folder = std::filesystem::temp_directory_path() / ("brevanty-dialog-queue-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto queue = folder / "queue";
    // Three entries: a path, null, and a number that is neither.
    std::ofstream(queue) << "\"/tmp/a.ged\"\nnull\n42\n";

    auto first = take_queued_dialog_answer(queue);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "/tmp/a.ged");
    // Taking an answer rewrites the file without its first line.
    EXPECT_EQ(read_all(queue), "null\n42\n");

    auto second = take_queued_dialog_answer(queue);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, std::nullopt);

    // The bad line is consumed as well, since the next take finds the queue empty.
    auto third = take_queued_dialog_answer(queue);
    ASSERT_FALSE(third);
    EXPECT_EQ(third.error().message, "Dialog queue entry is neither a path nor null: 42");

    auto empty = take_queued_dialog_answer(queue);  // an empty queue cancels
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, std::nullopt);

    // A queue file that does not exist cancels too rather than failing.
    auto missing = take_queued_dialog_answer(folder / "none");
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, std::nullopt);
    std::filesystem::remove_all(folder);
}
