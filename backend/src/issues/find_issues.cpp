#include "issues/checks.h"
#include "issues/dates.h"

namespace brevanty::issues {

namespace detail {

DetectionRun::DetectionRun(const TreeSnapshot& tree)
    : tree(tree), kinship(tree.relationships), people_by_node(kinship.node_count(), nullptr) {
    birth_years.reserve(tree.people.size());
    nodes.reserve(tree.people.size());
    for (const auto& person : tree.people) {
        birth_years.push_back(first_birth_year(person.facts));
        const auto node = kinship.node_of(person.id);
        nodes.push_back(node);
        if (node) people_by_node[*node] = &person;
    }
}

void find_issues(const TreeSnapshot& tree, const Parallelism& how, const FindingSink& take) {
    const DetectionRun run(tree);
    std::vector<Issue> found;
    // The sequential sections hand over their findings as they come, numbered in order.
    auto hand_over = [&](uint32_t section, uint32_t& index) {
        for (auto& issue : found) take(0, {section, 0, index++}, std::move(issue));
        found.clear();
    };
    uint32_t index = 0;
    for (const auto& person : tree.people) {
        check_chronology(person, tree.revision, found);
        check_birthplaces(person, tree.revision, found);
        hand_over(0, index);
    }
    check_duplicates(run, how, take);
    index = 0;
    check_parent_links(run, found);
    hand_over(2, index);
    index = 0;
    if (tree.people.size() > 1) check_unlinked(run, found);
    hand_over(3, index);
}

}  // namespace detail

std::vector<Issue> find_issues(const TreeSnapshot& tree) {
    std::vector<Issue> found;
    // Room for a finding per person: untouched capacity costs nothing, moving every finding on
    // growth does.
    found.reserve(tree.people.size() + 16);
    detail::find_issues(tree, {.threads = 1}, [&](std::size_t, detail::FindingOrder, Issue&& issue) {
        found.push_back(std::move(issue));
    });
    return found;
}

}  // namespace brevanty::issues
