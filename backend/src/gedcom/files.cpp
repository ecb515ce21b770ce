/*
 * Gives the GEDCOM module its raw file access: descriptors owned by FileHandle, system error
 * texts, opening with O_CLOEXEC, the size of regular files only, huge-page advice, and reads that
 * keep going until the buffer is full or the file ends.
 */
#include "gedcom/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace brevanty::gedcom_detail {

std::string system_error_text(int code) {
    return std::system_category().message(code);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        // Closes the descriptor this handle already owns before taking the other's, which is left
        // at -1 so its destructor closes nothing.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

Result<FileHandle> open_file(const std::string& path, int flags) {
    if (path.find('\0') != std::string::npos) return fail(system_error_text(EINVAL));
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return fail(system_error_text(errno));
    return FileHandle(fd);
}

std::optional<std::uint64_t> regular_file_size(int fd) {
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

void advise_huge_pages(void* data, std::size_t size) {
    // Below this a partly used huge page would cost more memory than its faults cost time.
    if (size < (std::size_t{16} << 20)) return;
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    // Only whole 2 MiB pages inside the buffer are advised: data at 1 MiB with size 20 MiB gives
    // start 2 MiB and end 20 MiB, so 18 MiB.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(huge - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

Result<std::size_t> read_some(int fd, char* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const ssize_t n = ::read(fd, buffer + total, size - total);
        if (n < 0) {
            // A read cut short by a signal is retried, not reported.
            if (errno == EINTR) continue;
            return fail(system_error_text(errno));
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

}  // namespace brevanty::gedcom_detail
