/*
 * Completes findings from what the checks state and puts them in list order. new_issue looks up
 * category, severity and fix effort by kind, with a fallback for kinds not in the table.
 * list_place takes out the dismissed flag, a severity rank and the title, and compare_list_places
 * orders these, so callers holding only places sort as the records would. sort_issues_for_list
 * sorts indices stably, then moves the findings along the permutation's cycles.
 */
#include <algorithm>
#include <compare>

#include "issues/issues.h"

namespace brevanty::issues {

namespace {

struct KindTraits {
    std::string_view kind;
    std::string_view category;
    std::string_view severity;
    std::string_view fix_effort;
};

constexpr KindTraits kind_traits[] = {
    {"chronology", "chronology", "high", "quick"},   {"birthplace", "place_conflicts", "medium", "assisted"},
    {"duplicate", "duplicates", "medium", "manual"}, {"connection", "relationships", "medium", "manual"},
    {"unlinked", "disconnected", "low", "manual"},
};
constexpr KindTraits other_kind{"", "other", "low", "manual"};

// A linear search over five entries; any kind not in the table gets the "other" category, low
// severity and manual effort.
const KindTraits& traits_of(std::string_view kind) {
    for (const auto& traits : kind_traits)
        if (traits.kind == kind) return traits;
    return other_kind;
}

// Any severity other than high or medium, such as low, ranks last at 2.
int severity_rank(std::string_view severity) {
    if (severity == "high") return 0;
    if (severity == "medium") return 1;
    return 2;
}

}  // namespace

Issue new_issue(IssueFields fields) {
    // The kind and title are read here and in the connection test before they are moved out below.
    const KindTraits& traits = traits_of(fields.kind);
    Issue issue;
    issue.category = traits.category;
    issue.severity = traits.severity;
    // A broken parent link is urgent; the test is on the title as written.
    if (fields.kind == "connection" && fields.title.find("Circular") != std::string::npos) issue.severity = "high";
    issue.fix_effort = traits.fix_effort;
    issue.key = std::move(fields.key);
    issue.kind = std::move(fields.kind);
    issue.title = std::move(fields.title);
    issue.explanation = std::move(fields.explanation);
    issue.evidence = std::move(fields.evidence);
    issue.confidence = std::move(fields.confidence);
    issue.person_ids = std::move(fields.person_ids);
    issue.proposed_fact_id = std::move(fields.proposed_fact_id);
    issue.revision = fields.revision;
    issue.fingerprint = std::move(fields.fingerprint);
    return issue;
}

// The place's title views the issue's own string, so it stays valid only while the issue is
// unchanged.
ListPlace list_place(const Issue& issue) {
    return {issue.dismissed, severity_rank(issue.severity), issue.title};
}

std::strong_ordering compare_list_places(const ListPlace& a, const ListPlace& b) {
    // Open (false) before dismissed (true).
    if (const auto order = a.dismissed <=> b.dismissed; std::is_neq(order)) return order;
    if (const auto order = a.severity_rank <=> b.severity_rank; std::is_neq(order)) return order;
    // Texts compare as unsigned bytes, which is UTF-8 code point order.
    return a.title <=> b.title;
}

bool compare_issues_for_list(const Issue& a, const Issue& b) {
    return std::is_lt(compare_list_places(list_place(a), list_place(b)));
}

void sort_issues_for_list(std::vector<Issue>& issues) {
    // Positions are sorted, then the findings moved into place along the permutation's cycles:
    // each finding moves about once, and no second list is made.
    std::vector<uint32_t> order(issues.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    // Only indices move during the sort, not the findings; the sort is stable, so equal places
    // keep detection order.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return compare_issues_for_list(issues[a], issues[b]); });
    // order[i] is the position whose finding belongs at i.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        Issue held = std::move(issues[start]);
        std::size_t at = start;
        // With order [2,0,1], start 0 holds finding 0, pulls 2 into position 0 and 1 into position
        // 2, then drops finding 0 at position 1, giving [2,0,1].
        while (order[at] != start) {
            const std::size_t from = order[at];
            issues[at] = std::move(issues[from]);
            // Each placed position becomes a fixed point, so later starts in the same cycle skip
            // it.
            order[at] = static_cast<uint32_t>(at);
            at = from;
        }
        issues[at] = std::move(held);
        order[at] = static_cast<uint32_t>(at);
    }
}

std::string issue_json_array(const std::vector<Issue>& issues) {
    return json::to_json(issues);
}

}  // namespace brevanty::issues
