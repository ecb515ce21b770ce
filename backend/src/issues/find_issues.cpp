/*
 * Runs every check over a loaded tree snapshot and hands each finding, with a position key, to a
 * sink. DetectionRun works out each person's birth year and kinship node once, in parallel chunks,
 * for the checks over pairs, links and unlinked people. Each finding carries a FindingOrder of
 * section, chunk and index, so a sink that keeps per-thread outputs can restore detection order
 * afterwards. The single-threaded entry point appends the findings to one vector.
 */
#include "issues/checks.h"
#include "issues/dates.h"

namespace brevanty::issues {

namespace detail {

DetectionRun::DetectionRun(const TreeSnapshot& tree, const Parallelism& how)
    : tree(tree), kinship(tree.relationships), people_by_node(kinship.node_count(), nullptr) {
    birth_years.resize(tree.people.size());
    nodes.resize(tree.people.size());
    // Both vectors are sized before the parallel pass, so each chunk writes only its own slots and
    // nothing reallocates under it.
    for_each_chunk(tree.people.size(), how, [&](std::size_t, std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            birth_years[i] = first_birth_year(tree.people[i].facts);
            nodes[i] = kinship.node_of(tree.people[i].id);
        }
    });
    // This loop is serial: if two people map to one node, the later one keeps it, and no two
    // chunks write the same slot.
    for (std::size_t i = 0; i < tree.people.size(); ++i)
        if (nodes[i]) people_by_node[*nodes[i]] = &tree.people[i];
}

void find_issues(const TreeSnapshot& tree, const Parallelism& how, const FindingSink& take) {
    const DetectionRun run(tree, how);
    // Per person, in chunks of people: chronology, then birthplaces.
    for_each_chunk(tree.people.size(), how,
                   [&](std::size_t thread, std::size_t chunk, std::size_t begin, std::size_t end) {
                       std::vector<Issue> found;
                       for (std::size_t i = begin; i < end; ++i) {
                           check_chronology(tree.people[i], tree.revision, found);
                           check_birthplaces(tree.people[i], tree.revision, found);
                       }
                       for (uint32_t index = 0; index < found.size(); ++index)
                           take(thread, {0, static_cast<uint32_t>(chunk), index}, std::move(found[index]));
                   });
    check_duplicates(run, how, take);
    // The sections over links and unlinked people are short.
    std::vector<Issue> found;
    // Indices restart at 0 for each section, and clearing the list lets the next check fill an
    // empty one.
    const auto hand_over = [&](uint32_t section) {
        for (uint32_t index = 0; index < found.size(); ++index) take(0, {section, 0, index}, std::move(found[index]));
        found.clear();
    };
    check_parent_links(run, found);
    hand_over(2);
    if (tree.people.size() > 1) check_unlinked(run, found);
    hand_over(3);
}

}  // namespace detail

std::vector<Issue> find_issues(const TreeSnapshot& tree) {
    std::vector<Issue> found;
    // Room for a finding per person: untouched capacity costs nothing, moving every finding on
    // growth does.
    found.reserve(tree.people.size() + 16);
    detail::find_issues(tree, {.threads = 1},
                        [&](std::size_t, detail::FindingOrder, Issue&& issue) { found.push_back(std::move(issue)); });
    return found;
}

}  // namespace brevanty::issues
