// Date phrases of fact dates read as ranges of whole years, the precision at which the review
// compares dates. Months and days are never read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevanty::issues {

// How one date text was read: inclusive year bounds, either side open when absent.
struct DateRange {
    std::string label;
    std::optional<int32_t> start;
    std::optional<int32_t> end;
    bool operator==(const DateRange&) const = default;
};

// The bounds of a reading without its label.
struct YearBounds {
    std::optional<int32_t> start;
    std::optional<int32_t> end;
    bool operator==(const YearBounds&) const = default;
};

// Reads GEDCOM-style phrases ("ABT 1850", "BET 1800 AND 1810", "1720/21") and plain dates that
// contain a year. Text without a usable year gives nothing.
std::optional<DateRange> parse_date_range(std::string_view date_text);

// The same reading's bounds alone, for comparisons that show nothing.
std::optional<YearBounds> read_year_bounds(std::string_view date_text);

// The start year of the first fact of kind "birth" whose date has one, in the facts' stored order.
// Takes any list of facts with `kind` and `date_text`.
template <typename Facts>
std::optional<int32_t> first_birth_year(const Facts& facts) {
    for (const auto& fact : facts) {
        if (fact.kind != "birth") continue;
        const auto reading = read_year_bounds(fact.date_text);
        if (reading && reading->start) return reading->start;
    }
    return std::nullopt;
}

}  // namespace brevanty::issues
