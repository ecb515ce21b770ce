// Another program holding the write lock of a database: this test program started again with
// BREVANTY_HOLD_WRITE_LOCK naming the file. It opens the file, begins a write and writes a row it
// never commits, reports on its standard output, and keeps the lock until its standard input
// closes, so the locks the tests meet are those of a separate process.
#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace brevanty::faults {

class OtherProcessWriteLock {
public:
    explicit OtherProcessWriteLock(const std::filesystem::path& file);
    ~OtherProcessWriteLock();
    OtherProcessWriteLock(const OtherProcessWriteLock&) = delete;
    OtherProcessWriteLock& operator=(const OtherProcessWriteLock&) = delete;

    // True once the other process holds the lock; else what went wrong.
    bool held() const { return held_; }
    const std::string& error() const { return error_; }

private:
    pid_t pid_ = -1;
    int release_fd_ = -1;  // closing it lets the other process go
    bool held_ = false;
    std::string error_;
};

}  // namespace brevanty::faults
