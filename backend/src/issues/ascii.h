// ASCII-only case rules of the review's date phrases and sex codes.
#pragma once

#include <cstddef>
#include <string_view>

namespace brevanty::issues::detail {

inline char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

}  // namespace brevanty::issues::detail
