// GEDCOM line syntax: where a line ends and how one line splits into level, xref, tag and value.
// Shared by the reader and by the decoder, which looks for the declared character set in the raw
// bytes (every legacy set we read keeps ASCII, so the lines split the same before decoding).
// Internal to the GEDCOM module.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace brevanty::gedcom_detail {

// Levels are only told apart as 0, 1, 2, 3 and deeper: the deepest text the reader takes is a
// note under a person's name, at level 2, with its continuation lines at level 3.
inline constexpr int deeper_level = 4;

// A tag of up to eight bytes packed into one number, so that a tag is told apart by one
// comparison or one switch. Longer tags (and the empty tag) pack to 0, which no known tag is.
constexpr std::uint64_t tag_code(std::string_view tag) {
    if (tag.empty() || tag.size() > 8) return 0;
    std::uint64_t code = 0;
    for (std::size_t i = 0; i < tag.size(); ++i) code |= std::uint64_t{static_cast<unsigned char>(tag[i])} << (8 * i);
    return code;
}

consteval std::uint64_t operator""_tag(const char* text, std::size_t size) {
    return tag_code(std::string_view(text, size));
}

struct Line {
    int level = 0;
    std::string_view xref;
    std::string_view tag;
    std::uint64_t code = 0;  // tag_code(tag)
    std::string_view value;
};

// A decimal number without sign or with one plus sign, fitting 64 bits unsigned.
inline std::optional<std::uint64_t> parse_level(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t level = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (level > (UINT64_MAX - digit) / 10) return std::nullopt;
        level = level * 10 + digit;
    }
    return level;
}

constexpr bool is_ascii_white_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Spaces and tabs separate the fields of a line: exports indent with tabs, or pad the level with
// spaces to line the tags up.
constexpr bool is_field_separator(char c) {
    return c == ' ' || c == '\t';
}

inline std::size_t field_end(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !is_field_separator(text[end])) ++end;
    return end;
}

// The first field and what follows the run of separators after it.
inline std::pair<std::string_view, std::string_view> split_field(std::string_view text) {
    const std::size_t end = field_end(text);
    std::size_t next = end;
    while (next < text.size() && is_field_separator(text[next])) ++next;
    return {text.substr(0, end), text.substr(next)};
}

// The tag and its value: everything after the one separator that ends the tag, kept as it is.
inline std::pair<std::string_view, std::string_view> split_tag(std::string_view text) {
    const std::size_t end = field_end(text);
    if (end == text.size()) return {text, {}};
    return {text.substr(0, end), text.substr(end + 1)};
}

// White space before the level (an indented export, a stray carriage return) is not part of it.
inline std::string_view without_leading_space(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && is_ascii_white_space(text[start])) ++start;
    return text.substr(start);
}

// Splits one line; none when its level is malformed. The value is the only part kept whole:
// its own spaces and tabs are text.
inline std::optional<Line> split_line(std::string_view text) {
    const auto [level_text, rest] = split_field(without_leading_space(text));
    const std::optional<std::uint64_t> level = parse_level(level_text);
    if (!level) return std::nullopt;
    Line line;
    line.level = static_cast<int>(std::min<std::uint64_t>(*level, deeper_level));
    const auto [second, remainder] = split_field(rest);
    if (line.level == 0 && second.starts_with('@')) {
        line.xref = second;
        std::tie(line.tag, line.value) = split_tag(remainder);
    } else {
        std::tie(line.tag, line.value) = split_tag(rest);
    }
    line.code = tag_code(line.tag);
    return line;
}

// Calls `visit` with every line until it answers false. A line ends at a line feed, a line feed
// followed by a carriage return, a carriage return alone, or a run of carriage returns that
// reaches a line feed or the end of the text: exports from older systems use all of these, and
// text written twice through a converter doubles the carriage return. A line end at the very end
// of the text does not start an empty last line; any other empty line is visited as it is.
template <typename Visit>
void for_each_line(std::string_view text, Visit&& visit) {
    const char* cursor = text.data();
    const char* const end = cursor + text.size();
    // The next line feed is found once and kept while the lines before it are visited, so that a
    // text of carriage returns alone is not searched to its end for every line.
    const char* feed = nullptr;
    auto find = [](const char* from, const char* to, char c) {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
        return found ? static_cast<const char*>(found) : to;
    };
    while (cursor < end) {
        if (feed == nullptr || feed < cursor) feed = find(cursor, end, '\n');
        const char* const line_end = find(cursor, feed, '\r');
        const char* next = line_end;
        if (line_end == feed) {
            if (next < end) ++next;                   // the line feed
            if (next < end && *next == '\r') ++next;  // and a carriage return after it
        } else {
            const char* after = line_end;
            while (after < feed && *after == '\r') ++after;
            next = after != feed ? line_end + 1 : feed < end ? feed + 1 : end;
        }
        if (!visit(std::string_view(cursor, static_cast<std::size_t>(line_end - cursor)))) return;
        cursor = next;
    }
}

}  // namespace brevanty::gedcom_detail
