// The setup step: prepares the data folder and locates the gazetteer, then the two state values
// the commands read.

#include <unistd.h>

#include <array>
#include <system_error>

#include <glib.h>

#include "shell/shell.h"

namespace brevanty::shell {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view gazetteer_missing =
    "Brevanty's offline place index is missing. Prepare the gazetteer before starting this build.";

// Reads the /proc/self/exe link to find the program's folder. When the link cannot be read, the
// result is an empty path, and the first two candidates become relative paths resolved against the
// working directory.
fs::path executable_folder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

// A gazetteer named in the options is the only place looked at; when that file is absent the step
// fails without trying the built-in candidates.
Result<fs::path> locate_gazetteer(const ShellOptions& options) {
    if (options.gazetteer) {
        if (fs::exists(*options.gazetteer)) return *options.gazetteer;
        return fail(std::string(gazetteer_missing));
    }
    const fs::path exe_dir = executable_folder();
    // The first of these that exists wins: the resources folder beside the program, then the
    // program's own folder, then the source tree's copy.
    const std::array<fs::path, 3> candidates = {
        exe_dir / "resources" / "gazetteer.sqlite",
        exe_dir / "gazetteer.sqlite",
        fs::path(BREVANTY_SOURCE_DIR) / "backend" / "resources" / "gazetteer.sqlite",
    };
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        // With the error_code form, a candidate that cannot be checked counts as absent instead of
        // throwing.
        if (fs::exists(candidate, error)) return candidate;
    }
    return fail(std::string(gazetteer_missing));
}

}  // namespace

fs::path data_folder() {
    return fs::path(g_get_user_data_dir()) / app::app_identifier;
}

// The data folder is created before the gazetteer is looked up, so a missing gazetteer still
// leaves the folder in place. An existing folder is not an error for create_directories.
Result<commands::AppState> run_setup_step(const ShellOptions& options) {
    const fs::path folder = data_folder();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return fail("Cannot create the data folder " + folder.string() + ": " + error.message());
    fs::path gazetteer = BV_TRY(locate_gazetteer(options));
    commands::AppState state;
    state.store = commands::StoreState{folder};
    state.gazetteer = commands::GazetteerState{std::move(gazetteer)};
    return state;
}

}  // namespace brevanty::shell
