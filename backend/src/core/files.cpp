/*
 * Wraps POSIX descriptor calls so that each failure comes back as the system's errno text through
 * Result or Status. FileDescriptor owns descriptors and closes each one once. Reads and writes
 * loop over EINTR and short transfers. The open helpers add O_CLOEXEC. open_regular_file layers
 * stat and fstat checks over open_file, and write_text_file composes open_output_file, write_all
 * and close.
 */
#include "core/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace brevanty::files {

std::string system_error_text(int code) {
    return std::generic_category().message(code);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        // The descriptor held before is closed before taking over the other's; the self check
        // keeps a self-move from closing the one descriptor both names share.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

Status FileDescriptor::close() {
    // fd_ is reset before the close, so the destructor never closes the number again, even when
    // this close fails.
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0) return fail(system_error_text(errno));
    return {};
}

Result<FileDescriptor> open_file(const std::string& path, int flags) {
    // open would stop at the NUL and name a different, shorter path, so the path is refused with
    // the EINVAL text instead.
    if (path.find('\0') != std::string::npos) return fail(system_error_text(EINVAL));
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return fail(system_error_text(errno));
    return FileDescriptor(fd);
}

Result<FileDescriptor> open_regular_file(const std::string& path) {
    // Checked before the open, so that no device is ever opened (some act on being opened), and
    // again on what was opened, in case the path changed between the two.
    struct stat info;
    // A stat that fails, such as for a missing file, falls through to the open, which then reports
    // the system's own text.
    if (path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(std::string(select_local_file_message));
    FileDescriptor file = BV_TRY(open_file(path, O_RDONLY | O_NONBLOCK));
    if (!regular_file_size(file.get())) return fail(std::string(select_local_file_message));
    // Reads of a regular file never wait anyway; the flag is cleared only so the descriptor is
    // like any other.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(system_error_text(errno));
    return file;
}

Result<FileDescriptor> open_output_file(const std::filesystem::path& file, OutputFile kind) {
    const bool fresh = kind != OutputFile::Replace;
    // New and NewPrivate add O_EXCL, so an existing file fails; Replace truncates instead. The
    // mode given is then narrowed by the umask.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (fresh ? O_EXCL : O_TRUNC);
    const int fd = ::open(file.c_str(), flags, kind == OutputFile::NewPrivate ? 0600 : 0644);
    if (fd < 0) return fail(system_error_text(errno));
    return FileDescriptor(fd);
}

Status write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A write interrupted before any byte went out is retried unchanged.
            if (errno == EINTR) continue;
            return fail(system_error_text(errno));
        }
        // A short write moves past the bytes taken and loops for the rest.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

Status write_text_file(const std::filesystem::path& file, std::string_view text, OutputFile kind) {
    FileDescriptor out = BV_TRY(open_output_file(file, kind));
    BV_TRY_STATUS(write_all(out.get(), text.data(), text.size()));
    // Returning close's status lets a failure reported only at close reach the caller. An earlier
    // error returns with the destructor closing the file.
    return out.close();
}

std::optional<std::string> read_small_file(int fd, std::uint64_t max_bytes) {
    const auto size = regular_file_size(fd);
    // The size comes from fstat, so anything not regular or over the cap is refused before any
    // memory is allocated.
    if (!size || *size > max_bytes) return std::nullopt;
    std::string text(*size, '\0');
    std::size_t total = 0;
    while (total < text.size()) {
        // pread reads from offset total and leaves the descriptor's own offset alone, so the text
        // always starts at byte 0.
        const ssize_t n = ::pread(fd, text.data() + total, text.size() - total, static_cast<off_t>(total));
        if (n < 0 && errno == EINTR) continue;
        // Reaching the end before the fstat size means the file shrank meanwhile; that gives none
        // rather than a short text.
        if (n <= 0) return std::nullopt;
        total += static_cast<std::size_t>(n);
    }
    return text;
}

Status remove_folder_last(const std::filesystem::path& folder, std::string_view last) {
    std::error_code ec;
    // The loop stops at the first iteration error; that error is judged after the loop.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == last) continue;
        std::filesystem::remove_all(it->path(), ec);
        if (ec) return fail(ec.message());
    }
    // A folder that does not exist reports no_such_file_or_directory and counts as already
    // removed. The final remove_all then takes `last` and the folder itself.
    if (ec && ec != std::errc::no_such_file_or_directory) return fail(ec.message());
    std::filesystem::remove_all(folder, ec);
    if (ec) return fail(ec.message());
    return {};
}

bool still_linked(int fd) {
    struct stat info;
    // st_nlink drops to 0 once the last name of an open file is removed.
    return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

std::optional<std::uint64_t> regular_file_size(int fd) {
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

Result<std::size_t> read_some(int fd, char* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const ssize_t n = ::read(fd, buffer + total, size - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(system_error_text(errno));
        }
        // A read of 0 means the end, so fewer than `size` bytes come back only there.
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

void advise_huge_pages(void* data, std::size_t size, std::size_t least) {
    if (size < least) return;
    constexpr std::uintptr_t huge = huge_page_size;
    // The range is rounded in to whole aligned huge pages. Example: data at 0x201000 with 20 MiB
    // gives start 0x400000 and end 0x1600000, so 18 MiB is advised.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(huge - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace brevanty::files
