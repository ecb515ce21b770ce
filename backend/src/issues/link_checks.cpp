/*
 * Turns relationship problems into Issue records appended to out. check_parent_links walks every
 * parent link in order. It first tests the birth-year gap between the parent at the from end and
 * the child at the to end, then flags the link when the opposite parent link also exists.
 * check_unlinked flags each person who is at no end of any relationship, and every issue carries
 * the tree revision and a fingerprint built from the versions and ids it depends on.
 */
#include <algorithm>

#include <fmt/format.h>

#include "issues/checks.h"

namespace brevanty::issues::detail {

namespace {

constexpr std::string_view parent_age_explanation =
    "The recorded parent-child dates imply an unusual or impossible age. Approximate dates and non-biological "
    "relationships need human review.";
constexpr std::string_view cycle_explanation =
    "These people appear as parents of each other. Inspect the imported or entered links.";
constexpr std::string_view unlinked_explanation =
    "This person has no recorded links to anyone in this tree. That may be intentional; review only if you expected a "
    "connection.";

// Accepted gaps between the child's and the parent's birth years, both ends inclusive.
constexpr int32_t youngest_parent_age = 12;
constexpr int32_t oldest_parent_age = 80;

void check_parent_age(const DetectionRun& run, std::size_t position, std::vector<Issue>& out) {
    const LinkView& link = run.tree.relationships[position];
    const PersonView* parent = run.person_at(run.kinship.from_node(position));
    const PersonView* child = run.person_at(run.kinship.to_node(position));
    // An end whose person the run does not know skips the check without an issue, as does a
    // missing birth year below.
    if (!parent || !child) return;
    const auto parent_year = run.birth_year_of(*parent);
    const auto child_year = run.birth_year_of(*child);
    if (!parent_year || !child_year) return;
    // For a parent born 1900, a child born 1905 gives 5 and one born 1985 gives 85, both flagged;
    // a child born before the parent gives a negative gap, also flagged.
    const int32_t age = *child_year - *parent_year;
    if (age >= youngest_parent_age && age <= oldest_parent_age) return;
    // The key names the link, and the fingerprint joins both people's versions with the link id.
    out.push_back(new_issue({.key = fmt::format("parent_age:{}", link.id),
                             .kind = "connection",
                             .title = fmt::format("Check {} and {}", parent->name, child->name),
                             .explanation = std::string(parent_age_explanation),
                             .evidence = {fmt::format("{} born {}", parent->name, *parent_year),
                                          fmt::format("{} born {}", child->name, *child_year),
                                          fmt::format("Recorded relationship: {}", link.kind)},
                             .confidence = "medium",
                             .person_ids = {std::string(parent->id), std::string(child->id)},
                             .revision = run.tree.revision,
                             .fingerprint = fmt::format("{}:{}:{}", parent->version, child->version, link.id)}));
}

// Some parent link runs from the child back to the parent: the parent is among the child's
// children. A link from a person to itself is its own reverse.
bool has_reverse_link(const Kinship& kinship, std::size_t position) {
    // Only a pair pointing at each other directly is found; a longer loop such as A to B to C to A
    // passes this test.
    const auto children_of_child = kinship.children(kinship.to_node(position));
    return std::find(children_of_child.begin(), children_of_child.end(), kinship.from_node(position)) !=
           children_of_child.end();
}

}  // namespace

void check_parent_links(const DetectionRun& run, std::vector<Issue>& out) {
    const auto& relationships = run.tree.relationships;
    for (std::size_t position = 0; position < relationships.size(); ++position) {
        const LinkView& link = relationships[position];
        if (!is_parent_link(link)) continue;
        check_parent_age(run, position, out);
        // Both links of an opposing pair pass this test, so such a pair yields two cycle issues,
        // one per link id.
        if (!has_reverse_link(run.kinship, position)) continue;
        out.push_back(new_issue({.key = fmt::format("cycle:{}", link.id),
                                 .kind = "connection",
                                 .title = "Circular parent relationship",
                                 .explanation = std::string(cycle_explanation),
                                 .evidence = {fmt::format("{} \u2192 {}", link.from_id, link.to_id)},
                                 .confidence = "high",
                                 .person_ids = {std::string(link.from_id), std::string(link.to_id)},
                                 .revision = run.tree.revision,
                                 .fingerprint = std::string(link.id)}));
    }
}

// A person is flagged only when no relationship end names their id, and the fingerprint is that
// person's version alone.
void check_unlinked(const DetectionRun& run, std::vector<Issue>& out) {
    const TreeSnapshot& tree = run.tree;
    for (const auto& person : tree.people) {
        // Every id at an end of a relationship of any kind is a kinship node.
        if (run.node_of(person)) continue;
        out.push_back(new_issue({.key = fmt::format("unlinked:{}", person.id),
                                 .kind = "unlinked",
                                 .title = fmt::format("{} is not connected", person.name),
                                 .explanation = std::string(unlinked_explanation),
                                 .evidence = {fmt::format("Person: {}", person.name)},
                                 .confidence = "low",
                                 .person_ids = {std::string(person.id)},
                                 .revision = tree.revision,
                                 .fingerprint = fmt::format("{}", person.version)}));
    }
}

}  // namespace brevanty::issues::detail
