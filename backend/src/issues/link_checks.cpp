#include <unordered_set>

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

constexpr int32_t youngest_parent_age = 12;
constexpr int32_t oldest_parent_age = 80;

using IdPair = std::pair<std::string_view, std::string_view>;

struct IdPairHash {
    std::size_t operator()(const IdPair& pair) const {
        const std::size_t first = std::hash<std::string_view>{}(pair.first);
        return first ^ (std::hash<std::string_view>{}(pair.second) + 0x9e3779b97f4a7c15ull + (first << 6) + (first >> 2));
    }
};

const Person* find_person(const PersonIndex& index, std::string_view id) {
    auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

void check_parent_age(const DetectionRun& run, const Relationship& link, std::vector<Issue>& out) {
    const Person* parent = find_person(run.index, link.from_id);
    const Person* child = find_person(run.index, link.to_id);
    if (!parent || !child) return;
    const auto parent_year = run.birth_year_of(*parent);
    const auto child_year = run.birth_year_of(*child);
    if (!parent_year || !child_year) return;
    const int32_t age = *child_year - *parent_year;
    if (age >= youngest_parent_age && age <= oldest_parent_age) return;
    out.push_back(new_issue(fmt::format("parent_age:{}", link.id), "connection",
                            fmt::format("Check {} and {}", parent->name, child->name),
                            std::string(parent_age_explanation),
                            {fmt::format("{} born {}", parent->name, *parent_year),
                             fmt::format("{} born {}", child->name, *child_year),
                             fmt::format("Recorded relationship: {}", link.kind)},
                            "medium", {parent->id, child->id}, std::nullopt, run.tree.revision,
                            fmt::format("{}:{}:{}", parent->version, child->version, link.id)));
}

}  // namespace

void check_parent_links(const DetectionRun& run, std::vector<Issue>& out) {
    std::vector<const Relationship*> links;
    std::unordered_set<IdPair, IdPairHash> directions;
    for (const auto& relationship : run.tree.relationships) {
        if (!is_parent_link(relationship)) continue;
        links.push_back(&relationship);
        directions.emplace(relationship.from_id, relationship.to_id);
    }
    for (const Relationship* link : links) {
        check_parent_age(run, *link, out);
        // A link from a person to itself is its own reverse.
        if (!directions.contains(IdPair{link->to_id, link->from_id})) continue;
        out.push_back(new_issue(fmt::format("cycle:{}", link->id), "connection", "Circular parent relationship",
                                std::string(cycle_explanation),
                                {fmt::format("{} \u2192 {}", link->from_id, link->to_id)}, "high",
                                {link->from_id, link->to_id}, std::nullopt, run.tree.revision, link->id));
    }
}

void check_unlinked(const TreeSnapshot& tree, std::vector<Issue>& out) {
    std::unordered_set<std::string_view> linked;
    linked.reserve(tree.relationships.size() * 2);
    for (const auto& relationship : tree.relationships) {
        linked.insert(relationship.from_id);
        linked.insert(relationship.to_id);
    }
    for (const auto& person : tree.people) {
        if (linked.contains(person.id)) continue;
        out.push_back(new_issue(fmt::format("unlinked:{}", person.id), "unlinked",
                                fmt::format("{} is not connected", person.name), std::string(unlinked_explanation),
                                {fmt::format("Person: {}", person.name)}, "low", {person.id}, std::nullopt,
                                tree.revision, fmt::format("{}", person.version)));
    }
}

}  // namespace brevanty::issues::detail
