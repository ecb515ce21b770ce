#include "db/change_log.h"
#include "db/tree_db.h"
#include "issues/issues.h"

namespace brevanty::issues {

namespace {

// The whole tree is read with a few ordered scans rather than per-person queries.
constexpr std::string_view people_sql =
    "SELECT id,name,notes,living_status,sex,version,preferred_birth_fact_id FROM people ORDER BY name";
constexpr std::string_view names_sql = "SELECT person_id,value FROM names ORDER BY person_id,value,rowid";
constexpr std::string_view facts_sql =
    "SELECT id,person_id,kind,date_text,place,detail,provenance,source_id FROM facts "
    "ORDER BY person_id,kind,date_text,rowid";
constexpr std::string_view relationships_sql =
    "SELECT id,from_id,to_id,kind,provenance,source_id FROM relationships ORDER BY rowid";

template <typename OnRow>
Status for_each_row(db::Connection& conn, std::string_view sql, OnRow&& on_row) {
    auto statement = BV_TRY(conn.prepare(sql));
    return statement.for_each_row(std::forward<OnRow>(on_row));
}

Result<std::vector<Person>> load_people(db::Connection& conn) {
    std::vector<Person> people;
    BV_TRY_STATUS(for_each_row(conn, people_sql, [&](const db::Statement& row) -> Status {
        Person person;
        person.id = BV_TRY(row.get<std::string>(0));
        person.name = BV_TRY(row.get<std::string>(1));
        person.notes = BV_TRY(row.get<std::string>(2));
        person.living_status = BV_TRY(row.get<std::string>(3));
        person.sex = BV_TRY(row.get<std::string>(4));
        person.version = BV_TRY(row.get<int64_t>(5));
        person.preferred_birth_fact_id = BV_TRY(row.get<std::optional<std::string>>(6));
        people.push_back(std::move(person));
        return {};
    }));
    std::unordered_map<std::string_view, Person*> by_id;
    by_id.reserve(people.size());
    for (auto& person : people) by_id.emplace(person.id, &person);
    // Rows of people that are gone cannot exist with foreign keys on; they are passed over.
    auto owner = [&](const std::string& person_id) -> Person* {
        auto found = by_id.find(person_id);
        return found == by_id.end() ? nullptr : found->second;
    };
    BV_TRY_STATUS(for_each_row(conn, names_sql, [&](const db::Statement& row) -> Status {
        const auto person_id = BV_TRY(row.get<std::string>(0));
        if (Person* person = owner(person_id)) person->variants.push_back(BV_TRY(row.get<std::string>(1)));
        return {};
    }));
    BV_TRY_STATUS(for_each_row(conn, facts_sql, [&](const db::Statement& row) -> Status {
        Fact fact;
        fact.id = BV_TRY(row.get<std::string>(0));
        fact.person_id = BV_TRY(row.get<std::string>(1));
        fact.kind = BV_TRY(row.get<std::string>(2));
        fact.date_text = BV_TRY(row.get<std::string>(3));
        fact.place = BV_TRY(row.get<std::string>(4));
        fact.detail = BV_TRY(row.get<std::string>(5));
        fact.provenance = BV_TRY(row.get<std::string>(6));
        fact.source_id = BV_TRY(row.get<std::optional<std::string>>(7));
        if (Person* person = owner(fact.person_id)) person->facts.push_back(std::move(fact));
        return {};
    }));
    return people;
}

Result<std::vector<Relationship>> load_relationships(db::Connection& conn) {
    std::vector<Relationship> relationships;
    BV_TRY_STATUS(for_each_row(conn, relationships_sql, [&](const db::Statement& row) -> Status {
        Relationship relationship;
        relationship.id = BV_TRY(row.get<std::string>(0));
        relationship.from_id = BV_TRY(row.get<std::string>(1));
        relationship.to_id = BV_TRY(row.get<std::string>(2));
        relationship.kind = BV_TRY(row.get<std::string>(3));
        relationship.provenance = BV_TRY(row.get<std::string>(4));
        relationship.source_id = BV_TRY(row.get<std::optional<std::string>>(5));
        relationships.push_back(std::move(relationship));
        return {};
    }));
    return relationships;
}

}  // namespace

Result<TreeSnapshot> load_tree_snapshot(db::Connection& conn) {
    TreeSnapshot tree;
    tree.revision = BV_TRY(db::read_tree_revision(conn));
    tree.people = BV_TRY(load_people(conn));
    tree.relationships = BV_TRY(load_relationships(conn));
    return tree;
}

Result<std::vector<Issue>> detect_issues(const std::filesystem::path& data_dir, std::string_view tree_id) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // One read transaction: the revision, the records and the stored decisions are one moment's.
    auto read = BV_TRY(db::Transaction::begin(conn));
    const TreeSnapshot tree = BV_TRY(load_tree_snapshot(conn));
    std::vector<Issue> found = find_issues(tree);
    StoredReviewState state(conn);
    std::vector<Issue> list;
    list.reserve(found.size());
    for (auto& issue : found) BV_TRY_STATUS(push_issue_with_review_state(list, state, std::move(issue)));
    sort_issues_for_list(list);
    return list;
}

}  // namespace brevanty::issues
