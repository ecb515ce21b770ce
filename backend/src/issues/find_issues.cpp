#include "issues/checks.h"
#include "issues/dates.h"

namespace brevanty::issues {

namespace detail {

DetectionRun::DetectionRun(const TreeSnapshot& tree)
    : tree(tree), index(tree.people), kinship(tree.relationships) {
    birth_years.reserve(tree.people.size());
    for (const auto& person : tree.people) birth_years.push_back(first_birth_year(person.facts));
}

}  // namespace detail

std::vector<Issue> find_issues(const TreeSnapshot& tree) {
    const detail::DetectionRun run(tree);
    std::vector<Issue> found;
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
