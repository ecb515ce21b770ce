#include "db/change_log.h"
#include "db/rows.h"
#include "db/tree_db.h"
#include "issues/issues.h"

namespace brevanty::issues {

namespace {

// The whole tree is read with a few scans in storage order, only the columns the checks use,
// the texts copied once into the snapshot's store. The orders the review needs are made in
// memory, which spares the database a random look-up per row.
constexpr std::string_view count_people_sql = "SELECT count(*) FROM people";
constexpr std::string_view people_sql = "SELECT id,name,notes,sex,version FROM people ORDER BY rowid";
constexpr std::string_view names_sql = "SELECT person_id,value FROM names ORDER BY rowid";
constexpr std::string_view facts_sql =
    "SELECT person_id,id,kind,date_text,place,source_id IS NOT NULL FROM facts ORDER BY rowid";
constexpr std::string_view count_names_sql = "SELECT count(*) FROM names";
constexpr std::string_view count_facts_sql = "SELECT count(*) FROM facts";
constexpr std::string_view count_relationships_sql = "SELECT count(*) FROM relationships";
constexpr std::string_view relationships_sql = "SELECT id,from_id,to_id,kind FROM relationships ORDER BY rowid";

template <typename OnRow>
Status for_each_row(db::Connection& conn, std::string_view sql, OnRow&& on_row) {
    auto statement = BV_TRY(conn.prepare(sql));
    return statement.for_each_row(std::forward<OnRow>(on_row));
}

// Positions of the loaded people by id. Rows of people that are gone cannot exist with foreign
// keys on; they are passed over.
class Positions {
public:
    explicit Positions(const std::vector<PersonView>& people) : people_(people), index_(people) {}
    std::optional<uint32_t> find(std::string_view person_id) const {
        const PersonView* person = index_.find(person_id);
        if (!person) return std::nullopt;
        return static_cast<uint32_t>(person - people_.data());
    }

private:
    const std::vector<PersonView>& people_;
    PersonIndex index_;
};

Status load_people(db::Connection& conn, SnapshotBuilder& tree) {
    BV_TRY_STATUS(for_each_row(conn, people_sql, [&](const db::Statement& row) -> Status {
        PersonView person;
        person.id = tree.keep(BV_TRY(row.get<std::string_view>(0)));
        person.name = tree.keep(BV_TRY(row.get<std::string_view>(1)));
        person.notes = tree.keep(BV_TRY(row.get<std::string_view>(2)));
        person.sex = tree.keep(BV_TRY(row.get<std::string_view>(3)));
        person.version = BV_TRY(row.get<int64_t>(4));
        tree.add_person(person);
        return {};
    }));
    tree.sort_people_by_name();
    const Positions positions(tree.people());
    BV_TRY_STATUS(for_each_row(conn, names_sql, [&](const db::Statement& row) -> Status {
        if (const auto at = positions.find(BV_TRY(row.get<std::string_view>(0))))
            tree.add_variant(*at, tree.keep(BV_TRY(row.get<std::string_view>(1))));
        return {};
    }));
    return for_each_row(conn, facts_sql, [&](const db::Statement& row) -> Status {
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
    });
}

Status load_relationships(db::Connection& conn, SnapshotBuilder& tree) {
    return for_each_row(conn, relationships_sql, [&](const db::Statement& row) -> Status {
        LinkView link;
        link.id = tree.keep(BV_TRY(row.get<std::string_view>(0)));
        link.from_id = tree.keep(BV_TRY(row.get<std::string_view>(1)));
        link.to_id = tree.keep(BV_TRY(row.get<std::string_view>(2)));
        link.kind = tree.keep(BV_TRY(row.get<std::string_view>(3)));
        tree.add_link(link);
        return {};
    });
}

}  // namespace

Result<TreeSnapshot> load_tree_snapshot(db::Connection& conn) {
    SnapshotBuilder tree(BV_TRY(db::read_tree_revision(conn)));
    auto count = [&](std::string_view sql) -> Result<std::size_t> {
        return static_cast<std::size_t>(BV_TRY(conn.query_value<int64_t>(sql)));
    };
    tree.reserve(BV_TRY(count(count_people_sql)), BV_TRY(count(count_names_sql)), BV_TRY(count(count_facts_sql)),
                 BV_TRY(count(count_relationships_sql)));
    BV_TRY_STATUS(load_people(conn, tree));
    BV_TRY_STATUS(load_relationships(conn, tree));
    return std::move(tree).finish();
}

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
    auto read = BV_TRY(db::Transaction::begin(conn));
    return detect_issues(conn);
}

}  // namespace brevanty::issues
