// Reading people: the search, the tree core and the person detail.
#include "db/people.h"

#include <unordered_map>

#include "core/text.h"
#include "db/home_person.h"
#include "db/relationships.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

// The fact kinds that the tree core shows as date-only facts, in this order.
constexpr std::string_view birth_kind = "birth";
constexpr std::string_view death_kind = "death";

constexpr std::string_view fact_columns = "id,person_id,kind,date_text,place,detail,provenance,source_id";

// A fact from the eight columns of fact_columns.
Result<Fact> read_fact_row(const Statement& row) {
    Fact fact;
    fact.id = BV_TRY(row.get<std::string>(0));
    fact.person_id = BV_TRY(row.get<std::string>(1));
    fact.kind = BV_TRY(row.get<std::string>(2));
    fact.date_text = BV_TRY(row.get<std::string>(3));
    fact.place = BV_TRY(row.get<std::string>(4));
    fact.detail = BV_TRY(row.get<std::string>(5));
    fact.provenance = BV_TRY(row.get<std::string>(6));
    fact.source_id = BV_TRY(row.get<std::optional<std::string>>(7));
    return fact;
}

// A person without variants and facts from the columns name, notes, living_status, sex,
// preferred_birth_fact_id and version, starting at column `first`.
Result<Person> read_person_columns(const Statement& row, std::string id, int first) {
    Person person;
    person.id = std::move(id);
    person.name = BV_TRY(row.get<std::string>(first));
    person.notes = BV_TRY(row.get<std::string>(first + 1));
    person.living_status = BV_TRY(row.get<std::string>(first + 2));
    person.sex = BV_TRY(row.get<std::string>(first + 3));
    person.preferred_birth_fact_id = BV_TRY(row.get<std::optional<std::string>>(first + 4));
    person.version = BV_TRY(row.get<int64_t>(first + 5));
    return person;
}

Result<std::vector<Person>> read_matching_people(Connection& conn, const std::string& pattern) {
    return detail::query_rows(
        conn,
        "SELECT DISTINCT p.id,p.name,p.notes,p.living_status,p.sex,p.preferred_birth_fact_id,p.version FROM people p "
        "LEFT JOIN names n ON n.person_id=p.id WHERE p.name LIKE ?1 ESCAPE '\\' OR n.value LIKE ?1 ESCAPE '\\' "
        "ORDER BY p.name",
        [](const Statement& row) -> Result<Person> {
            std::string id = BV_TRY(row.get<std::string>(0));
            return read_person_columns(row, std::move(id), 1);
        },
        pattern);
}

// Fills in the variants and facts of the people found, reading each table once for the whole
// result and placing every row through a map from person id.
Status add_variants_and_facts(Connection& conn, std::vector<Person>& people) {
    std::unordered_map<std::string_view, Person*> by_id;
    by_id.reserve(people.size());
    for (Person& person : people) by_id.emplace(person.id, &person);

    auto names = BV_TRY(conn.prepare("SELECT person_id,value FROM names ORDER BY value"));
    BV_TRY_STATUS(names.for_each_row([&](const Statement& row) -> Status {
        auto found = by_id.find(BV_TRY(row.get<std::string>(0)));
        if (found != by_id.end()) found->second->variants.push_back(BV_TRY(row.get<std::string>(1)));
        return {};
    }));

    auto facts = BV_TRY(conn.prepare(std::string("SELECT ") + std::string(fact_columns) +
                                     " FROM facts ORDER BY person_id,kind,date_text"));
    return facts.for_each_row([&](const Statement& row) -> Status {
        Fact fact = BV_TRY(read_fact_row(row));
        auto found = by_id.find(fact.person_id);
        if (found != by_id.end()) found->second->facts.push_back(std::move(fact));
        return {};
    });
}

// A date-only fact of the tree core's light form.
Fact date_only_fact(const std::string& person_id, std::string_view kind, std::string date_text) {
    return Fact{.id = "", .person_id = person_id, .kind = std::string(kind), .date_text = std::move(date_text),
                .place = "", .detail = "", .provenance = "", .source_id = std::nullopt};
}

// A person in the light form from a row of the tree core statement.
Result<Person> read_light_person_row(const Statement& row) {
    Person person;
    person.id = BV_TRY(row.get<std::string>(0));
    person.name = BV_TRY(row.get<std::string>(1));
    person.living_status = BV_TRY(row.get<std::string>(2));
    person.sex = BV_TRY(row.get<std::string>(3));
    person.preferred_birth_fact_id = BV_TRY(row.get<std::optional<std::string>>(4));
    person.version = BV_TRY(row.get<int64_t>(5));
    auto birth = BV_TRY(row.get<std::optional<std::string>>(6));
    auto death = BV_TRY(row.get<std::optional<std::string>>(7));
    if (birth) person.facts.push_back(date_only_fact(person.id, birth_kind, std::move(*birth)));
    if (death) person.facts.push_back(date_only_fact(person.id, death_kind, std::move(*death)));
    return person;
}

Result<std::vector<Person>> read_light_people(Connection& conn) {
    return detail::query_rows(
        conn,
        "SELECT p.id,p.name,p.living_status,p.sex,p.preferred_birth_fact_id,p.version,"
        "(SELECT date_text FROM facts WHERE person_id=p.id AND kind='birth' ORDER BY date_text,id LIMIT 1),"
        "(SELECT date_text FROM facts WHERE person_id=p.id AND kind='death' ORDER BY date_text,id LIMIT 1) "
        "FROM people p ORDER BY p.name",
        read_light_person_row);
}

}  // namespace

std::string people_search_pattern(std::optional<std::string_view> text) {
    std::string pattern = "%";
    for (char c : trim_view(text.value_or(""))) {
        if (c == '\\' || c == '%' || c == '_') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

Result<std::vector<Person>> search_people(const std::filesystem::path& data_dir, std::string_view tree_id,
                                          std::optional<std::string_view> text) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    std::vector<Person> people = BV_TRY(read_matching_people(conn, people_search_pattern(text)));
    if (!people.empty()) BV_TRY_STATUS(add_variants_and_facts(conn, people));
    return people;
}

Result<TreeCore> read_tree_core(const std::filesystem::path& data_dir, std::string_view tree_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    TreeCore core;
    core.people = BV_TRY(read_light_people(conn));
    core.relationships = BV_TRY(list_tree_relationships(conn));
    core.home_person_id = BV_TRY(read_home_person(conn));
    return core;
}

std::string write_tree_core_json(const TreeCore& core) {
    return json::to_json(core);
}

Result<Person> read_person_detail(Connection& conn, std::string_view person_id) {
    Person person;
    {
        auto stmt = BV_TRY(conn.prepare(
            "SELECT name,notes,living_status,sex,preferred_birth_fact_id,version FROM people WHERE id=?1"));
        BV_TRY_STATUS(stmt.bind(1, person_id));
        if (!BV_TRY(stmt.step())) return fail(std::string(no_rows_message));
        person = BV_TRY(read_person_columns(stmt, std::string(person_id), 0));
    }
    person.variants = BV_TRY(detail::query_rows(
        conn, "SELECT value FROM names WHERE person_id=?1 ORDER BY value",
        [](const Statement& row) { return row.get<std::string>(0); }, person_id));
    person.facts = BV_TRY(detail::query_rows(
        conn, "SELECT " + std::string(fact_columns) + " FROM facts WHERE person_id=?1 ORDER BY kind,date_text",
        read_fact_row, person_id));
    return person;
}

Result<std::optional<std::string>> read_person_name(Connection& conn, std::string_view person_id) {
    return conn.query_optional_value<std::string>("SELECT name FROM people WHERE id=?1", person_id);
}

Result<Person> read_person_in_tree(const std::filesystem::path& data_dir, std::string_view tree_id,
                                   std::string_view person_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    return read_person_detail(conn, person_id);
}

}  // namespace brevanty::db
