// The normalisation of place texts, shared by every look-up and by the gazetteer builder.

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "places/gazetteer.h"

namespace brevanty {

namespace {

bool is_alphanumeric(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// The full lower-case mapping of one character on its own, so that no context rule applies
// (a capital sigma always becomes the ordinary small sigma) and the root locale adds no
// language rule.
void append_lower(std::string& out, UChar32 c) {
    UChar source[2];
    int32_t source_length = 0;
    U16_APPEND_UNSAFE(source, source_length, c);
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strToLower(lowered, 8, source, source_length, "", &status);
    if (U_FAILURE(status)) {
        length = 0;
        U16_APPEND_UNSAFE(lowered, length, u_tolower(c));
    }
    for (int32_t i = 0; i < length;) {
        UChar32 l;
        U16_NEXT(lowered, i, length, l);
        char bytes[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(bytes, n, l);
        out.append(bytes, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string normalize_place_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool separated = false;  // a separator stands between the last word and what comes next
    auto start_word_character = [&] {
        if (separated && !out.empty()) out.push_back(' ');
        separated = false;
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        uint8_t b = bytes[i];
        if (b < 0x80) {
            ++i;
            if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
                start_word_character();
                out.push_back(static_cast<char>(b));
            } else if (b >= 'A' && b <= 'Z') {
                start_word_character();
                out.push_back(static_cast<char>(b - 'A' + 'a'));
            } else {
                separated = true;
            }
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && is_alphanumeric(c)) {
            start_word_character();
            append_lower(out, c);
        } else {
            separated = true;  // white space, punctuation, symbols, non-alphabetic marks, bad bytes
        }
    }
    return out;
}

std::vector<std::string> split_place_text_parts(std::string_view text) {
    std::vector<std::string> parts;
    while (true) {
        auto comma = text.find(',');
        auto part = normalize_place_text(text.substr(0, comma));
        if (!part.empty()) parts.push_back(std::move(part));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

}  // namespace brevanty
