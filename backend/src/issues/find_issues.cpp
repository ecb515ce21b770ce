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

}  // namespace detail

std::vector<Issue> find_issues(const TreeSnapshot& tree) {
    const detail::DetectionRun run(tree);
    std::vector<Issue> found;
    // Room for a finding per person: untouched capacity costs nothing, moving every finding on
    // growth does.
    found.reserve(tree.people.size() + 16);
    for (const auto& person : tree.people) {
        detail::check_chronology(person, tree.revision, found);
        detail::check_birthplaces(person, tree.revision, found);
    }
    detail::check_duplicates(run, found);
    detail::check_parent_links(run, found);
    if (tree.people.size() > 1) detail::check_unlinked(run, found);
    return found;
}

}  // namespace brevanty::issues
