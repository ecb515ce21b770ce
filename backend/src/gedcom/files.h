// Plain file access for the GEDCOM module: owned descriptors, the system's error texts and
// reading a source to its end with an optional cap. Internal to the GEDCOM module.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "core/result.h"

namespace brevanty::gedcom_detail {

std::string system_error_text(int code);

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// open(2) with O_CLOEXEC added; a failure answers the system's text. A path holding a NUL byte
// is refused rather than cut short at it.
Result<FileHandle> open_file(const std::string& path, int flags);

// The file's size when it is a regular file, else none.
std::optional<std::uint64_t> regular_file_size(int fd);

// Reads up to `size` bytes (fewer only at the end): 0 means the end of the file.
Result<std::size_t> read_some(int fd, char* buffer, std::size_t size);

// Asks for huge pages over a large buffer about to be filled: one fault per 2 MiB instead of
// one per 4 KiB page, which is most of the cost of reading a large file on some machines.
void advise_huge_pages(void* data, std::size_t size);

inline constexpr std::uint64_t no_cap = std::numeric_limits<std::uint64_t>::max();

// Reads a source to its end into `out`, through `read` (a callable like read_some without its
// first argument). Answers false, having read just past it, when the source holds more than
// `cap` bytes. `size_hint`, the size the source claims, only sizes the buffer: a source that
// claims little and holds more is still read (up to the cap), one that claims much costs nothing.
template <typename Read>
Result<bool> read_all_capped(Read&& read, std::string& out, std::uint64_t size_hint, std::uint64_t cap) {
    out.clear();
    const std::uint64_t planned = std::min(size_hint, cap == no_cap ? cap : cap + 1);
    if (planned < (std::uint64_t{1} << 40)) out.reserve(static_cast<std::size_t>(planned));
    advise_huge_pages(out.data(), out.capacity());
    std::array<char, 64 * 1024> spill;
    for (;;) {
        std::size_t got = 0;
        if (out.size() < out.capacity()) {
            // Read straight into the reserved room, without filling it first.
            const std::size_t old = out.size();
            const std::size_t room = std::min<std::size_t>(out.capacity() - old, 1 << 20);
            Result<std::size_t> n = 0;
            out.resize_and_overwrite(old + room, [&](char* data, std::size_t) {
                n = read(data + old, room);
                return old + (n ? *n : 0);
            });
            if (!n) return std::unexpected(n.error());
            got = *n;
        } else {
            auto n = read(spill.data(), spill.size());
            if (!n) return std::unexpected(n.error());
            got = *n;
            out.append(spill.data(), got);
        }
        if (got == 0) return true;
        if (cap != no_cap && out.size() > cap) return false;
    }
}

// Reads a source to its end without keeping it.
template <typename Read>
Status read_through(Read&& read) {
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        auto n = read(buffer.data(), buffer.size());
        if (!n) return std::unexpected(n.error());
        if (*n == 0) return {};
    }
}

}  // namespace brevanty::gedcom_detail
