/*
 * Starts a second copy of the running test program that takes a database write lock and keeps it,
 * so that tests meet a lock held by a separate process. A static initializer checks
 * BREVANTY_HOLD_WRITE_LOCK before main runs; when it is set, the copy opens the named file, begins
 * an immediate transaction, creates one table without committing it, prints "held" or the error,
 * and waits for its input to end. The constructor forks, execs /proc/self/exe with only that
 * variable in the environment, and reads one line of reply. The destructor closes the input pipe
 * and then waits for the child.
 */
#include "other_process.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>

namespace brevanty::faults {

namespace {

constexpr const char* hold_variable = "BREVANTY_HOLD_WRITE_LOCK";

// Loops because a write may take only part of the text; it gives up quietly on an error or a
// zero-byte write.
void write_text(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n <= 0) return;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Runs before the tests' main when the program is started as the other process, and never
// returns then.
[[noreturn]] void hold_write_lock(const char* file) {
    sqlite3* db = nullptr;
    char* message = nullptr;
    int rc = sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr);
    // BEGIN IMMEDIATE takes the write lock at once, and the busy time-out lets it wait up to 8000
    // ms if another writer holds it.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA busy_timeout=8000; BEGIN IMMEDIATE; CREATE TABLE held_by_other(x);", nullptr,
                          nullptr, &message);
    write_text(STDOUT_FILENO,
               rc == SQLITE_OK ? std::string("held\n") : std::string(message ? message : sqlite3_errmsg(db)) + "\n");
    char byte;
    // Blocks until the parent closes its end of the pipe, which is when end of input arrives.
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    // Leaving without a commit: the unfinished write is never seen.
    std::_Exit(0);
}

// Runs during static initialization, so a copy started with the variable set never reaches the
// tests' main.
const bool started_as_other_process = [] {
    if (const char* file = std::getenv(hold_variable)) hold_write_lock(file);
    return false;
}();

}  // namespace

OtherProcessWriteLock::OtherProcessWriteLock(const std::filesystem::path& file) {
    (void)started_as_other_process;
    int to_child[2], from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        return;
    }
    if (::pipe2(from_child, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        ::close(to_child[0]);
        ::close(to_child[1]);
        return;
    }
    const std::string variable = std::string(hold_variable) + "=" + file.string();
    pid_ = ::fork();
    // In the child, dup2 puts the pipe ends on standard input and output; the copies do not carry
    // O_CLOEXEC, so they survive the exec.
    if (pid_ == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(to_child[0], STDIN_FILENO);
        ::dup2(from_child[1], STDOUT_FILENO);
        char* const argv[] = {const_cast<char*>("brevanty-lock-holder"), nullptr};
        char* const envp[] = {const_cast<char*>(variable.c_str()), nullptr};
        ::execve("/proc/self/exe", argv, envp);
        ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    release_fd_ = to_child[1];
    std::string answer;
    char c;
    while (::read(from_child[0], &c, 1) == 1 && c != '\n') answer.push_back(c);
    ::close(from_child[0]);
    if (pid_ < 0) error_ = std::strerror(errno);
    else if (answer == "held") held_ = true;
    else error_ = answer.empty() ? "the other process did not start" : answer;
}

OtherProcessWriteLock::~OtherProcessWriteLock() {
    // Closing first lets the child see end of input and exit; waiting first would block forever.
    if (release_fd_ >= 0) ::close(release_fd_);
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

}  // namespace brevanty::faults
