// The writer of the small gazetteers, without GoogleTest: the unit tests and the fuzz targets both
// link it.
#include <algorithm>
#include <array>
#include <utility>

#include "db/sqlite.h"
#include "places/test_gazetteer.h"

namespace brevanty::testing {

namespace {

// The builder's tables that pair a normalised text with a place.
using NamedIn = std::pair<std::vector<std::string> TestPlace::*, std::string_view>;
// Each entry pairs a TestPlace list member with the table its texts go into; create_tables and
// insert_place both walk this array, so a new list needs only a new entry here. These tables take
// (normalized, place_id), the reverse of place_names.
constexpr std::array<NamedIn, 7> named_in{{{&TestPlace::region_names, "own_region_names"},
                                           {&TestPlace::left_out_names, "left_out_names"},
                                           {&TestPlace::plain_names, "plain_names"},
                                           {&TestPlace::abbreviations, "abbreviations"},
                                           {&TestPlace::division_codes, "division_codes"},
                                           {&TestPlace::period_names, "period_names"},
                                           {&TestPlace::qualifier_names, "qualifier_names"}}};

// Always creates places and place_names, but adds each optional column or table only when at least
// one place uses it. Example: if only one place sets population, the column exists and every other
// row holds NULL there; if none does, the places table has no population column at all.
Status create_tables(db::Connection& conn, const std::vector<TestPlace>& places) {
    auto any = [&](auto has) { return std::ranges::any_of(places, has); };
    bool populations = any([](const TestPlace& p) { return p.population.has_value(); });
    bool feature_codes = any([](const TestPlace& p) { return p.feature_code.has_value(); });
    bool members = any([](const TestPlace& p) { return !p.holds.empty() || !p.holds_then.empty(); });
    // The closing parenthesis moves with feature_code, so the optional columns are appended in a
    // fixed order: population first, then feature_code.
    BV_TRY_STATUS(conn.execute_batch(std::string("CREATE TABLE places(id TEXT PRIMARY KEY,level TEXT,name TEXT,"
                                                 "country_code TEXT,admin1_code TEXT,longitude REAL,latitude REAL,"
                                                 "parent_id TEXT") +
                                     (populations ? ",population INTEGER" : "") +
                                     (feature_codes ? ",feature_code TEXT);" : ");") +
                                     "CREATE TABLE place_names(place_id TEXT,normalized TEXT);"));
    if (members)
        BV_TRY_STATUS(conn.execute_batch(
            "CREATE TABLE area_members(area_id TEXT,member_id TEXT,member_country TEXT,fallback INTEGER);"));
    for (auto [list, table] : named_in)
        if (any([&](const TestPlace& p) { return !(p.*list).empty(); }))
            BV_TRY_STATUS(
                conn.execute_batch("CREATE TABLE " + std::string(table) + "(normalized TEXT,place_id TEXT);"));
    return {};
}

// Inserts the base row, then fills population and feature_code with UPDATEs only when p has them;
// create_tables made those columns because p itself was among the places it checked.
Status insert_place(db::Connection& conn, const TestPlace& p, const std::vector<TestPlace>& places) {
    BV_TRY(
        conn.execute("INSERT INTO places(id,level,name,country_code,admin1_code,longitude,latitude,parent_id) "
                     "VALUES(?1,?2,?3,?4,?5,?6,?7,?8)",
                     p.id, p.level, p.name, p.country_code, p.admin1_code, p.longitude, p.latitude, p.parent_id));
    for (const auto& name : p.names) BV_TRY(conn.execute("INSERT INTO place_names VALUES(?1,?2)", p.id, name));
    if (p.population) BV_TRY(conn.execute("UPDATE places SET population=?1 WHERE id=?2", *p.population, p.id));
    if (p.feature_code) BV_TRY(conn.execute("UPDATE places SET feature_code=?1 WHERE id=?2", *p.feature_code, p.id));
    // Looks a member up among the given places; an id not in the list gets an empty country string
    // rather than an error.
    auto country_of = [&](const std::string& id) {
        auto found = std::ranges::find(places, id, &TestPlace::id);
        return found == places.end() ? std::string() : found->country_code;
    };
    // Rows from holds get fallback 0 and rows from holds_then get fallback 1, both in
    // area_members.
    for (auto [list, fallback] : {std::pair{&p.holds, 0}, {&p.holds_then, 1}})
        for (const auto& member : *list)
            BV_TRY(conn.execute("INSERT INTO area_members VALUES(?1,?2,?3,?4)", p.id, member, country_of(member),
                                fallback));
    for (auto [list, table] : named_in)
        for (const auto& name : p.*list)
            BV_TRY(conn.execute("INSERT INTO " + std::string(table) + " VALUES(?1,?2)", name, p.id));
    return {};
}

}  // namespace

// Tables are created first, outside the transaction; the rows then go in through one immediate
// transaction, and any failing insert returns before commit is reached.
Status write_test_gazetteer(const std::filesystem::path& file, const std::vector<TestPlace>& places) {
    // ReadWriteCreate makes the file when it is absent.
    auto conn = BV_TRY(db::open_sqlite_plain(file, db::PlainAccess::ReadWriteCreate, 5000));
    BV_TRY_STATUS(create_tables(conn, places));
    auto transaction = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    for (const auto& place : places) BV_TRY_STATUS(insert_place(conn, place, places));
    return transaction.commit();
}

Status execute_gazetteer_sql(const std::filesystem::path& file, const std::string& sql) {
    // ReadWriteExisting needs the file to exist already, so this runs after write_test_gazetteer;
    // the SQL may hold several statements.
    auto conn = BV_TRY(db::open_sqlite_plain(file, db::PlainAccess::ReadWriteExisting, 5000));
    return conn.execute_batch(sql);
}

}  // namespace brevanty::testing
