// The findings of one key without detecting the whole tree. A key names the records its finding
// rests on (a person, a pair of people, two facts, a relationship), so only those records and the
// relatives the check reads are loaded, in the whole tree's orders, and the same check runs on
// them. Two things reach beyond that part: whether the tree holds more than one person (the
// unlinked check) and how many people share a name key (the duplicate check); both are read
// from the whole tree.
//
// Ids may contain ":", so the text after a key's kind may split into ids in more than one way;
// every split is tried, and what the full list would hold under the key is what comes back.
#include <algorithm>
#include <set>

#include "db/rows.h"
#include "issues/checks.h"

namespace brevanty::issues {

namespace {

constexpr std::string_view fact_owner_sql = "SELECT person_id FROM facts WHERE id=?1";
constexpr std::string_view person_exists_sql = "SELECT EXISTS(SELECT 1 FROM people WHERE id=?1)";
constexpr std::string_view link_ends_sql = "SELECT from_id,to_id FROM relationships WHERE id=?1";
constexpr std::string_view parents_sql = "SELECT from_id,kind FROM relationships WHERE to_id=?1";
constexpr std::string_view several_people_sql = "SELECT count(*) > 1 FROM (SELECT 1 FROM people LIMIT 2)";
constexpr std::string_view names_sql = "SELECT id,name FROM people";
constexpr std::string_view variants_sql = "SELECT person_id,value FROM names";

// The (left, right) readings of "left:right".
std::vector<std::pair<std::string_view, std::string_view>> splits_at_colons(std::string_view ids) {
    std::vector<std::pair<std::string_view, std::string_view>> splits;
    for (std::size_t at = ids.find(':'); at != std::string_view::npos; at = ids.find(':', at + 1))
        splits.emplace_back(ids.substr(0, at), ids.substr(at + 1));
    return splits;
}

Result<bool> person_exists(db::Connection& conn, std::string_view id) {
    return BV_TRY(conn.query_value<int64_t>(person_exists_sql, id)) != 0;
}

// The findings of a part of the tree whose key is `key`, in detection order.
std::vector<Issue> with_key(std::vector<Issue> found, std::string_view key) {
    std::erase_if(found, [&](const Issue& issue) { return issue.key != key; });
    return found;
}

Result<std::vector<Issue>> person_findings(db::Connection& conn, std::span<const std::string_view> people,
                                           std::string_view key) {
    const TreeSnapshot part = BV_TRY(detail::load_tree_part(conn, people, {}));
    std::vector<Issue> found;
    for (const auto& person : part.people) {
        detail::check_chronology(person, part.revision, found);
        detail::check_birthplaces(person, part.revision, found);
    }
    return with_key(std::move(found), key);
}

// "chronology:{birth fact}:{death fact}": the check of the birth fact's person.
Result<std::vector<Issue>> chronology_findings(db::Connection& conn, std::string_view ids, std::string_view key) {
    std::vector<std::string> owners;
    for (const auto& [birth, death] : splits_at_colons(ids))
        if (auto owner = BV_TRY(conn.query_optional_value<std::string>(fact_owner_sql, birth)))
            owners.push_back(std::move(*owner));
    const std::vector<std::string_view> people(owners.begin(), owners.end());
    return person_findings(conn, people, key);
}

// "parent_age:{link}" and "cycle:{link}": the link checks of the relationship, with every link of
// its two ends (a reverse link among them).
Result<std::vector<Issue>> link_findings(db::Connection& conn, std::string_view link_id, std::string_view key) {
    auto statement = BV_TRY(conn.prepare(link_ends_sql));
    BV_TRY_STATUS(statement.bind(1, link_id));
    if (!BV_TRY(statement.step())) return std::vector<Issue>{};
    const std::string from = BV_TRY(statement.get<std::string>(0));
    const std::string to = BV_TRY(statement.get<std::string>(1));
    const std::array<std::string_view, 2> ends = {from, to};
    const TreeSnapshot part = BV_TRY(detail::load_tree_part(conn, {}, ends));
    std::vector<Issue> found;
    detail::check_parent_links(detail::DetectionRun(part), found);
    return with_key(std::move(found), key);
}

// "unlinked:{person}": asked only when the tree holds more than one person.
Result<std::vector<Issue>> unlinked_findings(db::Connection& conn, std::string_view person_id, std::string_view key) {
    if (BV_TRY(conn.query_value<int64_t>(several_people_sql)) == 0) return std::vector<Issue>{};
    const std::array<std::string_view, 1> person = {person_id};
    const TreeSnapshot part = BV_TRY(detail::load_tree_part(conn, person, person));
    std::vector<Issue> found;
    detail::check_unlinked(detail::DetectionRun(part), found);
    return with_key(std::move(found), key);
}

// The parents of the people: the from ends of the parent links to them.
Result<std::vector<std::string>> parents_of(db::Connection& conn, std::span<const std::string_view> people) {
    std::vector<std::string> parents;
    auto statement = BV_TRY(conn.prepare(parents_sql));
    for (const auto id : people) {
        statement.reset();
        BV_TRY_STATUS(statement.bind(1, id));
        BV_TRY_STATUS(statement.for_each_row([&](const db::Statement& row) -> Status {
            LinkView link;
            link.kind = BV_TRY(row.get<std::string_view>(1));
            if (detail::is_parent_link(link)) parents.push_back(BV_TRY(row.get<std::string>(0)));
            return {};
        }));
    }
    return parents;
}

using Holders = std::vector<std::set<std::string, std::less<>>>;

// The ids of the rows (id, text) whose text gives one of the keys, by key.
template <typename KeyOf>
Status collect_holders(db::Connection& conn, std::string_view sql, KeyOf&& key_of, const std::vector<std::string>& keys,
                       Holders& holders) {
    auto statement = BV_TRY(conn.prepare(sql));
    return statement.for_each_row([&](const db::Statement& row) -> Status {
        const std::string key = key_of(BV_TRY(row.get<std::string_view>(1)));
        const auto at = std::ranges::find(keys, key);
        if (!key.empty() && at != keys.end())
            holders[static_cast<std::size_t>(at - keys.begin())].insert(BV_TRY(row.get<std::string>(0)));
        return {};
    });
}

// Whether some one of the keys is held by a large group of the whole tree's people. A person
// counts once per key, whether by name or by variants.
Result<bool> any_in_large_groups(db::Connection& conn, const std::vector<std::string>& keys) {
    Holders people(keys.size()), by_variant(keys.size());
    BV_TRY_STATUS(collect_holders(conn, names_sql, detail::name_group_key, keys, people));
    BV_TRY_STATUS(collect_holders(conn, variants_sql, normalize_match_key, keys, by_variant));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The variant of a person who is gone names no one, as in the whole tree's load.
        for (const auto& id : by_variant[i])
            if (!people[i].contains(id) && BV_TRY(person_exists(conn, id))) people[i].insert(id);
        if (detail::is_large_name_group(people[i].size())) return true;
    }
    return false;
}

// "duplicate:{A}:{B}": the pair check, on the two people with every relative the check labels
// (parents, children, partners and siblings, so the links of their parents too).
Result<std::vector<Issue>> duplicate_findings(db::Connection& conn, std::string_view ids, std::string_view key) {
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    std::vector<std::string_view> people;
    for (const auto& [a, b] : splits_at_colons(ids)) {
        if (!BV_TRY(person_exists(conn, a)) || !BV_TRY(person_exists(conn, b))) continue;
        pairs.emplace_back(a, b);
        people.push_back(a);
        people.push_back(b);
    }
    if (pairs.empty()) return std::vector<Issue>{};
    const auto parents = BV_TRY(parents_of(conn, people));
    std::vector<std::string_view> linked = people;
    linked.insert(linked.end(), parents.begin(), parents.end());
    const TreeSnapshot part = BV_TRY(detail::load_tree_part(conn, people, linked));
    const detail::DetectionRun run(part);
    const PersonIndex index(part.people);
    // In detection order: by the first person's position, then the second's.
    std::vector<std::pair<std::size_t, std::size_t>> positions;
    for (const auto& [a, b] : pairs)
        positions.emplace_back(run.position_of(*index.find(a)), run.position_of(*index.find(b)));
    std::ranges::sort(positions);
    std::vector<Issue> found;
    for (const auto& [first, second] : positions) {
        // A pair listed even within large groups needs no count of the groups; one listed in no
        // group needs none either.
        auto issue = detail::check_duplicate_pair(run, first, second, true);
        if (!issue) {
            issue = detail::check_duplicate_pair(run, first, second, false);
            const auto shared = detail::shared_name_keys(part.people[first], part.people[second]);
            if (issue && BV_TRY(any_in_large_groups(conn, shared))) issue.reset();
        }
        if (issue) found.push_back(std::move(*issue));
    }
    return with_key(std::move(found), key);
}

Result<std::vector<Issue>> findings_of_key(db::Connection& conn, std::string_view key) {
    const auto rest = [&](std::string_view kind) -> std::optional<std::string_view> {
        if (!key.starts_with(kind)) return std::nullopt;
        return key.substr(kind.size());
    };
    if (const auto ids = rest("chronology:")) return chronology_findings(conn, *ids, key);
    if (const auto id = rest("birthplace:")) {
        const std::array<std::string_view, 1> person = {*id};
        return person_findings(conn, person, key);
    }
    if (const auto ids = rest("duplicate:")) return duplicate_findings(conn, *ids, key);
    if (const auto id = rest("parent_age:")) return link_findings(conn, *id, key);
    if (const auto id = rest("cycle:")) return link_findings(conn, *id, key);
    if (const auto id = rest("unlinked:")) return unlinked_findings(conn, *id, key);
    return std::vector<Issue>{};
}

}  // namespace

Result<std::vector<Issue>> detect_issues_with_key(db::Connection& conn, std::string_view key) {
    std::vector<Issue> list = BV_TRY(findings_of_key(conn, key));
    StoredReviewState state(conn, StoredReviewState::Reads::by_key);
    for (auto& issue : list) BV_TRY_STATUS(attach_review_state(state, issue));
    sort_issues_for_list(list);
    return list;
}

}  // namespace brevanty::issues
