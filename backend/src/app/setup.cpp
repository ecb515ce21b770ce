/*
 * Builds the commands' start-up state: setup_hook takes the data folder from the options or the
 * environment, initialises the store there, then picks the gazetteer from an explicit path or the
 * installed candidates, stopping at the first failure. Such a failure is reported by
 * exit_after_setup_failure, which prints it in the main thread's panic form and exits with status
 * 101.
 */
#include "app/setup.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "db/store.h"

namespace brevanty::app {

Result<std::filesystem::path> resolve_data_dir() {
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is passed over rather than refused: with XDG_DATA_HOME=data and
    // HOME=/home/a the base becomes /home/a/.local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return fail("unknown path");
    }
    return base / kAppIdentifier;
}

Result<std::filesystem::path> executable_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return fail(ec.message());
    return exe.parent_path();
}

std::vector<std::filesystem::path> gazetteer_candidates(const std::filesystem::path& exe_dir) {
    return {
        exe_dir / "resources" / "gazetteer.sqlite",
        exe_dir / "gazetteer.sqlite",
        std::filesystem::path(BREVANTY_SOURCE_DIR) / "backend" / "resources" / "gazetteer.sqlite",
    };
}

Result<std::filesystem::path> locate_gazetteer(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& candidate : candidates) {
        std::error_code ec;
        // An error while checking counts as absent, so the search moves on to the next candidate
        // instead of failing.
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return fail(std::string(kGazetteerMissing));
}

Result<commands::AppState> setup_hook(const SetupOptions& options) {
    // A data folder given in the options is used as it is, without the identifier appended.
    auto data_dir = options.data_dir ? Result<std::filesystem::path>(*options.data_dir) : resolve_data_dir();
    if (!data_dir) return fail(data_dir.error());
    auto store = BV_TRY(db::init_store(*data_dir));

    std::vector<std::filesystem::path> candidates;
    // An explicit gazetteer skips executable_dir, so an unreadable /proc/self/exe cannot fail this
    // path.
    if (options.gazetteer) {
        candidates.push_back(*options.gazetteer);
    } else {
        candidates = gazetteer_candidates(BV_TRY(executable_dir()));
    }
    auto gazetteer = BV_TRY(locate_gazetteer(candidates));
    commands::AppState state{commands::StoreState{std::move(store)}, commands::GazetteerState{std::move(gazetteer)}};
    state.model_server = options.model_server;
    return state;
}

std::string setup_failure_text(std::string_view message) {
    return fmt::format("Failed to setup app: error encountered during setup hook: {}", message);
}

void exit_after_setup_failure(const Error& error, std::source_location where) {
    fmt::print(stderr, "thread 'main' panicked at {}:{}:{}:\n{}\n",
               std::filesystem::path(where.file_name()).filename().string(), where.line(), where.column(),
               setup_failure_text(error.message));
    std::fflush(stderr);
    std::exit(kStartupFailureStatus);
}

}  // namespace brevanty::app
