// What the benchmark programs share: the process's peak memory and processor time, and running a
// helper program (the generator, or the benchmark itself in a fresh process whose figures are its
// own alone).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace brevanty::bench {

// This program's own file, to start it again or to find the programs beside it.
inline std::filesystem::path own_program() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

// The peak resident memory of this process image so far, in KiB (VmHWM). The rusage figure is not
// used: a process started by posix_spawn counts there what its parent held before exec.
inline long peak_resident_kib() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// Processor time of this process so far, all threads, in milliseconds.
inline double cpu_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

namespace detail {

// Starts the program with these file actions; -1 when it could not be started.
inline pid_t start(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// The exit status of the started program; -1 when it did not exit.
inline int exit_status(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace detail

// Runs the program with its standard output in the file; answers its exit status (-1 when it
// could not be started or did not exit).
inline int run_and_wait(const std::vector<std::string>& arguments, const std::string& output_file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t pid = detail::start(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid < 0 ? -1 : detail::exit_status(pid);
}

// What the program printed on its standard output, without the line ends it closed with; none
// when it could not be started or did not exit with status 0.
inline std::optional<std::string> output_of(const std::vector<std::string>& arguments) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    const pid_t pid = detail::start(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (pid >= 0 && (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipe_ends[0]);
    if (pid < 0 || detail::exit_status(pid) != 0) return std::nullopt;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Writes a GEDCOM file of this many generated people with gedcom_generator (beside this
// program), with the generator's own seed unless one is given.
inline bool generate_gedcom(std::string_view people, const std::filesystem::path& file,
                            std::optional<std::string_view> seed = std::nullopt) {
    std::vector<std::string> arguments = {(own_program().parent_path() / "gedcom_generator").string(),
                                          std::string(people), file.string()};
    if (seed) arguments.emplace_back(*seed);
    return run_and_wait(arguments, "/dev/null") == 0;
}

}  // namespace brevanty::bench
