// Reading people: the search, the tree core and the person detail.
#include "db/people.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <unordered_map>

#include "core/text.h"
#include "db/home_person.h"
#include "db/relationships.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

using detail::fact_columns;
using detail::read_fact_row;

// The fact kinds that the tree core shows as date-only facts, in this order.
constexpr std::string_view birth_kind = "birth";
constexpr std::string_view death_kind = "death";

// A person without variants and facts from the columns name, notes, living_status, sex,
// preferred_birth_fact_id and version from `first` on, and the id in the column before them
// (unless `first` is 0, when the id is the one asked for).
Status read_person_columns(const Statement& row, Person& person, int first) {
    if (first > 0) person.id = BV_TRY(row.get<std::string>(first - 1));
    person.name = BV_TRY(row.get<std::string>(first));
    person.notes = BV_TRY(row.get<std::string>(first + 1));
    person.living_status = BV_TRY(row.get<std::string>(first + 2));
    person.sex = BV_TRY(row.get<std::string>(first + 3));
    person.preferred_birth_fact_id = BV_TRY(row.get<std::optional<std::string>>(first + 4));
    person.version = BV_TRY(row.get<int64_t>(first + 5));
    return {};
}

// A person of a search result: the id, then the columns of read_person_columns.
Status read_found_person_row(const Statement& row, Person& person) {
    return read_person_columns(row, person, 1);
}

// Where each person of a list is, by id. The keys point into the list, which must not change.
std::unordered_map<std::string_view, std::size_t> positions_by_id(const std::vector<Person>& people) {
    std::unordered_map<std::string_view, std::size_t> positions;
    positions.reserve(people.size());
    for (std::size_t i = 0; i < people.size(); ++i) positions.emplace(people[i].id, i);
    return positions;
}

// Sorts people by name in byte order, as SQLite's default collation orders texts; people of one
// name keep the order they were read in. Sorting here rather than in the statement keeps a large
// tree from overflowing SQLite's small sort memory into temporary files.
void sort_by_name(std::vector<Person>& people) {
    std::ranges::stable_sort(people, {}, &Person::name);
}

constexpr std::string_view person_columns = "id,name,notes,living_status,sex,preferred_birth_fact_id,version";

// The rowids, ascending, of the people whose name or any name variant matches. The names are read
// from the name index, which holds only names and rowids: a quarter of the table's pages.
Result<std::vector<int64_t>> matching_rowids(Connection& conn, const std::string& pattern) {
    std::vector<int64_t> rowids;
    auto read_rowid = [](const Statement& row, int64_t& rowid) -> Status {
        rowid = BV_TRY(row.get<int64_t>(0));
        return {};
    };
    BV_TRY_STATUS(detail::append_rows(rowids, conn, "SELECT rowid FROM people WHERE name LIKE ?1 ESCAPE '\\'",
                                      read_rowid, pattern));
    BV_TRY_STATUS(detail::append_rows(rowids, conn,
                                      "SELECT rowid FROM people WHERE id IN (SELECT person_id FROM names WHERE value "
                                      "LIKE ?1 ESCAPE '\\')",
                                      read_rowid, pattern));
    std::ranges::sort(rowids);
    rowids.erase(std::ranges::unique(rowids).begin(), rowids.end());
    return rowids;
}

// The people of the rowids (ascending), in storage order: fetched one by one, or picked from
// the whole table read once, which costs less when they are a good part of the tree.
Result<std::vector<Person>> read_people_by_rowid(Connection& conn, const std::vector<int64_t>& rowids,
                                                 bool whole_table) {
    std::vector<Person> people;
    people.reserve(rowids.size());
    if (!whole_table) {
        auto stmt = BV_TRY(conn.prepare("SELECT " + std::string(person_columns) + " FROM people WHERE rowid=?1"));
        for (int64_t rowid : rowids) {
            stmt.reset();
            BV_TRY_STATUS(stmt.bind(1, rowid));
            if (!BV_TRY(stmt.step())) continue;
            BV_TRY_STATUS(read_found_person_row(stmt, people.emplace_back()));
        }
        return people;
    }
    auto stmt = BV_TRY(conn.prepare("SELECT rowid," + std::string(person_columns) + " FROM people"));
    auto wanted = rowids.begin();
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        int64_t rowid = BV_TRY(row.get<int64_t>(0));
        while (wanted != rowids.end() && *wanted < rowid) ++wanted;
        if (wanted == rowids.end() || *wanted != rowid) return {};
        return read_person_columns(row, people.emplace_back(), 2);
    }));
    return people;
}

// The people whose name or any name variant matches, ascending by name (people of one name in
// storage order), each once.
Result<std::vector<Person>> read_matching_people(Connection& conn, const std::string& pattern, bool matches_all) {
    std::vector<Person> people;
    if (matches_all) {
        BV_TRY_STATUS(detail::append_rows(people, conn, "SELECT " + std::string(person_columns) + " FROM people",
                                          read_found_person_row));
    } else {
        std::vector<int64_t> rowids = BV_TRY(matching_rowids(conn, pattern));
        bool whole_table = rowids.size() * 8 >= BV_TRY(detail::row_count_bound(conn, "people"));
        people = BV_TRY(read_people_by_rowid(conn, rowids, whole_table));
    }
    sort_by_name(people);
    return people;
}

// Runs a read of rows that belong to people: over the whole table, or only for the people of
// the list through the person_id index.
template <typename OnRow>
Status for_rows_of_people(Connection& conn, std::string_view select, const std::vector<Person>& people,
                          bool whole_table, OnRow&& on_row) {
    if (whole_table) {
        auto stmt = BV_TRY(conn.prepare(select));
        return stmt.for_each_row(on_row);
    }
    json::Writer ids;
    ids.begin_array();
    for (const auto& person : people) ids.string(person.id);
    ids.end_array();
    auto stmt = BV_TRY(conn.prepare(std::string(select) + " WHERE person_id IN (SELECT value FROM json_each(?1))"));
    BV_TRY_STATUS(stmt.bind(1, ids.text()));
    return stmt.for_each_row(on_row);
}

// Fills in the variants (ascending) and facts (by kind, then date text) of the people found.
// Each table is read once for the whole result, never once per person, and every row is placed
// through a map from person id. When the result holds a good part of the tree, the tables are
// read whole; otherwise only the rows of the people found are looked up.
Status add_variants_and_facts(Connection& conn, std::vector<Person>& people) {
    auto positions = positions_by_id(people);
    bool whole_table = people.size() * 4 >= BV_TRY(detail::row_count_bound(conn, "people"));

    BV_TRY_STATUS(for_rows_of_people(conn, "SELECT person_id,value FROM names", people, whole_table,
                                     [&](const Statement& row) -> Status {
                                         auto found = positions.find(BV_TRY(row.get<std::string_view>(0)));
                                         if (found != positions.end())
                                             people[found->second].variants.push_back(BV_TRY(row.get<std::string>(1)));
                                         return {};
                                     }));
    BV_TRY_STATUS(for_rows_of_people(conn, "SELECT " + std::string(fact_columns) + " FROM facts", people, whole_table,
                                     [&](const Statement& row) -> Status {
                                         auto found = positions.find(BV_TRY(row.get<std::string_view>(1)));
                                         if (found == positions.end()) return {};
                                         Fact& fact = people[found->second].facts.emplace_back();
                                         return read_fact_row(row, fact);
                                     }));
    for (Person& person : people) {
        std::ranges::sort(person.variants);
        std::ranges::stable_sort(person.facts, [](const Fact& a, const Fact& b) {
            return std::tie(a.kind, a.date_text) < std::tie(b.kind, b.date_text);
        });
    }
    return {};
}

// A date-only fact of the tree core's light form.
Fact date_only_fact(const std::string& person_id, std::string_view kind, std::string date_text) {
    return Fact{.id = "",
                .person_id = person_id,
                .kind = std::string(kind),
                .date_text = std::move(date_text),
                .place = "",
                .detail = "",
                .provenance = "",
                .source_id = std::nullopt};
}

// A person in the light form without its date-only facts.
Status read_light_person_row(const Statement& row, Person& person) {
    person.id = BV_TRY(row.get<std::string>(0));
    person.name = BV_TRY(row.get<std::string>(1));
    person.living_status = BV_TRY(row.get<std::string>(2));
    person.sex = BV_TRY(row.get<std::string>(3));
    person.preferred_birth_fact_id = BV_TRY(row.get<std::optional<std::string>>(4));
    person.version = BV_TRY(row.get<int64_t>(5));
    return {};
}

// Each person's lowest birth and death date texts in byte order. Facts with equal date texts
// need no tie rule: the text shown is the same whichever fact gives it.
struct FirstDates {
    std::optional<std::string> birth;
    std::optional<std::string> death;
};

void keep_lowest(std::optional<std::string>& lowest, std::string_view date_text) {
    if (!lowest || date_text < *lowest) lowest = std::string(date_text);
}

// One pass over the birth and death facts of the whole tree. Asking the index once per person
// costs a random page read each in a large tree, several times the cost of reading the table.
Status add_first_dates(Connection& conn, std::vector<Person>& people) {
    auto position = positions_by_id(people);
    std::vector<FirstDates> dates(people.size());

    auto stmt = BV_TRY(conn.prepare("SELECT person_id,kind,date_text FROM facts WHERE kind IN ('birth','death')"));
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        auto found = position.find(BV_TRY(row.get<std::string_view>(0)));
        if (found == position.end()) return {};
        FirstDates& first = dates[found->second];
        keep_lowest(BV_TRY(row.get<std::string_view>(1)) == birth_kind ? first.birth : first.death,
                    BV_TRY(row.get<std::string_view>(2)));
        return {};
    }));

    for (std::size_t i = 0; i < people.size(); ++i) {
        Person& person = people[i];
        person.facts.reserve(static_cast<std::size_t>(dates[i].birth.has_value()) + dates[i].death.has_value());
        if (dates[i].birth) person.facts.push_back(date_only_fact(person.id, birth_kind, std::move(*dates[i].birth)));
        if (dates[i].death) person.facts.push_back(date_only_fact(person.id, death_kind, std::move(*dates[i].death)));
    }
    return {};
}

Result<std::vector<Person>> read_light_people(Connection& conn) {
    // Read in storage order: walking the name index instead would fetch every row from a random page.
    auto people = BV_TRY(detail::read_table_rows<Person>(
        conn, "people", "SELECT id,name,living_status,sex,preferred_birth_fact_id,version FROM people",
        read_light_person_row));
    sort_by_name(people);
    BV_TRY_STATUS(add_first_dates(conn, people));
    return people;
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
    std::string pattern = people_search_pattern(text);
    std::vector<Person> people = BV_TRY(read_matching_people(conn, pattern, pattern == every_name_pattern));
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
        person.id = std::string(person_id);
        BV_TRY_STATUS(read_person_columns(stmt, person, 0));
    }
    person.variants = BV_TRY(detail::query_rows<std::string>(
        conn, "SELECT value FROM names WHERE person_id=?1 ORDER BY value",
        [](const Statement& row, std::string& value) -> Status {
            value = BV_TRY(row.get<std::string>(0));
            return {};
        },
        person_id));
    person.facts = BV_TRY(detail::query_rows<Fact>(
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
