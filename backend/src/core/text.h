// Unicode text helpers shared by every subsystem.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevanty {

// Removes leading and trailing characters with the Unicode White_Space property
// (U+0085, U+00A0 and U+3000 among them; U+200B and U+FEFF are not white space).
// Invalid UTF-8 is never trimmed into: only whole white-space characters are removed.
std::string_view trim_view(std::string_view text);
std::string trim(std::string_view text);

// The maximal runs of characters that are not White_Space, in order; none for a blank text.
std::vector<std::string_view> split_words(std::string_view text);

// True when nothing is left after trimming.
bool is_blank(std::string_view text);

// Whether the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// The characters of a UTF-8 text: its bytes that are no continuation of a character.
std::size_t character_count(std::string_view text);

// Unicode lower case of a UTF-8 text (invalid sequences are replaced by U+FFFD).
std::string to_lower(std::string_view text);

// ASCII case rules, for codes and keywords of file formats and stored texts: only A-Z fold to
// a-z, every other byte compares as it is.
inline char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ascii_lower(c);
    return lower;
}

inline bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

inline bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equals_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

// Position of the first occurrence of `needle`, or npos.
inline std::size_t find_ignoring_ascii_case(std::string_view text, std::string_view needle) {
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
        if (equals_ignoring_ascii_case(text.substr(at, needle.size()), needle)) return at;
    return std::string_view::npos;
}

}  // namespace brevanty
