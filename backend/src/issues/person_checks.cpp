/*
 * Two per-person checks that append issues to a caller's list. The chronology check pairs every
 * birth fact with every death fact and flags each pair whose read year ranges cannot overlap. The
 * birthplace check flags a person whose birth facts name at least two distinct normalized places.
 * Each issue carries a fingerprint built from the data it rests on, so the review state can tell
 * when that data has changed since an issue was dismissed or reviewed.
 */
#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/text.h"
#include "issues/checks.h"
#include "issues/dates.h"

namespace brevanty::issues::detail {

namespace {

constexpr std::string_view chronology_explanation =
    "The deterministic date ranges do not overlap: death is entirely before birth. Keep the original date text and "
    "compare the cited records before editing either fact.";
constexpr std::string_view birthplace_explanation =
    "Multiple birth facts name different places. Historical place names and changing boundaries may explain the "
    "variation; keep every source fact and record how the places relate.";

// A fact paired with its year bounds, read once so the nested birth-by-death loop never re-reads a
// date; the pointer is valid only while the person's fact storage lives.
struct ReadFact {
    const FactView* fact;
    std::optional<YearBounds> bounds;
};

// Facts of one kind in stored order; bounds stay empty for a date text that cannot be read.
std::vector<ReadFact> read_facts_of_kind(const PersonView& person, std::string_view kind) {
    std::vector<ReadFact> out;
    for (const auto& fact : person.facts)
        if (fact.kind == kind) out.push_back({&fact, read_year_bounds(fact.date_text)});
    return out;
}

// True only when both facts have bounds, the birth a start and the death an end, and the death
// ends strictly before the birth starts: birth from 1850 and death up to 1849 is flagged, death up
// to 1850 is not.
bool death_before_birth(const ReadFact& birth, const ReadFact& death) {
    return birth.bounds && death.bounds && birth.bounds->start && death.bounds->end &&
           *death.bounds->end < *birth.bounds->start;
}

// "1850 (recorded year 1850)": the date as stored and how it was read.
std::string date_and_reading(const FactView& fact) {
    // Used only for the two facts of a flagged pair.
    return fmt::format("{} ({})", fact.date_text, parse_date_range(fact.date_text)->label);
}

// Each birth fact with a non-blank place becomes "id:date:place key"; sorting makes the result
// independent of fact order, so only an edit to an id, date or place key changes it. For example,
// facts b2 dated 1850 and b1 undated give "b1::…|b2:1850:…".
std::string birthplace_fingerprint(const PersonView& person) {
    std::vector<std::string> entries;
    for (const auto& fact : person.facts) {
        if (fact.kind != "birth" || is_blank(fact.place)) continue;
        entries.push_back(fmt::format("{}:{}:{}", fact.id, fact.date_text, normalize_match_key(fact.place)));
    }
    std::sort(entries.begin(), entries.end());
    return fmt::format("{}", fmt::join(entries, "|"));
}

// Scans kinds only, without reading any date.
bool has_fact_of_kind(const PersonView& person, std::string_view kind) {
    return std::any_of(person.facts.begin(), person.facts.end(), [&](const FactView& f) { return f.kind == kind; });
}

}  // namespace

// Emits one issue per flagged (birth, death) pair, keyed by both fact ids, so two births and one
// death can give two issues. The death fact is proposed for editing. The fingerprint changes when
// the person's version or either date text changes.
void check_chronology(const PersonView& person, int64_t revision, std::vector<Issue>& out) {
    // A person without both a birth and a death costs no reading of any date.
    if (!has_fact_of_kind(person, "birth") || !has_fact_of_kind(person, "death")) return;
    // Facts with unreadable dates stay in these lists; death_before_birth rejects them.
    const auto births = read_facts_of_kind(person, "birth");
    const auto deaths = read_facts_of_kind(person, "death");
    for (const auto& birth : births) {
        for (const auto& death : deaths) {
            if (!death_before_birth(birth, death)) continue;
            out.push_back(new_issue(
                {.key = fmt::format("chronology:{}:{}", birth.fact->id, death.fact->id),
                 .kind = "chronology",
                 .title = fmt::format("{}: death before birth", person.name),
                 .explanation = std::string(chronology_explanation),
                 .evidence = {"Birth: " + date_and_reading(*birth.fact), "Death: " + date_and_reading(*death.fact)},
                 .confidence = "high",
                 .person_ids = {std::string(person.id)},
                 .proposed_fact_id = std::string(death.fact->id),
                 .revision = revision,
                 .fingerprint =
                     fmt::format("{}:{}:{}", person.version, birth.fact->date_text, death.fact->date_text)}));
        }
    }
}

// Places are counted by normalized key, so spellings with the same key count once and a place
// whose key is empty is not counted. Evidence still lists every birth fact with a non-empty raw
// place, adding its date after a middle dot when the date is not blank.
void check_birthplaces(const PersonView& person, int64_t revision, std::vector<Issue>& out) {
    std::set<std::string> places;
    std::vector<std::string> evidence;
    for (const auto& fact : person.facts) {
        if (fact.kind != "birth") continue;
        if (auto key = normalize_match_key(fact.place); !key.empty()) places.insert(std::move(key));
        if (fact.place.empty()) continue;
        evidence.push_back(is_blank(fact.date_text)
                               ? fmt::format("Birthplace: {}", fact.place)
                               : fmt::format("Birthplace: {} \u00b7 {}", fact.place, fact.date_text));
    }
    // At most one issue per person, keyed by person id alone.
    if (places.size() < 2) return;
    out.push_back(new_issue({.key = fmt::format("birthplace:{}", person.id),
                             .kind = "birthplace",
                             .title = fmt::format("{}: possible birthplace variation", person.name),
                             .explanation = std::string(birthplace_explanation),
                             .evidence = std::move(evidence),
                             .confidence = "medium",
                             .person_ids = {std::string(person.id)},
                             .revision = revision,
                             .fingerprint = birthplace_fingerprint(person)}));
}

}  // namespace brevanty::issues::detail
