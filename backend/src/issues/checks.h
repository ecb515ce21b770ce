// The checks of one detection run. Each appends its findings, in detection order, to `out`.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "issues/issues.h"
#include "issues/parallel.h"

namespace brevanty::issues::detail {

// A death fact whose latest year lies before the earliest year of a birth fact.
void check_chronology(const PersonView& person, int64_t revision, std::vector<Issue>& out);

// Birth facts naming more than one place.
void check_birthplaces(const PersonView& person, int64_t revision, std::vector<Issue>& out);

// What the tree-wide checks share, built once per run: the kinship of the relationships, each
// person's node in it and back, and each person's birth year.
struct DetectionRun {
    explicit DetectionRun(const TreeSnapshot& tree, const Parallelism& how = {});

    std::size_t position_of(const PersonView& person) const {
        return static_cast<std::size_t>(&person - tree.people.data());
    }
    std::optional<int32_t> birth_year_of(const PersonView& person) const { return birth_years[position_of(person)]; }
    // None for a person without any relationship.
    std::optional<Kinship::Node> node_of(const PersonView& person) const { return nodes[position_of(person)]; }
    // Null for an id at a relationship's end that names no loaded person.
    const PersonView* person_at(Kinship::Node node) const { return people_by_node[node]; }

    const TreeSnapshot& tree;
    Kinship kinship;
    std::vector<std::optional<int32_t>> birth_years;  // by position in people order
    std::vector<std::optional<Kinship::Node>> nodes;  // by position in people order
    std::vector<const PersonView*> people_by_node;
};

// Where a finding stands in detection order: its section (0 per person, 1 duplicate pairs,
// 2 parent links, 3 unlinked people), then its chunk and its place in the chunk.
struct FindingOrder {
    uint32_t section = 0;
    uint32_t chunk = 0;
    uint32_t index = 0;
    auto operator<=>(const FindingOrder&) const = default;
};

// Takes the findings of a run. While duplicate pairs are judged, calls come from several threads
// at once, each naming its thread (below the run's thread count), so that a sink can keep one
// store per thread; with one thread the calls come in detection order.
using FindingSink = std::function<void(std::size_t thread, FindingOrder order, Issue&& issue)>;

// Every finding find_issues lists, handed to `take`, the duplicate pairs judged on `how.threads`
// threads.
void find_issues(const TreeSnapshot& tree, const Parallelism& how, const FindingSink& take);

// write_issue_list on an open tree connection, inside the caller's transaction, judging on
// `how.threads` threads.
Result<std::string> write_issue_list(db::Connection& conn, const Parallelism& how);

// Pairs of people whose names match, each sorted into an evidence class (section 1).
void check_duplicates(const DetectionRun& run, const Parallelism& how, const FindingSink& take);

// The same for one pair of the run, the first before the second in people order, as
// check_duplicates lists it in a tree where `only_large_groups` tells whether some name key the
// two share is held by a large group of people. None when the check lists no finding for them.
std::optional<Issue> check_duplicate_pair(const DetectionRun& run, std::size_t first, std::size_t second,
                                          bool only_large_groups);

// The name keys by which the duplicate check pairs two people, sorted, each once; none when it
// does not pair them.
std::vector<std::string> shared_name_keys(const PersonView& a, const PersonView& b);

// The key the duplicate check groups a person's name under (a variant's is its normalize_match_key);
// the empty text, which groups no one, for a person without a name.
std::string name_group_key(std::string_view name);

// Whether a name key held by this many people makes a group in which only pairs with evidence are
// listed.
bool is_large_name_group(std::size_t people);

// Implausible parent ages and parent links that run both ways, per parent link.
void check_parent_links(const DetectionRun& run, std::vector<Issue>& out);

// People with no link at all; only asked when the tree has more than one person.
void check_unlinked(const DetectionRun& run, std::vector<Issue>& out);

// The part of the tree the findings about a few people rest on, in the whole tree's orders and
// with its revision: every relationship with one of `linked` at an end, and the people named in
// `people`, in `linked` or at an end of those relationships, with their variants and facts. Ids
// that name no person are passed over.
Result<TreeSnapshot> load_tree_part(db::Connection& conn, std::span<const std::string_view> people,
                                    std::span<const std::string_view> linked);

// normalize_match_key appended to `out`, which spares an allocation per name of a large tree.
void append_match_key(std::string_view text, std::string& out);

// A parent link's kind ends with "_parent"; its from end is the parent, its to end the child.
inline bool is_parent_link(const LinkView& relationship) {
    return relationship.kind.ends_with("_parent");
}

}  // namespace brevanty::issues::detail
