/*
 * Reduces text to a key of lowercase letters and digits, dropping punctuation, spaces and symbols,
 * so "O'Brien, 2" becomes "obrien2". Pure ASCII takes a byte loop; other text is lowercased,
 * decoded as UTF-8 and filtered by Unicode properties.
 */
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/text.h"
#include "issues/checks.h"

namespace brevanty::issues {

namespace {

bool is_ascii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Most names and places are plain ASCII, where the Unicode rules reduce to letters and digits.
void append_ascii_match_key(std::string_view text, std::string& out) {
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
    }
}

// Keeps alphabetic code points and decimal, letter or other numbers.
bool is_kept(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

std::string normalize_match_key(std::string_view text) {
    std::string out;
    detail::append_match_key(text, out);
    return out;
}

// Appends to out without clearing it, so one key can be built from several pieces.
void detail::append_match_key(std::string_view text, std::string& out) {
    if (is_ascii(text)) return append_ascii_match_key(text, out);
    const std::string lower = to_lower(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(lower.data());
    const auto length = static_cast<int32_t>(lower.size());
    int32_t offset = 0;
    while (offset < length) {
        const int32_t begin = offset;
        UChar32 c;
        // U8_NEXT moves offset past one code point and sets c negative for an ill-formed sequence,
        // which is then dropped.
        U8_NEXT(bytes, offset, length, c);
        // A kept code point is copied as its bytes from the lowered string, not re-encoded.
        if (c >= 0 && is_kept(c))
            out.append(lower, static_cast<std::size_t>(begin), static_cast<std::size_t>(offset - begin));
    }
}

}  // namespace brevanty::issues
