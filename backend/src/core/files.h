// Plain file access shared by every module that touches files: owned descriptors, the system's
// error texts, reading with an optional cap and writing whole buffers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/result.h"

namespace brevanty::files {

// The text of an errno value, as the system words it ("No such file or directory").
std::string system_error_text(int code);

// An open file descriptor, closed when the value goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes now, so that a failed close can be reported.
    Status close();

private:
    int fd_ = -1;
};

// open(2) with O_CLOEXEC added; a failure answers the system's text. A path holding a NUL byte
// is refused rather than cut short at it.
Result<FileDescriptor> open_file(const std::string& path, int flags);

// The answer to a chosen path that names no regular file (a folder, a named pipe, a device).
inline constexpr std::string_view select_local_file_message = "Select a local file";

// Opens a file the user chose, for reading, only when it is a regular file (links followed);
// anything else is refused with select_local_file_message before a byte is read. The open
// itself never waits: a named pipe with no writer would otherwise hold the caller for ever.
Result<FileDescriptor> open_regular_file(const std::string& path);

// How an output file is opened; none ever follows a link at the last component.
enum class OutputFile {
    NewPrivate,  // created, readable by the owner only; a file already there fails
    New,         // created with the umask's usual mode; a file already there fails
    Replace,     // created with the umask's usual mode, or truncated when present
};

Result<FileDescriptor> open_output_file(const std::filesystem::path& file, OutputFile kind);

// Writes all the bytes, retrying short writes.
Status write_all(int fd, const char* data, std::size_t size);

// Writes a whole small file in one go: opened as `kind` says, the text, closed.
Status write_text_file(const std::filesystem::path& file, std::string_view text, OutputFile kind);

// The whole text of the open file, read from its start, when it is a regular file of at most
// `max_bytes`; none otherwise or when it cannot be read.
std::optional<std::string> read_small_file(int fd, std::uint64_t max_bytes);

// Removes a folder with everything in it, the entry named `last` after all the others, so that
// a removal cut short (the process killed, a file that cannot go) leaves that entry in place to
// say whose the rest is. A folder already gone is fine.
Status remove_folder_last(const std::filesystem::path& folder, std::string_view last);

// Whether the open file or folder still has a name: false once it was removed meanwhile.
bool still_linked(int fd);

// The file's size when it is a regular file, else none.
std::optional<std::uint64_t> regular_file_size(int fd);

// Reads up to `size` bytes (fewer only at the end): 0 means the end of the file.
Result<std::size_t> read_some(int fd, char* buffer, std::size_t size);

// Asks for huge pages over a large buffer about to be filled: one fault per 2 MiB instead of
// one per 4 KiB page, which is most of the cost of reading a large file on some machines.
// Buffers smaller than `least` are left alone: where a buffer may stay mostly empty, a partly
// used huge page costs more memory than its faults cost time.
inline constexpr std::size_t huge_page_size = std::size_t{2} << 20;
void advise_huge_pages(void* data, std::size_t size, std::size_t least = 8 * huge_page_size);

inline constexpr std::uint64_t no_cap = std::numeric_limits<std::uint64_t>::max();

// The most room reserved ahead of the bytes: more than the largest GEDCOM, far less than what a
// small archive can claim for one of its entries.
inline constexpr std::uint64_t max_reserved_read_bytes = std::uint64_t{128} << 20;

// Reads a source to its end into `out`, through `read` (a callable like read_some without its
// first argument). Answers false, having read just past it, when the source holds more than
// `cap` bytes. `size_hint`, the size the source claims, only sizes the buffer (up to
// max_reserved_read_bytes): a source that claims little and holds more is still read (up to the
// cap), and one that claims much holds no more memory than the bytes it really gives.
template <typename Read>
Result<bool> read_all_capped(Read&& read, std::string& out, std::uint64_t size_hint, std::uint64_t cap) {
    out.clear();
    const std::uint64_t planned = std::min({size_hint, cap == no_cap ? cap : cap + 1, max_reserved_read_bytes});
    out.reserve(static_cast<std::size_t>(planned));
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

}  // namespace brevanty::files
