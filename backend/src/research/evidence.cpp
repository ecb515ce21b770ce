/*
 * Grades one search hit against the user's query by appending plain-language notes to the hit's
 * matching, conflicting and unknown evidence lists, then setting its confidence from them. Only
 * tree and knowledge profiles are compared on name, year and place; other hits get a note that
 * they need inspection.
 */
#include "research/evidence.h"

#include <cstdlib>

#include <fmt/format.h>

#include "core/text.h"

namespace brevanty::research {
namespace {

namespace note {
constexpr std::string_view name_exact = "Name matches the search exactly";
constexpr std::string_view name_overlaps = "Name overlaps the search";
constexpr std::string_view name_variant = "Name variant requires review";
constexpr std::string_view year_unavailable = "Birth year unavailable from this search result";
constexpr std::string_view place_unavailable = "Place unavailable from this search result";
constexpr std::string_view not_a_person = "Search hit requires inspection; the title does not establish a person match";
constexpr std::string_view relatives_unavailable =
    "Known relatives are not available in this result; compare the original profile or record";
}  // namespace note

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_person_profile(const ResultItem& hit) {
    return hit.record_type == record_type::tree_profile || hit.record_type == record_type::knowledge_profile;
}

// Case matters here, so callers lower both sides first; an empty text lies inside any other, so an
// empty name or place overlaps everything.
bool overlaps(std::string_view a, std::string_view b) {
    return a.find(b) != std::string_view::npos || b.find(a) != std::string_view::npos;
}

void add_name_note(ResultItem& hit, const Query& query) {
    std::string asked = to_lower(query.name);
    std::string title = to_lower(hit.title);
    // A name that neither equals nor overlaps the title goes to unknown, not conflicting, as a
    // possible variant.
    if (title == asked) hit.matching_evidence.emplace_back(note::name_exact);
    else if (overlaps(asked, title)) hit.matching_evidence.emplace_back(note::name_overlaps);
    else hit.unknown_evidence.emplace_back(note::name_variant);
}

void add_year_note(ResultItem& hit, int32_t birth_year) {
    auto year = leading_year(hit.date);
    if (!year) {
        hit.unknown_evidence.emplace_back(note::year_unavailable);
    } else if (std::abs(int64_t{*year} - birth_year) >= 3) {
        hit.conflicting_evidence.push_back(
            fmt::format("Recorded year {} differs from expected birth year {}", *year, birth_year));
    } else {
        hit.matching_evidence.push_back(fmt::format("Birth year within two years of {}", birth_year));
    }
}

void add_place_note(ResultItem& hit, const std::string& place) {
    if (hit.place.empty()) {
        hit.unknown_evidence.emplace_back(note::place_unavailable);
    } else if (overlaps(to_lower(place), to_lower(hit.place))) {
        hit.matching_evidence.push_back(fmt::format("Place overlaps {}", place));
    } else {
        hit.conflicting_evidence.push_back(fmt::format("Listed place {} differs from {}", hit.place, place));
    }
}

}  // namespace

// Reads a year from the first four bytes, where a leading sign takes one of those places.
// "1850-03-02" gives 1850, "-850" gives -850 and "+185" gives 185; a shorter text, or a non-digit
// in those places, gives nothing.
std::optional<int32_t> leading_year(std::string_view date) {
    if (date.size() < 4) return std::nullopt;
    // The fourth byte must end a character: a continuation byte after it means it does not.
    if (date.size() > 4 && (static_cast<unsigned char>(date[4]) & 0xC0) == 0x80) return std::nullopt;
    bool signed_form = date[0] == '+' || date[0] == '-';
    for (size_t i = signed_form ? 1 : 0; i < 4; ++i)
        if (!is_digit(date[i])) return std::nullopt;
    int32_t value = 0;
    for (size_t i = signed_form ? 1 : 0; i < 4; ++i) value = value * 10 + (date[i] - '0');
    return date[0] == '-' ? -value : value;
}

void grade_hit(ResultItem& hit, const Query& query) {
    if (is_person_profile(hit)) {
        add_name_note(hit, query);
        if (query.birth_year) add_year_note(hit, *query.birth_year);
        if (query.place && !is_blank(*query.place)) add_place_note(hit, *query.place);
    } else {
        hit.unknown_evidence.emplace_back(note::not_a_person);
    }
    // Added for every kind of hit once the query names relatives.
    if (query.relatives && !is_blank(*query.relatives)) hit.unknown_evidence.emplace_back(note::relatives_unavailable);

    bool record_lead = hit.record_type == record_type::newspaper || hit.record_type == record_type::archive_item;
    // Newspaper and archive hits, and any hit with a conflict, are low. Otherwise two matching
    // notes, such as an exact name and a year within two, make it medium, and fewer leave the
    // confidence as it was. Notes are appended, so grading a hit twice counts the earlier notes
    // again.
    if (record_lead || !hit.conflicting_evidence.empty()) hit.confidence = confidence::low;
    else if (hit.matching_evidence.size() >= 2) hit.confidence = confidence::medium;
}

}  // namespace brevanty::research
