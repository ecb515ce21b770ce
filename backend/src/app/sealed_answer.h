// Large answers handed to the web process in one piece: the window writes the text once into a
// memory file, seals the file against any change, and attaches it to a message for the page
// extension (backend/src/page_extension), which maps it and hands the page its bytes. Both halves build this file; it
// needs nothing but the C library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/files.h"
#include "core/result.h"

namespace brevanty::app {

// Where the window finds the page extension: a folder of its own beside the program (WebKit loads
// every library in the folder it is given) holding this one library; the build puts it there.
inline constexpr const char* page_extension_folder = "page-extension";
inline constexpr const char* page_extension_library = "libbrevanty-page-extension.so";

// The message that carries one answer to the page extension, and the form of its parameters:
// the answer's token and its size in bytes. The memory file travels in the message's file list.
inline constexpr const char* mapped_answer_message = "brevanty:mapped-answer";
inline constexpr const char* mapped_answer_parameters = "(st)";

// The one thing the extension puts on the page's window: a function that takes a token and
// returns the answer's bytes in an ArrayBuffer, once; null for any other token.
inline constexpr const char* take_answer_function = "__BREVANTY_TAKE_ANSWER__";

// The name the memory file shows in /proc/<pid>/maps ("/memfd:brevanty-answer (deleted)").
inline constexpr const char* answer_file_name = "brevanty-answer";

// A token names one answer: 32 lower-case hex digits (128 random bits).
inline constexpr std::size_t answer_token_chars = 32;

inline bool is_answer_token(std::string_view text) {
    if (text.size() != answer_token_chars) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The size of `text` with every character beyond ASCII written as its JSON escape (\uXXXX, a
// surrogate pair beyond the first plane), or nothing when it is not well-formed UTF-8.
std::optional<std::size_t> ascii_json_size(std::string_view text);

// Writes that form of a well-formed `text` to `out`, which holds ascii_json_size(text) bytes;
// returns the end of what it wrote.
char* write_ascii_json(std::string_view text, char* out);

// Why the extension refuses a message, or nothing when it is one it takes: our message name and
// parameter form, a token, exactly one file, and our own page showing.
Status check_answer_message(std::string_view name, std::string_view parameter_type, std::string_view token,
                            std::size_t file_count, std::string_view page_uri);

// Why a file handed over as an answer is refused, or nothing when it is a memory file sealed
// against writing, shrinking and growing that holds exactly `size` bytes.
Status check_sealed_answer(int fd, std::uint64_t size);

// A memory file holding one answer text, sealed: no process can change its bytes afterwards.
class SealedAnswer {
public:
    // The text byte for byte.
    static Result<SealedAnswer> create(std::string_view text);

    // A JSON text in ASCII: every other character becomes its \u escape, so the page reads the
    // same value from a text of one byte per character, where a single letter beyond Latin-1 (a
    // Polish name) would make the engine hold the whole text at two bytes per character, and
    // fresh memory is the dearest part of taking a large answer. A text that is not well-formed
    // UTF-8 is sealed as it is.
    static Result<SealedAnswer> create_ascii_json(std::string_view text);

    int fd() const { return fd_.get(); }
    std::size_t size() const { return size_; }
    // Whether every byte is known to be ASCII (only a text sealed by create_ascii_json).
    bool ascii() const { return ascii_; }

private:
    SealedAnswer(files::FileDescriptor fd, std::size_t size, bool ascii)
        : fd_(std::move(fd)), size_(size), ascii_(ascii) {}

    static Result<SealedAnswer> create(std::string_view text, bool ascii);

    files::FileDescriptor fd_;
    std::size_t size_ = 0;
    bool ascii_ = false;
};

// A read-only mapping of a sealed answer, unmapped when dropped.
class AnswerMapping {
public:
    static Result<AnswerMapping> map(int fd, std::size_t size);

    AnswerMapping(AnswerMapping&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    AnswerMapping& operator=(AnswerMapping&& other) noexcept;
    AnswerMapping(const AnswerMapping&) = delete;
    AnswerMapping& operator=(const AnswerMapping&) = delete;
    ~AnswerMapping();

    const void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    AnswerMapping(void* data, std::size_t size) : data_(data), size_(size) {}

    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace brevanty::app
