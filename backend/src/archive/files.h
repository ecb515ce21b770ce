// Plain file helpers of the archive module: the system's error texts, owned descriptors and
// output files. Shared by the archives and the GEDCOM import (which writes the media files it
// copies); internal to the two.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "core/result.h"

namespace brevanty::archive::detail {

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
