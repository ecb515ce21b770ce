/*
 * Builds a new gazetteer SQLite file from the assembled places, area memberships and short forms.
 * write_gazetteer works on a ".partial" file beside the target. First write_tables creates the
 * schema and fills every table inside one immediate transaction. Then the search and spelling
 * indexes are built on that file, and only when all of this succeeds is the file renamed over the
 * target. Any failure removes the partial file instead. Inside write_tables the places are sorted
 * by id first, and the parent index is created only after the rows.
 */
#include "write.h"

#include <fmt/format.h>

#include <algorithm>

#include "db/sqlite.h"
#include "places/gazetteer.h"

namespace gazetteer_builder {

namespace db = brevanty::db;
using brevanty::Status;

namespace {

// Journaling and syncing are off because the file is written once under a temporary name and
// removed on failure. Each name table is keyed by (normalized, place_id), so one name can point at
// many places but a pair can be stored only once. WITHOUT ROWID keeps the rows stored in that key
// order.
constexpr std::string_view schema =
    "PRAGMA journal_mode=OFF;"
    "PRAGMA synchronous=OFF;"
    "CREATE TABLE places(id TEXT PRIMARY KEY NOT NULL,level TEXT NOT NULL,name TEXT NOT NULL,"
    "country_code TEXT NOT NULL,admin1_code TEXT,longitude REAL NOT NULL,latitude REAL NOT NULL,parent_id TEXT,"
    "feature_code TEXT,population INTEGER) WITHOUT ROWID;"
    "CREATE TABLE place_names(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;"
    "CREATE TABLE own_region_names(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;"
    "CREATE TABLE left_out_names(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;"
    "CREATE TABLE plain_names(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;"
    "CREATE TABLE period_names(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;"
    "CREATE TABLE qualifier_names(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;"
    "CREATE TABLE abbreviations(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;"
    "CREATE TABLE division_codes(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;"
    "CREATE TABLE area_names(normalized TEXT NOT NULL,level TEXT NOT NULL,letters TEXT NOT NULL,"
    "PRIMARY KEY(normalized,level)) WITHOUT ROWID;"
    "CREATE TABLE shown_names(place_id TEXT PRIMARY KEY NOT NULL,shown TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE area_members(area_id TEXT NOT NULL,member_id TEXT NOT NULL,member_country TEXT NOT NULL,"
    "fallback INTEGER NOT NULL,PRIMARY KEY(area_id,member_id)) WITHOUT ROWID;";

// Written after the rows: the towns of a county are read by their parent.
constexpr std::string_view indexes = "CREATE INDEX places_by_parent ON places(parent_id);";

// The rows arrive sorted by id from write_tables, so inserts follow the primary key. The one
// prepared statement is reset before each bind so it can be reused. The first failing bind or run
// ends the loop through the BV_TRY macros.
Status insert_places(db::Connection& conn, const std::vector<BuiltPlace>& places) {
    auto insert = BV_TRY(conn.prepare("INSERT INTO places VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"));
    for (const auto& place : places) {
        insert.reset();
        BV_TRY_STATUS(insert.bind_all(place.id, place.level, place.name, place.country_code, place.admin1_code,
                                      place.longitude, place.latitude, place.parent_id, place.feature_code,
                                      place.population));
        BV_TRY(insert.run());
    }
    return {};
}

// Names are written in key order, which packs the table's pages full.
brevanty::Result<std::size_t> insert_names(db::Connection& conn, const std::vector<BuiltPlace>& places,
                                           std::vector<std::string> BuiltPlace::*list, std::string_view table) {
    // The views point into `places`, which outlives this function. Pairs are (name, place id), so
    // sorting puts them in the table's key order. unique drops a place that lists one name twice,
    // which the primary key would otherwise reject. For example, A with {"bergen", "bergen"} and B
    // with {"bergen"} gives 2 rows and returns 2.
    std::vector<std::pair<std::string_view, std::string_view>> rows;
    for (const auto& place : places)
        for (const auto& name : place.*list) rows.emplace_back(name, place.id);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The table name is formatted into the SQL text; the only callers are in this file and pass
    // fixed names.
    auto insert = BV_TRY(conn.prepare(fmt::format("INSERT INTO {} VALUES(?1,?2)", table)));
    for (const auto& [name, id] : rows) {
        insert.reset();
        BV_TRY_STATUS(insert.bind_all(name, id));
        BV_TRY(insert.run());
    }
    return rows.size();
}

// Rows are written as given, with no sorting or dedup, so the caller must not pass the same (form,
// place_id) pair twice.
Status insert_short_forms(db::Connection& conn, const std::vector<AbbreviationRow>& rows, std::string_view table) {
    auto insert = BV_TRY(conn.prepare(fmt::format("INSERT INTO {} VALUES(?1,?2)", table)));
    for (const auto& row : rows) {
        insert.reset();
        BV_TRY_STATUS(insert.bind_all(row.form, row.place_id));
        BV_TRY(insert.run());
    }
    return {};
}

// The names of the countries, regions and counties in plain letters, each with the level of the places it
// names and its letters as a misspelt part is compared with them: read whole by the matching, so written
// apart from the million names.
Status insert_area_names(db::Connection& conn, const std::vector<BuiltPlace>& places) {
    // The key is (normalized, level) with no place id. So "georgia" as a country and as a region
    // gives two rows, but the same name for two regions collapses into one.
    std::vector<std::pair<std::string_view, std::string_view>> rows;
    for (const auto& place : places) {
        if (place.level != "country" && place.level != "region" && place.level != "county") continue;
        for (const auto& name : place.names) rows.emplace_back(name, place.level);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    auto insert = BV_TRY(conn.prepare("INSERT INTO area_names VALUES(?1,?2,?3)"));
    for (const auto& [name, level] : rows) {
        // A name whose spelling letters come out empty gets no row, so area_names can hold fewer
        // rows than the distinct pairs.
        auto letters = brevanty::spelling_letters(name);
        if (letters.empty()) continue;
        insert.reset();
        BV_TRY_STATUS(insert.bind_all(name, level, letters));
        BV_TRY(insert.run());
    }
    return {};
}

// The names labels show for the places shown by another name than their own.
Status insert_shown_names(db::Connection& conn, const std::vector<BuiltPlace>& places) {
    auto insert = BV_TRY(conn.prepare("INSERT INTO shown_names VALUES(?1,?2)"));
    for (const auto& place : places) {
        // Only places with a shown name get a row; the table is keyed by place id, so each place
        // has at most one.
        if (!place.shown_name) continue;
        insert.reset();
        BV_TRY_STATUS(insert.bind_all(place.id, *place.shown_name));
        BV_TRY(insert.run());
    }
    return {};
}

Status insert_members(db::Connection& conn, const std::vector<AreaMember>& members) {
    auto insert = BV_TRY(conn.prepare("INSERT INTO area_members VALUES(?1,?2,?3,?4)"));
    for (const auto& member : members) {
        insert.reset();
        // The bool is cast so SQLite stores it as the integer 0 or 1.
        BV_TRY_STATUS(insert.bind_all(member.area_id, member.member_id, member.member_country,
                                      static_cast<int64_t>(member.fallback)));
        BV_TRY(insert.run());
    }
    return {};
}

brevanty::Result<WriteCounts> write_tables(std::vector<BuiltPlace> places, const std::vector<AreaMember>& members,
                                           const ShortForms& short_forms, const std::filesystem::path& file) {
    // Sorting here fixes the order for every later insert, including the key order of the places
    // table.
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    auto conn = BV_TRY(db::open_sqlite_plain(file, db::PlainAccess::ReadWriteCreate, 5000));
    // The schema runs before the transaction. CREATE TABLE fails on a file that already has these
    // tables, which is why write_gazetteer first removes any old partial file.
    BV_TRY_STATUS(conn.execute_batch(schema));
    // The commit is reached only after every insert and the index succeed; an early return skips
    // it.
    auto transaction = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    BV_TRY_STATUS(insert_places(conn, places));
    // The returned name count covers place_names only; the counts from the other name tables are
    // discarded.
    WriteCounts counts{.places = places.size(),
                       .names = BV_TRY(insert_names(conn, places, &BuiltPlace::names, "place_names"))};
    BV_TRY(insert_names(conn, places, &BuiltPlace::region_names, "own_region_names"));
    BV_TRY(insert_names(conn, places, &BuiltPlace::elsewhere_names, "left_out_names"));
    BV_TRY(insert_names(conn, places, &BuiltPlace::plain_names, "plain_names"));
    BV_TRY(insert_names(conn, places, &BuiltPlace::period_names, "period_names"));
    BV_TRY(insert_names(conn, places, &BuiltPlace::qualifier_names, "qualifier_names"));
    BV_TRY_STATUS(insert_short_forms(conn, short_forms.abbreviations, "abbreviations"));
    BV_TRY_STATUS(insert_short_forms(conn, short_forms.division_codes, "division_codes"));
    BV_TRY_STATUS(insert_area_names(conn, places));
    BV_TRY_STATUS(insert_shown_names(conn, places));
    BV_TRY_STATUS(insert_members(conn, members));
    BV_TRY_STATUS(conn.execute_batch(indexes));
    BV_TRY_STATUS(transaction.commit());
    return counts;
}

}  // namespace

brevanty::Result<WriteCounts> write_gazetteer(std::vector<BuiltPlace> places, const std::vector<AreaMember>& members,
                                              const ShortForms& short_forms, const std::filesystem::path& file) {
    // "gazetteer.db" becomes "gazetteer.db.partial" in the same directory, so the final rename
    // stays on one filesystem.
    auto partial = file;
    partial += ".partial";
    std::error_code ignored;
    // This clears a leftover from an earlier cut-short run. The error is ignored because a missing
    // file is the usual case.
    std::filesystem::remove(partial, ignored);
    // The lambda lets any BV_TRY failure return from the lambda only, so the cleanup below still
    // runs.
    auto written = [&]() -> brevanty::Result<WriteCounts> {
        auto counts = BV_TRY(write_tables(std::move(places), members, short_forms, partial));
        // The search and spelling indexes are built on the partial file after its tables are
        // committed, and before it is renamed.
        BV_TRY_STATUS(brevanty::write_gazetteer_search_index(partial));
        BV_TRY_STATUS(brevanty::write_gazetteer_spelling_index(partial));
        std::error_code error;
        // rename replaces an existing target file, so readers see either the old file or the whole
        // new one.
        std::filesystem::rename(partial, file, error);
        if (error) return brevanty::fail("cannot put " + file.string() + " in place: " + error.message());
        return counts;
    }();
    // On any failure, including a failed rename, the partial file is removed.
    if (!written) std::filesystem::remove(partial, ignored);
    return written;
}

}  // namespace gazetteer_builder
