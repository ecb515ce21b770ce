#include "places/test_gazetteer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>

namespace brevanty::testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("brevanty-places-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

void bind_optional(sqlite3_stmt* statement, int index, const std::optional<std::string>& value) {
    if (value) sqlite3_bind_text(statement, index, value->c_str(), -1, SQLITE_TRANSIENT);
    else sqlite3_bind_null(statement, index);
}

}  // namespace

TestGazetteer::TestGazetteer(const std::vector<TestPlace>& places) : file_(folder_.path() / "gazetteer.sqlite") {
    write(places);
}

void TestGazetteer::write(const std::vector<TestPlace>& places) const {
    auto any = [&](auto has) { return std::ranges::any_of(places, has); };
    bool populations = any([](const TestPlace& p) { return p.population.has_value(); });
    bool members = any([](const TestPlace& p) { return !p.holds.empty() || !p.holds_then.empty(); });
    execute(std::string("CREATE TABLE places(id TEXT PRIMARY KEY,level TEXT,name TEXT,country_code TEXT,"
                        "admin1_code TEXT,longitude REAL,latitude REAL,parent_id TEXT") +
            (populations ? ",population INTEGER);" : ");") +
            "CREATE TABLE place_names(place_id TEXT,normalized TEXT);");
    if (members)
        execute("CREATE TABLE area_members(area_id TEXT,member_id TEXT,member_country TEXT,fallback INTEGER);");
    // The builder's tables that pair a normalised text with a place.
    const std::pair<std::vector<std::string> TestPlace::*, const char*> named_in[]{
        {&TestPlace::region_names, "own_region_names"}, {&TestPlace::left_out_names, "left_out_names"},
        {&TestPlace::plain_names, "plain_names"},       {&TestPlace::abbreviations, "abbreviations"},
        {&TestPlace::period_names, "period_names"},     {&TestPlace::qualifier_names, "qualifier_names"}};
    for (auto [list, table] : named_in)
        if (any([&](const TestPlace& p) { return !(p.*list).empty(); }))
            execute(std::string("CREATE TABLE ") + table + "(normalized TEXT,place_id TEXT);");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* place = nullptr;
    sqlite3_stmt* name = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO places(id,level,name,country_code,admin1_code,longitude,latitude,parent_id) "
                       "VALUES(?1,?2,?3,?4,?5,?6,?7,?8)",
                       -1, &place, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO place_names VALUES(?1,?2)", -1, &name, nullptr);
    for (const auto& p : places) {
        sqlite3_bind_text(place, 1, p.id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 2, p.level.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 3, p.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 4, p.country_code.c_str(), -1, SQLITE_TRANSIENT);
        bind_optional(place, 5, p.admin1_code);
        sqlite3_bind_double(place, 6, p.longitude);
        sqlite3_bind_double(place, 7, p.latitude);
        bind_optional(place, 8, p.parent_id);
        EXPECT_EQ(sqlite3_step(place), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(place);
        for (const auto& n : p.names) {
            sqlite3_bind_text(name, 1, p.id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(name, 2, n.c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(name), SQLITE_DONE) << sqlite3_errmsg(db);
            sqlite3_reset(name);
        }
    }
    sqlite3_finalize(place);
    sqlite3_finalize(name);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (const auto& p : places) {
        auto quoted = [](const std::string& text) { return "'" + text + "'"; };
        if (p.population)
            execute("UPDATE places SET population=" + std::to_string(*p.population) + " WHERE id=" + quoted(p.id));
        auto country_of = [&](const std::string& id) {
            auto found = std::ranges::find(places, id, &TestPlace::id);
            return found == places.end() ? std::string() : found->country_code;
        };
        for (auto [list, fallback] : {std::pair{&p.holds, 0}, {&p.holds_then, 1}})
            for (const auto& member : *list)
                execute("INSERT INTO area_members VALUES(" + quoted(p.id) + "," + quoted(member) + "," +
                        quoted(country_of(member)) + "," + std::to_string(fallback) + ")");
        for (auto [list, table] : named_in)
            for (const auto& name : p.*list)
                execute(std::string("INSERT INTO ") + table + " VALUES(" + quoted(name) + "," + quoted(p.id) + ")");
    }
}

void TestGazetteer::execute(const std::string& sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

}  // namespace brevanty::testing
