/*
 * Unicode helpers over UTF-8 decoded with ICU's macros. White space is judged by the White_Space
 * property, and an ill-formed sequence decodes to a negative code point that is never counted as
 * white, so trimming and splitting stop at it and keep it in the text.
 */
#include "core/text.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace brevanty {

namespace {

// Decodes the character starting at `offset`; returns a negative value for an ill-formed sequence.
UChar32 decode_at(std::string_view text, int32_t& offset) {
    UChar32 c;
    // U8_NEXT moves offset past at least one byte even for an ill-formed sequence, so every loop
    // over it makes progress.
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, static_cast<int32_t>(text.size()), c);
    return c;
}

bool is_white_space(UChar32 c) {
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

}  // namespace

std::string_view trim_view(std::string_view text) {
    int32_t begin = 0;
    while (begin < static_cast<int32_t>(text.size())) {
        int32_t next = begin;
        if (!is_white_space(decode_at(text, next))) break;
        begin = next;
    }
    int32_t end = static_cast<int32_t>(text.size());
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        // U8_PREV steps back to the start of the last character but never before begin, so the
        // trailing scan cannot reach into the part already trimmed from the front.
        U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), begin, previous, c);
        if (!is_white_space(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string trim(std::string_view text) {
    return std::string(trim_view(text));
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    int32_t offset = 0;
    int32_t word_start = -1;
    const auto size = static_cast<int32_t>(text.size());
    while (offset < size) {
        int32_t start = offset;
        // A word ends at the first white character after it: in "a  b" the words are "a" at 0 and
        // "b" at 3.
        bool white = is_white_space(decode_at(text, offset));
        if (white && word_start >= 0) {
            words.push_back(text.substr(word_start, start - word_start));
            word_start = -1;
        } else if (!white && word_start < 0) {
            word_start = start;
        }
    }
    // A word that runs to the end of the text has no white character after it to close it.
    if (word_start >= 0) words.push_back(text.substr(word_start));
    return words;
}

bool is_blank(std::string_view text) {
    return trim_view(text).empty();
}

std::size_t character_count(std::string_view text) {
    constexpr unsigned char continuation_mask = 0xC0, continuation = 0x80;
    // Counts bytes not of the form 10xxxxxx: "é" (0xC3 0xA9) counts once; nothing is decoded or
    // checked.
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char byte) { return (static_cast<unsigned char>(byte) & continuation_mask) != continuation; }));
}

bool is_valid_utf8(std::string_view text) {
    int32_t offset = 0;
    while (offset < static_cast<int32_t>(text.size())) {
        if (decode_at(text, offset) < 0) return false;
    }
    return true;
}

std::string to_lower(std::string_view text) {
    std::string out;
    // The root locale lowers with no language's own rules, the Turkish dotted i among them.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace brevanty
