// Starts build/bin/brevanty-invoke in a process of its own, for tests that watch or stop it.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

extern char** environ;

namespace brevanty::import_test {

// Runs the runner with these arguments and the file actions given; answers its pid, or -1 when
// it could not be started.
inline pid_t spawn_runner(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t& actions) {
    std::vector<std::string> all{std::string(BREVANTY_BIN_DIR) + "/brevanty-invoke"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

}  // namespace brevanty::import_test
