// Plain database and file helpers of the archive module: SQLite files opened without the store's
// connection settings, the system's error texts and owned descriptors. Internal to the module.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/result.h"

struct sqlite3;

namespace brevanty::archive::detail {

struct DatabaseCloser {
    void operator()(sqlite3* db) const;
};
using RawDatabase = std::unique_ptr<sqlite3, DatabaseCloser>;

// Opens an existing database file read-write with nothing set on the connection: no journal
// change and no upgrade, so the file is neither converted nor read before the caller decides.
Result<RawDatabase> open_raw_database(const std::filesystem::path& file);

// The text of an errno value, as the system words it ("No such file or directory").
std::string system_error_text(int code);

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor();
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// How an output file is opened; neither ever follows a link at the last component.
enum class OutputFile {
    NewPrivate,  // created, readable by the owner only; a file already there fails
    Replace,     // created with the umask's usual mode, or truncated when present
};

Result<FileDescriptor> open_output_file(const std::filesystem::path& file, OutputFile kind);

// Writes all the bytes, retrying short writes.
Status write_all(int fd, const char* data, std::size_t size);

}  // namespace brevanty::archive::detail
