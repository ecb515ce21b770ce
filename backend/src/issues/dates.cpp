#include "issues/dates.h"

#include <fmt/format.h>

#include "core/text.h"

namespace brevanty::issues {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool starts_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    for (auto prefix : prefixes)
        if (text.starts_with(prefix)) return true;
    return false;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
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
    while (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return text;
}

// "BET x AND y" and "FROM x TO y"; nothing when the text is no range phrase or its separator is missing.
std::optional<std::optional<DateRange>> read_range_phrase(std::string_view upper) {
    std::string_view separator;
    if (upper.starts_with("BET ") || upper.starts_with("BETWEEN ")) separator = " AND ";
    else if (upper.starts_with("FROM ")) separator = " TO ";
    else return std::nullopt;
    const auto at = upper.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view left = upper.substr(0, at);
    left = strip_repeated(left, "BET ");
    left = strip_repeated(left, "BETWEEN ");
    left = strip_repeated(left, "FROM ");
    const auto from = parse_date_range(left);
    const auto to = parse_date_range(upper.substr(at + separator.size()));
    if (!from || !to) return std::optional<DateRange>{};
    return std::optional<DateRange>{DateRange{
        fmt::format("range interpreted as {}\u2013{}", from->label, to->label), from->start, to->end}};
}

DateRange qualified_reading(std::string_view upper, const Year& year) {
    const int32_t y = year.first;
    if (starts_with_any(upper, {"BEF ", "BEFORE "})) return DateRange{fmt::format("before {}", y), std::nullopt, y - 1};
    if (starts_with_any(upper, {"AFT ", "AFTER "})) return DateRange{fmt::format("after {}", y), y + 1, std::nullopt};
    if (starts_with_any(upper, {"ABT ", "ABOUT ", "CIRCA ", "CAL ", "EST ", "CA ", "CA. "}))
        return DateRange{fmt::format("estimated around {}", y), y - 5, year.second.value_or(y) + 5};
    if (year.second)
        return DateRange{fmt::format("historical dual year {}/{:02}", y, *year.second % 100), y, *year.second};
    return DateRange{fmt::format("recorded year {}", y), y, y};
}

}  // namespace

std::optional<DateRange> parse_date_range(std::string_view date_text) {
    const std::string_view text = trim_view(date_text);
    if (text.empty() || equals_ignoring_ascii_case(text, "unknown")) return std::nullopt;
    if (text.size() < 4) return std::nullopt;
    const std::string upper = ascii_upper(text);
    if (auto range = read_range_phrase(upper)) return *range;
    auto year = find_double_dated_year(text);
    if (!year) year = find_plain_year(text);
    if (!year) return std::nullopt;
    return qualified_reading(upper, *year);
}

}  // namespace brevanty::issues
