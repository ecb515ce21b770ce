/*
 * Reads the GUI program's command line into LaunchOptions, along with its test environment
 * variables in automation mode only, and checks a device folder for a GPU render node.
 */
#include "app/launch_options.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <fmt/format.h>

namespace brevanty::app {

std::optional<std::string> read_environment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    // An empty value is treated the same as an unset variable.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

namespace {

Result<AnswerRoad> read_answer_road(std::string_view name) {
    if (name == "mapped") return AnswerRoad::Mapped;
    if (name == "fetch") return AnswerRoad::Fetch;
    if (name == "unloaded") return AnswerRoad::Unloaded;
    return fail(fmt::format("BREVANTY_TEST_ANSWER_ROAD must be mapped, fetch or unloaded, not {}", name));
}

}  // namespace

Result<LaunchOptions> parse_launch_options(std::span<const char* const> arguments,
                                           const EnvironmentReader& environment) {
    LaunchOptions options;
    for (std::string_view argument : arguments) {
        // No arguments give the defaults. --automation may appear any number of times, and any
        // other argument fails the whole parse.
        if (argument != "--automation") return fail(fmt::format("unknown argument {}", argument));
        options.automation = true;
    }
    // The test hooks exist only for a window driven by WebDriver.
    if (options.automation) {
        if (auto queue = environment("BREVANTY_TEST_DIALOG_QUEUE")) options.dialog_queue = *queue;
        if (auto gazetteer = environment("BREVANTY_TEST_GAZETTEER")) options.gazetteer = *gazetteer;
        if (auto server = environment("BREVANTY_TEST_MODEL_SERVER")) {
            if (!server->starts_with("http://127.0.0.1:"))
                return fail(fmt::format("BREVANTY_TEST_MODEL_SERVER must be an address on 127.0.0.1, not {}", *server));
            options.model_server = *server;
        }
        if (auto research = environment("BREVANTY_TEST_RESEARCH_URL")) options.research_url = *research;
        // An unknown road name fails the parse instead of falling back to Mapped.
        if (auto road = environment("BREVANTY_TEST_ANSWER_ROAD")) options.answer_road = BV_TRY(read_answer_road(*road));
        if (auto folder = environment("BREVANTY_TEST_ANSWERS")) options.answer_folder = *folder;
    }
    return options;
}

bool has_gpu_render_node(const std::filesystem::path& device_folder) {
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop stops
    // at the first error and the answer is false.
    for (std::filesystem::directory_iterator it(device_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

}  // namespace brevanty::app
