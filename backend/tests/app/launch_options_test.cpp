/*
 * Tests the launch option parser, which takes the argument list and an environment reader, and the
 * check for a GPU render node in a device folder. Test hook variables are read only when
 * --automation is given; without it they stay unset and the answer road stays mapped. Further
 * tests cover the answer road names, the loopback-only rule for the test model server, refusal of
 * any other argument, and render node detection in a temporary folder.
 */
#include "app/launch_options.h"
#include "db/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace brevanty::app;

namespace {

// An environment in which every test hook is set; any other name reads as unset.
const EnvironmentReader test_hooks_set = [](std::string_view name) -> std::optional<std::string> {
    // The map is built once, on the first call, and shared by every later call.
    static const std::map<std::string_view, std::string> values = {
        {"BREVANTY_TEST_DIALOG_QUEUE", "/tmp/queue"},
        {"BREVANTY_TEST_GAZETTEER", "/tmp/gazetteer.sqlite"},
        {"BREVANTY_TEST_MODEL_SERVER", "http://127.0.0.1:5999"},
        {"BREVANTY_TEST_RESEARCH_URL", "http://127.0.0.1:9"},
        {"BREVANTY_TEST_ANSWER_ROAD", "fetch"},
        {"BREVANTY_TEST_ANSWERS", "/tmp/answers"},
    };
    auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional(it->second);
};

}  // namespace

TEST(LaunchOptions, TestHooksAreReadOnlyInAutomationMode) {
    // Without --automation every hook is ignored even though the environment sets them all.
    auto plain = parse_launch_options(std::vector<const char*>{}, test_hooks_set);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->automation);
    EXPECT_EQ(plain->dialog_queue, std::nullopt);
    EXPECT_EQ(plain->gazetteer, std::nullopt);
    EXPECT_EQ(plain->model_server, std::nullopt);
    EXPECT_EQ(plain->research_url, std::nullopt);
    EXPECT_EQ(plain->answer_road, AnswerRoad::Mapped);
    EXPECT_EQ(plain->answer_folder, std::nullopt);

    // Giving the flag twice is accepted.
    auto automation = parse_launch_options(std::vector<const char*>{"--automation", "--automation"}, test_hooks_set);
    ASSERT_TRUE(automation);
    EXPECT_TRUE(automation->automation);
    EXPECT_EQ(automation->dialog_queue, "/tmp/queue");
    EXPECT_EQ(automation->gazetteer, "/tmp/gazetteer.sqlite");
    EXPECT_EQ(automation->model_server, "http://127.0.0.1:5999");
    EXPECT_EQ(automation->research_url, "http://127.0.0.1:9");
    // The hook value "fetch" becomes AnswerRoad::Fetch.
    EXPECT_EQ(automation->answer_road, AnswerRoad::Fetch);
    EXPECT_EQ(automation->answer_folder, "/tmp/answers");
}

TEST(LaunchOptions, ReadsTheAnswerRoadByName) {
    // Names match exactly and only in lower case; a capitalized name or an unknown road is refused
    // with a message listing the three accepted names.
    const std::pair<const char*, std::optional<AnswerRoad>> cases[] = {
        {"mapped", AnswerRoad::Mapped}, {"fetch", AnswerRoad::Fetch}, {"unloaded", AnswerRoad::Unloaded},
        {"Fetch", std::nullopt},        {"memfd", std::nullopt},
    };
    for (const auto& [name, road] : cases) {
        // The reader captures the loop's name by reference and is used only within the same
        // iteration.
        EnvironmentReader environment = [&](std::string_view variable) -> std::optional<std::string> {
            if (variable == "BREVANTY_TEST_ANSWER_ROAD") return name;
            return std::nullopt;
        };
        auto options = parse_launch_options(std::vector<const char*>{"--automation"}, environment);
        // Parsing must succeed exactly when the case expects a road.
        ASSERT_EQ(options.has_value(), road.has_value()) << name;
        if (road) {
            EXPECT_EQ(options->answer_road, *road) << name;
        } else {
            EXPECT_EQ(options.error().message,
                      std::string("BREVANTY_TEST_ANSWER_ROAD must be mapped, fetch or unloaded, not ") + name);
        }
    }
}

TEST(LaunchOptions, RefusesATestModelServerOffTheLoopbackAddress) {
    // Refused are a host other than the loopback address, https in place of http, and a host name
    // that merely begins with the loopback digits.
    for (const char* address : {"http://192.0.2.1:11434", "https://127.0.0.1:1", "http://127.0.0.1.example.org"}) {
        EnvironmentReader environment = [&](std::string_view name) -> std::optional<std::string> {
            if (name == "BREVANTY_TEST_MODEL_SERVER") return address;
            return std::nullopt;
        };
        auto options = parse_launch_options(std::vector<const char*>{"--automation"}, environment);
        ASSERT_FALSE(options) << address;
        EXPECT_EQ(options.error().message,
                  std::string("BREVANTY_TEST_MODEL_SERVER must be an address on 127.0.0.1, not ") + address);
        // Without --automation the hook is never read, so the same environment parses.
        EXPECT_TRUE(parse_launch_options(std::vector<const char*>{}, environment)) << address;
    }
}

TEST(LaunchOptions, RefusesAnyOtherArgument) {
    // Only the exact --automation flag is known; a flag with a value, a short flag, a file name
    // and an empty argument are refused, and the message names the argument.
    for (const char* argument : {"--automation=1", "-a", "file.ged", ""}) {
        auto options = parse_launch_options(std::vector<const char*>{"--automation", argument}, test_hooks_set);
        ASSERT_FALSE(options) << argument;
        EXPECT_EQ(options.error().message, std::string("unknown argument ") + argument);
    }
}

TEST(LaunchOptions, FindsAGpuRenderNodeAmongTheDeviceNodes) {
    struct Case {
        const char* what;
        bool folder;
        std::vector<std::string> nodes;
        bool render_node;
    };
    // Only the folders holding a renderD128 entry report a node; a missing folder, an empty one, a
    // display card alone or another entry do not.
    const Case cases[] = {
        {"no device folder", false, {}, false},
        {"an empty folder", true, {}, false},
        {"a display card without a render node", true, {"card0"}, false},
        {"a render node", true, {"renderD128"}, true},
        {"a card and its render node", true, {"card0", "by-path", "renderD128"}, true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh temporary directory, so no nodes carry over between cases.
        brevanty::test_support::TempDir dir;
        const auto folder = dir.path() / "dri";
        if (c.folder) {
            std::filesystem::create_directory(folder);
            // Each node is a regular file holding a newline, so the check must not require real
            // device files.
            for (const std::string& node : c.nodes) std::ofstream(folder / node).put('\n');
        }
        EXPECT_EQ(has_gpu_render_node(folder), c.render_node) << c.what;
    }
}
