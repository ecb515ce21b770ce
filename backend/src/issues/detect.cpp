#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "db/change_log.h"
#include "db/rows.h"
#include "db/tree_db.h"
#include "issues/checks.h"

namespace brevanty::issues {

namespace {

// The whole tree is read with a few scans in storage order, only the columns the checks use,
// the texts copied once into the snapshot's store. The orders the review needs are made in
// memory, which spares the database a random look-up per row.
constexpr std::string_view people_sql = "SELECT id,name,notes,sex,version FROM people ORDER BY rowid";
constexpr std::string_view names_sql = "SELECT person_id,value FROM names ORDER BY rowid";
constexpr std::string_view facts_sql =
    "SELECT person_id,id,kind,date_text,place,source_id IS NOT NULL FROM facts ORDER BY rowid";
constexpr std::string_view relationships_sql = "SELECT id,from_id,to_id,kind FROM relationships ORDER BY rowid";

// The same columns for a part of the tree, each row with its rowid so the part keeps the whole
// tree's storage order.
constexpr std::string_view person_by_id_sql = "SELECT id,name,notes,sex,version,rowid FROM people WHERE id=?1";
constexpr std::string_view names_of_person_sql = "SELECT person_id,value FROM names WHERE person_id=?1 ORDER BY rowid";
constexpr std::string_view facts_of_person_sql =
    "SELECT person_id,id,kind,date_text,place,source_id IS NOT NULL FROM facts WHERE person_id=?1 ORDER BY rowid";
constexpr std::string_view links_from_sql = "SELECT id,from_id,to_id,kind,rowid FROM relationships WHERE from_id=?1";
constexpr std::string_view links_to_sql = "SELECT id,from_id,to_id,kind,rowid FROM relationships WHERE to_id=?1";

template <typename OnRow>
Status for_each_row(db::Connection& conn, std::string_view sql, OnRow&& on_row) {
    auto statement = BV_TRY(conn.prepare(sql));
    return statement.for_each_row(std::forward<OnRow>(on_row));
}

// Positions of the loaded people by id. Rows of people that are gone cannot exist with foreign
// keys on; they are passed over. The ids are taken in storage order, where a tree imported in
// one go has them ascending already, and the finder's answers followed to where the name order
// put each person.
class Positions {
public:
    Positions(db::detail::IdFinder stored, const std::vector<std::size_t>& name_order)
        : finder_(std::move(stored)), placed_(name_order.size()) {
        for (std::size_t position = 0; position < name_order.size(); ++position)
            placed_[name_order[position]] = static_cast<uint32_t>(position);
    }
    std::optional<uint32_t> find(std::string_view person_id) {
        const auto stored = finder_.find(person_id);
        if (!stored) return std::nullopt;
        return placed_[*stored];
    }

private:
    db::detail::IdFinder finder_;
    std::vector<uint32_t> placed_;  // by storage position
};

// Puts the people in name order and answers where each of them now is.
Positions place_people_by_name(SnapshotBuilder& tree) {
    std::vector<std::string_view> ids;
    ids.reserve(tree.people().size());
    for (const PersonView& person : tree.people()) ids.push_back(person.id);
    db::detail::IdFinder stored(ids);
    return Positions(std::move(stored), tree.sort_people_by_name());
}

// The readers of one row of each scan; the whole-tree load and the partial one share them.
Result<PersonView> read_person_row(const db::Statement& row, SnapshotBuilder& tree) {
    PersonView person;
    person.id = tree.keep(BV_TRY(row.get<std::string_view>(0)));
    person.name = tree.keep(BV_TRY(row.get<std::string_view>(1)));
    person.notes = tree.keep(BV_TRY(row.get<std::string_view>(2)));
    person.sex = tree.keep(BV_TRY(row.get<std::string_view>(3)));
    person.version = BV_TRY(row.get<int64_t>(4));
    return person;
}

// Variants and facts name their person by id in column 0.
Status add_variant_row(const db::Statement& row, SnapshotBuilder& tree, Positions& positions) {
    if (const auto at = positions.find(BV_TRY(row.get<std::string_view>(0))))
        tree.add_variant(*at, tree.keep(BV_TRY(row.get<std::string_view>(1))));
    return {};
}

Status add_fact_row(const db::Statement& row, SnapshotBuilder& tree, Positions& positions) {
    const auto at = positions.find(BV_TRY(row.get<std::string_view>(0)));
    if (!at) return {};
    FactView fact;
    fact.id = tree.keep(BV_TRY(row.get<std::string_view>(1)));
    fact.kind = tree.keep(BV_TRY(row.get<std::string_view>(2)));
    fact.date_text = tree.keep(BV_TRY(row.get<std::string_view>(3)));
    fact.place = tree.keep(BV_TRY(row.get<std::string_view>(4)));
    fact.cited = BV_TRY(row.get<int64_t>(5)) != 0;
    tree.add_fact(*at, fact);
    return {};
}

Result<LinkView> read_link_row(const db::Statement& row, SnapshotBuilder& tree) {
    LinkView link;
    link.id = tree.keep(BV_TRY(row.get<std::string_view>(0)));
    link.from_id = tree.keep(BV_TRY(row.get<std::string_view>(1)));
    link.to_id = tree.keep(BV_TRY(row.get<std::string_view>(2)));
    link.kind = tree.keep(BV_TRY(row.get<std::string_view>(3)));
    return link;
}

Status load_people(db::Connection& conn, SnapshotBuilder& tree) {
    BV_TRY_STATUS(for_each_row(conn, people_sql, [&](const db::Statement& row) -> Status {
        tree.add_person(BV_TRY(read_person_row(row, tree)));
        return {};
    }));
    Positions positions = place_people_by_name(tree);
    BV_TRY_STATUS(
        for_each_row(conn, names_sql, [&](const db::Statement& row) { return add_variant_row(row, tree, positions); }));
    return for_each_row(conn, facts_sql, [&](const db::Statement& row) { return add_fact_row(row, tree, positions); });
}

Status load_relationships(db::Connection& conn, SnapshotBuilder& tree) {
    return for_each_row(conn, relationships_sql, [&](const db::Statement& row) -> Status {
        tree.add_link(BV_TRY(read_link_row(row, tree)));
        return {};
    });
}

// Runs one prepared statement once per id, each row to on_row.
template <typename OnRow>
Status for_each_row_of_ids(db::Connection& conn, std::string_view sql, std::span<const std::string_view> ids,
                           OnRow&& on_row) {
    auto statement = BV_TRY(conn.prepare(sql));
    for (const auto id : ids) {
        statement.reset();
        BV_TRY_STATUS(statement.bind(1, id));
        BV_TRY_STATUS(statement.for_each_row(on_row));
    }
    return {};
}

// Rows read by id, put back in storage order, each once.
template <typename View>
class RowsById {
public:
    void add(int64_t rowid, View view) { rows_.emplace_back(rowid, view); }
    template <typename Add>
    void add_in_storage_order(Add&& add) {
        std::ranges::sort(rows_, {}, &std::pair<int64_t, View>::first);
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (i == 0 || rows_[i].first != rows_[i - 1].first) add(rows_[i].second);
    }

private:
    std::vector<std::pair<int64_t, View>> rows_;
};

// The relationships with one of the ids at an end, in storage order.
Status load_links_of(db::Connection& conn, std::span<const std::string_view> ids, SnapshotBuilder& tree) {
    RowsById<LinkView> links;
    for (const auto sql : {links_from_sql, links_to_sql}) {
        BV_TRY_STATUS(for_each_row_of_ids(conn, sql, ids, [&](const db::Statement& row) -> Status {
            const LinkView link = BV_TRY(read_link_row(row, tree));
            links.add(BV_TRY(row.get<int64_t>(4)), link);
            return {};
        }));
    }
    links.add_in_storage_order([&](const LinkView& link) { tree.add_link(link); });
    return {};
}

// The people of the ids, in people order, with their variants and facts.
Status load_people_by_id(db::Connection& conn, std::span<const std::string_view> ids, SnapshotBuilder& tree) {
    RowsById<PersonView> people;
    BV_TRY_STATUS(for_each_row_of_ids(conn, person_by_id_sql, ids, [&](const db::Statement& row) -> Status {
        const PersonView person = BV_TRY(read_person_row(row, tree));
        people.add(BV_TRY(row.get<int64_t>(5)), person);
        return {};
    }));
    people.add_in_storage_order([&](const PersonView& person) { tree.add_person(person); });
    Positions positions = place_people_by_name(tree);
    std::vector<std::string_view> loaded;
    for (const auto& person : tree.people()) loaded.push_back(person.id);
    BV_TRY_STATUS(for_each_row_of_ids(conn, names_of_person_sql, loaded,
                                      [&](const db::Statement& row) { return add_variant_row(row, tree, positions); }));
    return for_each_row_of_ids(conn, facts_of_person_sql, loaded,
                               [&](const db::Statement& row) { return add_fact_row(row, tree, positions); });
}

}  // namespace

Result<TreeSnapshot> load_tree_snapshot(db::Connection& conn) {
    SnapshotBuilder tree(BV_TRY(db::read_tree_revision(conn)));
    // Room from the largest rowids, which bound the rows without a count's pass over each table.
    auto bound = [&](std::string_view table) { return db::detail::row_count_bound(conn, table); };
    tree.reserve(BV_TRY(bound("people")), BV_TRY(bound("names")), BV_TRY(bound("facts")),
                 BV_TRY(bound("relationships")));
    BV_TRY_STATUS(load_people(conn, tree));
    BV_TRY_STATUS(load_relationships(conn, tree));
    return std::move(tree).finish();
}

namespace detail {

Result<TreeSnapshot> load_tree_part(db::Connection& conn, std::span<const std::string_view> people,
                                    std::span<const std::string_view> linked) {
    SnapshotBuilder tree(BV_TRY(db::read_tree_revision(conn)));
    BV_TRY_STATUS(load_links_of(conn, linked, tree));
    std::vector<std::string_view> ids(people.begin(), people.end());
    ids.insert(ids.end(), linked.begin(), linked.end());
    for (const auto& link : tree.links()) {
        ids.push_back(link.from_id);
        ids.push_back(link.to_id);
    }
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    BV_TRY_STATUS(load_people_by_id(conn, ids, tree));
    return std::move(tree).finish();
}

}  // namespace detail

Result<std::vector<Issue>> detect_issues(db::Connection& conn) {
    const TreeSnapshot tree = BV_TRY(load_tree_snapshot(conn));
    // The findings get their review state where they lie: a large list is not copied.
    std::vector<Issue> list = find_issues(tree);
    StoredReviewState state(conn);
    for (auto& issue : list) BV_TRY_STATUS(attach_review_state(state, issue));
    sort_issues_for_list(list);
    return list;
}

Result<std::vector<Issue>> detect_issues(const std::filesystem::path& data_dir, std::string_view tree_id) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // One read transaction: the revision, the records and the stored decisions are one moment's.
    auto read = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Deferred));
    return detect_issues(conn);
}

}  // namespace brevanty::issues
