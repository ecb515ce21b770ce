/*
 * Runs one command in a fresh copy of this test program and reports whether that copy died by
 * SIGKILL. The parent packs the kill point, data folder, command and arguments into the child's
 * environment, forks, and execs /proc/self/exe with stdout sent into a pipe. In the child, a
 * static initializer sees the point variable and registers a gtest environment. That environment
 * installs a fault handler that kills the process at the matching point, runs the call, and writes
 * its answer.
 */
#include "killed_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "commands/responder.h"
#include "core/fault_points.h"

extern char** environ;

namespace brevanty::faults {

namespace {

constexpr const char* point_variable = "BREVANTY_KILL_AT";
constexpr const char* data_variable = "BREVANTY_KILL_DATA";
constexpr const char* command_variable = "BREVANTY_KILL_COMMAND";
constexpr const char* args_variable = "BREVANTY_KILL_ARGS";

void die_at_the_point(std::string_view point) {
    // Only the point named in the variable kills; every other point returns and the call carries
    // on.
    if (point == std::getenv(point_variable)) ::raise(SIGKILL);
}

// Runs in the process started again, once every static value of the program is made and before
// any test: the call, then the end of the process, unless the point ended it first.
class KilledCall : public ::testing::Environment {
public:
    void SetUp() override {
        fault_points::set_handler(die_at_the_point);
        auto state = std::make_shared<const commands::AppState>(
            commands::AppState{commands::StoreState{std::getenv(data_variable)}, commands::GazetteerState{}});
        const commands::testing::Answer answer =
            commands::testing::call(state, std::getenv(command_variable), std::getenv(args_variable));
        const std::string line = (answer.ok ? "answered " : "failed ") + answer.text + "\n";
        (void)!::write(STDOUT_FILENO, line.data(), line.size());
        // _Exit ends the process from inside SetUp, so the child runs no tests and skips static
        // destructors.
        std::_Exit(0);
    }
};

// Runs during static initialization and registers the environment only when the point variable is
// present.
const bool started_as_killed_call = [] {
    if (std::getenv(point_variable) != nullptr) ::testing::AddGlobalTestEnvironment(new KilledCall);
    return true;
}();

}  // namespace

KillOutcome run_killed_at(const std::filesystem::path& data_dir, std::string_view point, const std::string& command,
                          const std::string& args_json) {
    (void)started_as_killed_call;
    // The environment is made before the fork: between fork and exec only async-signal-safe
    // calls may run.
    std::vector<std::string> variables{
        std::string(point_variable) + "=" + std::string(point), std::string(data_variable) + "=" + data_dir.string(),
        std::string(command_variable) + "=" + command, std::string(args_variable) + "=" + args_json};
    std::vector<char*> envp;
    for (char** inherited = environ; *inherited != nullptr; ++inherited)
        if (std::strncmp(*inherited, "BREVANTY_KILL_", 14) != 0) envp.push_back(*inherited);
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>("brevanty-killed-call"), const_cast<char*>("--gtest_brief=1"), nullptr};

    KillOutcome outcome;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        outcome.output = std::strerror(errno);
        return outcome;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::execve("/proc/self/exe", argv, envp.data());
        ::_exit(127);
    }
    ::close(output[1]);
    char buffer[4096];
    ssize_t n;
    // EOF arrives only once every write end is closed: the parent's is closed above, and the
    // child's closes when it exits or is killed.
    while ((n = ::read(output[0], buffer, sizeof buffer)) > 0)
        outcome.output.append(buffer, static_cast<std::size_t>(n));
    ::close(output[0]);
    if (pid < 0) {
        outcome.output = std::strerror(errno);
        return outcome;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit status of 0, or 127 from a failed exec, leaves killed false.
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return outcome;
}

}  // namespace brevanty::faults
