#include "app/process_url_opener.h"

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

extern char** environ;

namespace brevanty::app {
namespace {

std::string os_error(int code) {
    return fmt::format("{} (os error {})", std::strerror(code), code);
}

// Frees the spawn settings on every path.
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
};

}  // namespace

Status ProcessUrlOpener::open_url(const std::string& url) {
    SpawnSettings settings;
    // The runner's standard streams carry its answers: the helper writes nowhere near them.
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&settings.actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // Its own session, so the runner's terminal signals do not reach the browser it starts.
    posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSID);

    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (int rc = posix_spawnp(&pid, program.c_str(), &settings.actions, &settings.attributes, argv, environ); rc != 0)
        return fail(os_error(rc));
    // Nobody waits for the helper's outcome; a detached reaper keeps it from lingering as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

}  // namespace brevanty::app
