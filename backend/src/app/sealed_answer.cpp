#include "app/sealed_answer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include "app/page_origin.h"

namespace brevanty::app {

namespace {

// A sealed answer can never change: no writes, no shrinking under a mapping (which would fault
// on reading), no growing.
constexpr int required_seals = F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW;

std::string system_error(std::string_view what) {
    return std::string(what) + ": " + files::system_error_text(errno);
}

// One character of well-formed UTF-8 at the start of `bytes`: its code point and length.
struct Character {
    char32_t code = 0;
    std::size_t length = 0;
};

// Nothing for a malformed sequence (ICU's reading: a stray continuation byte, a truncated or
// overlong sequence, a surrogate or a code point beyond U+10FFFF). A character takes at most four
// bytes, so only those are handed over, whatever the text's length.
std::optional<Character> read_character(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto available = static_cast<int32_t>(std::min<std::size_t>(bytes.size(), 4));
    int32_t next = 0;
    UChar32 code = 0;
    U8_NEXT(data, next, available, code);
    if (code < 0) return std::nullopt;
    return Character{static_cast<char32_t>(code), static_cast<std::size_t>(next)};
}

// The length of the run of ASCII bytes at `from`, eight at a time where it can.
std::size_t ascii_run(std::string_view text, std::size_t from) {
    std::size_t at = from;
    constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & high_bits) != 0) break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
    return at - from;
}

constexpr std::size_t escape_length = 6;  // \uXXXX

std::size_t escaped_length(char32_t code) {
    return code > 0xFFFF ? 2 * escape_length : escape_length;
}

char* write_escape(char16_t unit, char* out) {
    constexpr const char* digits = "0123456789abcdef";
    *out++ = '\\';
    *out++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = digits[(unit >> shift) & 0xF];
    return out;
}

// A memory file that can be sealed, holding `size` bytes, its pages taken in one call: an order
// of magnitude quicker than letting each write take its pages one by one (where it cannot be done,
// the writes still take them).
Result<files::FileDescriptor> new_answer_file(std::size_t size) {
    files::FileDescriptor fd(::memfd_create(answer_file_name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd.valid()) return fail(system_error("cannot create the answer's memory file"));
    (void)::fallocate(fd.get(), 0, 0, static_cast<off_t>(size));
    return fd;
}

Status seal(int fd) {
    if (::fcntl(fd, F_ADD_SEALS, required_seals | F_SEAL_SEAL) != 0)
        return fail(system_error("cannot seal the answer's memory file"));
    return {};
}

}  // namespace

Status check_answer_message(std::string_view name, std::string_view parameter_type, std::string_view token,
                            std::size_t file_count, std::string_view page_uri) {
    if (name != mapped_answer_message) return fail("not an answer message");
    if (parameter_type != mapped_answer_parameters) return fail("the parameters are not (token, size)");
    if (!is_answer_token(token)) return fail("the token is malformed");
    if (file_count != 1) return fail("the message does not carry exactly one file");
    if (!is_own_page_uri(page_uri)) return fail("the page is not Brevanty's own");
    return {};
}

Status check_sealed_answer(int fd, std::uint64_t size) {
    int seals = ::fcntl(fd, F_GET_SEALS);
    if (seals < 0) return fail("the file is not a memory file");
    if ((seals & required_seals) != required_seals) return fail("the memory file is not sealed");
    if (files::regular_file_size(fd) != size) return fail("the memory file's size differs from the message's");
    if (size == 0) return fail("the memory file is empty");
    return {};
}

std::optional<std::size_t> ascii_json_size(std::string_view text) {
    std::size_t size = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t run = ascii_run(text, at);
        size += run;
        at += run;
        if (at == text.size()) break;
        const auto character = read_character(text.substr(at));
        if (!character) return std::nullopt;
        size += escaped_length(character->code);
        at += character->length;
    }
    return size;
}

char* write_ascii_json(std::string_view text, char* out) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t run = ascii_run(text, at);
        std::memcpy(out, text.data() + at, run);
        out += run;
        at += run;
        if (at == text.size()) break;
        const Character character = *read_character(text.substr(at));
        at += character.length;
        if (character.code <= 0xFFFF) {
            out = write_escape(static_cast<char16_t>(character.code), out);
        } else {
            const char32_t above = character.code - 0x10000;
            out = write_escape(static_cast<char16_t>(0xD800 + (above >> 10)), out);
            out = write_escape(static_cast<char16_t>(0xDC00 + (above & 0x3FF)), out);
        }
    }
    return out;
}

Result<SealedAnswer> SealedAnswer::create(std::string_view text) {
    return create(text, false);
}

Result<SealedAnswer> SealedAnswer::create(std::string_view text, bool ascii) {
    auto fd = BV_TRY(new_answer_file(text.size()));
    if (auto written = files::write_all(fd.get(), text.data(), text.size()); !written)
        return fail("cannot write the answer's memory file: " + written.error().message);
    BV_TRY_STATUS(seal(fd.get()));
    return SealedAnswer(std::move(fd), text.size(), ascii);
}

Result<SealedAnswer> SealedAnswer::create_ascii_json(std::string_view text) {
    const auto size = ascii_json_size(text);
    // No size: not well-formed, so sealed as it is; the same size: ASCII already.
    if (!size || *size == text.size()) return create(text, size.has_value());
    auto fd = BV_TRY(new_answer_file(*size));
    // Written a slice at a time through one small buffer: the file's pages are the only large
    // memory this takes. A slice never ends inside a character, so it runs at most three bytes
    // past its length, and takes at most three bytes for each of its own (two bytes give a
    // six-byte escape, four bytes two of them).
    constexpr std::size_t slice_bytes = std::size_t{1} << 18;
    std::string buffer(3 * (slice_bytes + 3), '\0');
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.size(), at + slice_bytes);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        const char* written_end = write_ascii_json(text.substr(at, end - at), buffer.data());
        const auto length = static_cast<std::size_t>(written_end - buffer.data());
        if (auto written = files::write_all(fd.get(), buffer.data(), length); !written)
            return fail("cannot write the answer's memory file: " + written.error().message);
        at = end;
    }
    BV_TRY_STATUS(seal(fd.get()));
    return SealedAnswer(std::move(fd), *size, true);
}

Result<AnswerMapping> AnswerMapping::map(int fd, std::size_t size) {
    // Populated at once: the answer is read whole right away, and faulting its pages in one by one
    // costs several times more.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED) return fail(system_error("cannot map the answer"));
    return AnswerMapping(data, size);
}

AnswerMapping& AnswerMapping::operator=(AnswerMapping&& other) noexcept {
    if (this != &other) {
        if (data_ != nullptr) ::munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

AnswerMapping::~AnswerMapping() {
    if (data_ != nullptr) ::munmap(data_, size_);
}

}  // namespace brevanty::app
