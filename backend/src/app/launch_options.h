// The command line of the GUI program.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"

namespace brevanty::app {

// How a large answer reaches the page: mapped by the page extension, or fetched from the page's
// own scheme. Tests also see the window send answers to an extension that was not loaded, so
// that every one falls back to the fetch.
enum class AnswerRoad { Mapped, Fetch, Unloaded };

struct LaunchOptions {
    // Test mode: WebDriver may drive the window. Only then are the test variables read.
    bool automation = false;
    // BREVANTY_TEST_DIALOG_QUEUE: dialog answers, one JSON line (a path or null) per dialog.
    std::optional<std::filesystem::path> dialog_queue;
    // BREVANTY_TEST_GAZETTEER: the gazetteer file to use instead of the candidate paths.
    std::optional<std::filesystem::path> gazetteer;
    // BREVANTY_TEST_MODEL_SERVER: a fake local model server, "http://127.0.0.1:PORT".
    std::optional<std::string> model_server;
    // BREVANTY_TEST_RESEARCH_URL: one base address standing in for the four research services.
    std::optional<std::string> research_url;
    // BREVANTY_TEST_ANSWER_ROAD: "mapped" (the default) is the normal road; "fetch" leaves the
    // page extension out and holds answers for a fetch, as without the extension; "unloaded"
    // leaves the extension out but still sends it the answers, to see the fallback.
    AnswerRoad answer_road = AnswerRoad::Mapped;
    // BREVANTY_TEST_ANSWERS: a folder of files; the test call "test:answer_file" answers the
    // bytes of the one it names, to send an answer of any size and content down the answer's road.
    std::optional<std::filesystem::path> answer_folder;
};

// Reads an environment variable; none when unset or empty.
using EnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;

std::optional<std::string> read_environment(std::string_view name);

// The only argument is --automation (WebDriver may repeat it); anything else is refused, and so
// is a test model server off the loopback address: the prompts carry the family's records.
Result<LaunchOptions> parse_launch_options(std::span<const char* const> arguments,
                                           const EnvironmentReader& environment = read_environment);

// Whether the folder of device nodes (/dev/dri) holds a GPU render node ("renderD128" …). Without
// one, GL is Mesa's software rasterizer, through which WebKit paints far slower than on the CPU.
bool has_gpu_render_node(const std::filesystem::path& device_folder);

}  // namespace brevanty::app
