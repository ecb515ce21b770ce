/*
 * Builds lookup structures over a tree's people and relationships. PersonIndex maps a person id to
 * its PersonView. Kinship numbers every id found at a relationship end as a node. For each node it
 * keeps sorted, repeat-free lists of parents, children, partners and the positions of the links
 * touching it, each kind packed by make_lists into one offsets array and one values array.
 * Siblings are derived on demand from parents and children, and the id-based queries look up a
 * node first and answer empty or false for an unknown id.
 */
#include <algorithm>

#include "issues/checks.h"

namespace brevanty::issues {

namespace {

// Partner links count in either direction, and both the "partner" and "spouse" kinds qualify.
bool is_partner_link(const LinkView& relationship) {
    return relationship.kind == "partner" || relationship.kind == "spouse";
}

std::vector<std::string_view> ids_of_people(const std::vector<PersonView>& people) {
    std::vector<std::string_view> ids;
    ids.reserve(people.size());
    for (const auto& person : people) ids.push_back(person.id);
    return ids;
}

// Two ids per relationship, from then to, so the ends of relationship i land at 2i and 2i + 1,
// which the Kinship constructor relies on.
std::vector<std::string_view> ids_at_link_ends(const std::vector<LinkView>& relationships) {
    std::vector<std::string_view> ids;
    ids.reserve(relationships.size() * 2);
    for (const auto& r : relationships) {
        ids.push_back(r.from_id);
        ids.push_back(r.to_id);
    }
    return ids;
}

}  // namespace

// IdIndex fills numbers so that numbers[i] is the number of people[i], and if two people get one
// number the later one is kept. The stored pointers point into people, which must outlive the
// index and not be resized.
PersonIndex::PersonIndex(const std::vector<PersonView>& people) {
    std::vector<uint32_t> numbers;
    ids_ = IdIndex(ids_of_people(people), &numbers);
    people_.resize(ids_.size());
    for (std::size_t i = 0; i < people.size(); ++i) people_[numbers[i]] = &people[i];
}

const PersonView* PersonIndex::find(std::string_view person_id) const {
    const auto number = ids_.find(person_id);
    return number ? people_[*number] : nullptr;
}

Kinship::Kinship(const std::vector<LinkView>& relationships) : relationships_(relationships) {
    // The ends of relationship i are numbers 2i and 2i + 1.
    std::vector<uint32_t> ends;
    ids_ = IdIndex(ids_at_link_ends(relationships), &ends);
    // Each pair is (node it is listed under, value): parents lists a child's parents, children a
    // parent's children, and links the positions of the relationships touching the node.
    std::vector<std::pair<Node, uint32_t>> parents, children, partners, links;
    links.reserve(relationships.size() * 2);
    from_nodes_.reserve(relationships.size());
    to_nodes_.reserve(relationships.size());
    for (std::size_t i = 0; i < relationships.size(); ++i) {
        const auto& r = relationships[i];
        const Node from = ends[2 * i];
        const Node to = ends[2 * i + 1];
        from_nodes_.push_back(from);
        to_nodes_.push_back(to);
        const auto position = static_cast<uint32_t>(i);
        links.emplace_back(from, position);
        // A self-link is listed once under its node, not twice.
        if (to != from) links.emplace_back(to, position);
        if (detail::is_parent_link(r)) {
            // The from end is the parent and the to end the child, so the pair is stored under the
            // child here and under the parent just below.
            parents.emplace_back(to, from);
            children.emplace_back(from, to);
        }
        if (is_partner_link(r)) {
            partners.emplace_back(from, to);
            partners.emplace_back(to, from);
        }
    }
    // make_lists reads ids_.size(), so these calls must follow the assignment of ids_ above.
    parents_ = make_lists(parents);
    children_ = make_lists(children);
    partners_ = make_lists(partners);
    links_ = make_lists(links);
}

Kinship::Lists Kinship::make_lists(const std::vector<std::pair<Node, uint32_t>>& pairs) const {
    // Bucketed by node in one counting pass; each node's few values are then sorted on their own.
    std::vector<uint32_t> offsets(ids_.size() + 1, 0);
    // Each count goes into the slot after its node, so the prefix sum makes offsets[n] the start
    // of node n; every node must be below ids_.size().
    for (const auto& pair : pairs) ++offsets[pair.first + 1];
    for (std::size_t n = 1; n < offsets.size(); ++n) offsets[n] += offsets[n - 1];
    std::vector<uint32_t> values(pairs.size());
    std::vector<uint32_t> fill(offsets.begin(), offsets.end() - 1);
    // With three nodes and pairs (0,5), (2,3), (0,5), (0,1), offsets become [0,3,3,4] and values
    // [5,5,1,3].
    for (const auto& [node, value] : pairs) values[fill[node]++] = value;
    // Drop repeats within each node, closing the gaps as we go.
    Lists lists;
    lists.offsets.assign(offsets.size(), 0);
    lists.values.reserve(values.size());
    for (std::size_t n = 0; n + 1 < offsets.size(); ++n) {
        auto begin = values.begin() + offsets[n];
        auto end = values.begin() + offsets[n + 1];
        // In that example node 0's [5,5,1] sorts to [1,5,5] and keeps [1,5], giving offsets
        // [0,2,2,3] and values [1,5,3]; the offsets are rebuilt because removed repeats shift
        // later nodes.
        std::sort(begin, end);
        lists.values.insert(lists.values.end(), begin, std::unique(begin, end));
        lists.offsets[n + 1] = static_cast<uint32_t>(lists.values.size());
    }
    return lists;
}

// Anyone sharing at least one parent counts; a sibling reached through both parents appears once
// after the sort and unique.
Kinship::Nodes Kinship::siblings(Node node) const {
    Nodes siblings;
    for (Node parent : parents(node))
        for (Node child : children(parent))
            if (child != node) siblings.push_back(child);
    std::sort(siblings.begin(), siblings.end());
    siblings.erase(std::unique(siblings.begin(), siblings.end()), siblings.end());
    return siblings;
}

// Results are ids sorted as strings, not by node number; an unrecognised role gives an empty list.
std::vector<std::string_view> Kinship::related_people(std::string_view person_id, std::string_view role) const {
    const auto node = node_of(person_id);
    if (!node) return {};
    auto ids = [this](auto nodes) {
        std::vector<std::string_view> out;
        out.reserve(nodes.size());
        for (Node n : nodes) out.push_back(ids_.id(n));
        std::sort(out.begin(), out.end());
        return out;
    };
    if (role == "parent") return ids(parents(*node));
    if (role == "child") return ids(children(*node));
    if (role == "partner") return ids(partners(*node));
    if (role == "sibling") return ids(siblings(*node));
    return {};
}

bool Kinship::are_directly_linked(std::string_view a, std::string_view b) const {
    const auto node = node_of(a);
    return node && are_directly_linked(*node, a, b);
}

// Only the links of a_node are scanned, and a link of any kind in either direction counts; when a
// equals b, a self-link matches.
bool Kinship::are_directly_linked(Node a_node, std::string_view a, std::string_view b) const {
    for (uint32_t position : links(a_node)) {
        const auto& r = relationships_[position];
        if ((r.from_id == a && r.to_id == b) || (r.from_id == b && r.to_id == a)) return true;
    }
    return false;
}

// Positions index the relationships the Kinship was built from.
std::span<const uint32_t> Kinship::links_of(std::string_view person_id) const {
    const auto node = node_of(person_id);
    if (!node) return {};
    return links(*node);
}

}  // namespace brevanty::issues
