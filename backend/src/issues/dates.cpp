#include "issues/dates.h"

#include <fmt/format.h>

#include "core/text.h"

namespace brevanty::issues {

namespace {

// Keyword tests are made as on the text turned to ASCII upper case; comparing without regard to
// ASCII case gives the same answers without making that copy.
bool starts_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (auto prefix : prefixes)
        if (starts_with_ignoring_ascii_case(text, prefix)) return true;
    return false;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int32_t four_digit_value(std::string_view text, std::size_t at) {
    int32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

bool four_digits_at(std::string_view text, std::size_t at) {
    return at + 4 <= text.size() && is_digit(text[at]) && is_digit(text[at + 1]) && is_digit(text[at + 2]) &&
           is_digit(text[at + 3]);
}

struct Year {
    int32_t first = 0;
    std::optional<int32_t> second;  // the later year of a double-dated year such as 1720/21
};

// "1720/21", "1799/00", "1720/1": the first year not before the four-digit one that ends in the
// digits after the slash.
std::optional<Year> find_double_dated_year(std::string_view text) {
    if (text.size() < 6) return std::nullopt;
    for (std::size_t i = 0; i + 6 <= text.size(); ++i) {
        if (!four_digits_at(text, i) || text[i + 4] != '/' || !is_digit(text[i + 5])) continue;
        const int32_t first = four_digit_value(text, i);
        const bool two_digits = i + 6 < text.size() && is_digit(text[i + 6]);
        const int32_t suffix = two_digits ? (text[i + 5] - '0') * 10 + (text[i + 6] - '0') : text[i + 5] - '0';
        const int32_t period = two_digits ? 100 : 10;
        const int32_t candidate = first - first % period + suffix;
        return Year{first, candidate >= first ? candidate : candidate + period};
    }
    return std::nullopt;
}

// The first window of four digits, overlapping windows included, whose value is a plausible year.
std::optional<Year> find_plain_year(std::string_view text) {
    for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
        if (!four_digits_at(text, i)) continue;
        const int32_t value = four_digit_value(text, i);
        if (value >= 100 && value <= 2200) return Year{value, std::nullopt};
    }
    return std::nullopt;
}

std::string_view strip_repeated(std::string_view text, std::string_view prefix) {
    while (starts_with_ignoring_ascii_case(text, prefix)) text.remove_prefix(prefix.size());
    return text;
}

std::optional<YearBounds> read(std::string_view date_text, std::string* label);

// "BET x AND y" and "FROM x TO y"; none when the text is no range phrase or its separator is
// missing, an empty reading when a side holds no date.
std::optional<std::optional<YearBounds>> read_range_phrase(std::string_view text, std::string* label) {
    std::string_view separator;
    if (starts_with_any(text, {"BET ", "BETWEEN "})) separator = " AND ";
    else if (starts_with_any(text, {"FROM "})) separator = " TO ";
    else return std::nullopt;
    const auto at = find_ignoring_ascii_case(text, separator);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view left = text.substr(0, at);
    left = strip_repeated(left, "BET ");
    left = strip_repeated(left, "BETWEEN ");
    left = strip_repeated(left, "FROM ");
    std::string left_label, right_label;
    const auto from = read(left, label ? &left_label : nullptr);
    const auto to = read(text.substr(at + separator.size()), label ? &right_label : nullptr);
    if (!from || !to) return std::optional<YearBounds>{};
    if (label) *label = fmt::format("range interpreted as {}\u2013{}", left_label, right_label);
    return std::optional<YearBounds>{YearBounds{from->start, to->end}};
}

YearBounds qualified_reading(std::string_view text, const Year& year, std::string* label) {
    const int32_t y = year.first;
    if (starts_with_any(text, {"BEF ", "BEFORE "})) {
        if (label) *label = fmt::format("before {}", y);
        return {std::nullopt, y - 1};
    }
    if (starts_with_any(text, {"AFT ", "AFTER "})) {
        if (label) *label = fmt::format("after {}", y);
        return {y + 1, std::nullopt};
    }
    if (starts_with_any(text, {"ABT ", "ABOUT ", "CIRCA ", "CAL ", "EST ", "CA ", "CA. "})) {
        if (label) *label = fmt::format("estimated around {}", y);
        return {y - 5, year.second.value_or(y) + 5};
    }
    if (year.second) {
        if (label) *label = fmt::format("historical dual year {}/{:02}", y, *year.second % 100);
        return {y, *year.second};
    }
    if (label) *label = fmt::format("recorded year {}", y);
    return {y, y};
}

// The reading of a date text; the label is written only when asked for, as most readings of a
// detection run are compared and never shown.
std::optional<YearBounds> read(std::string_view date_text, std::string* label) {
    const std::string_view text = trim_view(date_text);
    if (text.empty() || equals_ignoring_ascii_case(text, "unknown")) return std::nullopt;
    if (text.size() < 4) return std::nullopt;
    if (auto range = read_range_phrase(text, label)) return *range;
    auto year = find_double_dated_year(text);
    if (!year) year = find_plain_year(text);
    if (!year) return std::nullopt;
    return qualified_reading(text, *year, label);
}

}  // namespace

std::optional<DateRange> parse_date_range(std::string_view date_text) {
    std::string label;
    const auto bounds = read(date_text, &label);
    if (!bounds) return std::nullopt;
    return DateRange{std::move(label), bounds->start, bounds->end};
}

std::optional<YearBounds> read_year_bounds(std::string_view date_text) {
    return read(date_text, nullptr);
}

}  // namespace brevanty::issues
