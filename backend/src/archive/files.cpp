/*
 * Thin POSIX wrappers for the archive code: errno values become text, an owned descriptor is
 * closed when its owner is destroyed, output files are opened without following a final link, and
 * writes loop until every byte is written.
 */
#include "archive/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace brevanty::archive::detail {

std::string system_error_text(int code) {
    return std::generic_category().message(code);
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

Result<FileDescriptor> open_output_file(const std::filesystem::path& file, OutputFile kind) {
    const bool fresh = kind == OutputFile::NewPrivate;
    // NewPrivate adds O_EXCL, so an existing file fails; Replace truncates instead. The mode is
    // 0600 or 0644, less the umask.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (fresh ? O_EXCL : O_TRUNC);
    const int fd = ::open(file.c_str(), flags, fresh ? 0600 : 0644);
    if (fd < 0) return fail(system_error_text(errno));
    return FileDescriptor(fd);
}

Status write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A write interrupted by a signal is simply retried.
            if (errno == EINTR) continue;
            return fail(system_error_text(errno));
        }
        // A short write moves past only the bytes actually written.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

}  // namespace brevanty::archive::detail
