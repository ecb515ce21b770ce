// Start-up's setup step, shared by the window program and the headless runner: the data folder
// and its catalog, the gazetteer's location, and the two state values the commands read.
#pragma once

#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "commands/dispatch.h"
#include "core/result.h"

namespace brevanty::app {

inline constexpr std::string_view kAppIdentifier = "io.ardenvale.brevanty";

inline constexpr std::string_view kGazetteerMissing =
    "Brevanty's offline place index is missing. Prepare the gazetteer before starting this build.";

// The exit status of a start-up that failed.
inline constexpr int kStartupFailureStatus = 101;

// $XDG_DATA_HOME (when it is an absolute path) or ~/.local/share, joined with the identifier.
Result<std::filesystem::path> resolve_data_dir();

// The folder of the running executable, where an installed build keeps its resources.
Result<std::filesystem::path> executable_dir();

// Where the gazetteer may be, in the order they are tried: <exe dir>/resources/gazetteer.sqlite,
// <exe dir>/gazetteer.sqlite, and the source tree's backend/resources/gazetteer.sqlite.
std::vector<std::filesystem::path> gazetteer_candidates(const std::filesystem::path& exe_dir);

// The first candidate that exists, or the missing-index message. Opens no database.
Result<std::filesystem::path> locate_gazetteer(const std::vector<std::filesystem::path>& candidates);

struct SetupOptions {
    // The data folder itself; resolved from the environment when absent.
    std::optional<std::filesystem::path> data_dir;
    // The only place the gazetteer is looked for; the installed places when absent.
    std::optional<std::filesystem::path> gazetteer;
    // The local model server's address instead of the usual one (tests only).
    std::optional<std::string> model_server;
};

// Prepares the data folder and the catalog (removing trees an interrupted import left behind),
// then locates the gazetteer. What the first step did stays done when the second fails.
Result<commands::AppState> setup_hook(const SetupOptions& options);

// "Failed to setup app: error encountered during setup hook: {message}"
std::string setup_failure_text(std::string_view message);

// Reports a failed setup step on the standard error the way a panic of the main thread is
// reported, and ends the process with exit status 101.
[[noreturn]] void exit_after_setup_failure(const Error& error,
                                           std::source_location where = std::source_location::current());

}  // namespace brevanty::app
