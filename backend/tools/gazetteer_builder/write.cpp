#include "write.h"

#include <algorithm>

#include "places/gazetteer.h"
#include "places/sqlite_access.h"

namespace gazetteer_builder {

namespace sqlite = brevanty::sqlite;
using brevanty::Status;

namespace {

const char* const schema =
    "PRAGMA journal_mode=OFF;"
    "PRAGMA synchronous=OFF;"
    "CREATE TABLE places(id TEXT PRIMARY KEY NOT NULL,level TEXT NOT NULL,name TEXT NOT NULL,"
    "country_code TEXT NOT NULL,admin1_code TEXT,longitude REAL NOT NULL,latitude REAL NOT NULL,parent_id TEXT,"
    "feature_code TEXT,population INTEGER) WITHOUT ROWID;"
    "CREATE TABLE place_names(normalized TEXT NOT NULL,place_id TEXT NOT NULL,"
    "PRIMARY KEY(normalized,place_id)) WITHOUT ROWID;";

void bind_optional(sqlite::Statement& statement, int index, const std::optional<std::string>& text) {
    if (text) statement.bind_text(index, *text);
    else statement.bind_null(index);
}

Status insert_places(sqlite3* db, const std::vector<BuiltPlace>& places) {
    auto insert = BV_TRY(sqlite::Statement::prepare(db, "INSERT INTO places VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)"));
    for (const auto& place : places) {
        insert.reset();
        insert.bind_text(1, place.id);
        insert.bind_text(2, place.level);
        insert.bind_text(3, place.name);
        insert.bind_text(4, place.country_code);
        bind_optional(insert, 5, place.admin1_code);
        insert.bind_double(6, place.longitude);
        insert.bind_double(7, place.latitude);
        bind_optional(insert, 8, place.parent_id);
        bind_optional(insert, 9, place.feature_code);
        if (place.population) insert.bind_int64(10, *place.population);
        else insert.bind_null(10);
        BV_TRY_STATUS(insert.run());
    }
    return {};
}

// Names are written in key order, which packs the table's pages full.
brevanty::Result<std::size_t> insert_names(sqlite3* db, const std::vector<BuiltPlace>& places) {
    std::vector<std::pair<std::string_view, std::string_view>> rows;
    for (const auto& place : places)
        for (const auto& name : place.names) rows.emplace_back(name, place.id);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    auto insert = BV_TRY(sqlite::Statement::prepare(db, "INSERT INTO place_names VALUES(?1,?2)"));
    for (const auto& [name, id] : rows) {
        insert.reset();
        insert.bind_text(1, name);
        insert.bind_text(2, id);
        BV_TRY_STATUS(insert.run());
    }
    return rows.size();
}

brevanty::Result<WriteCounts> write_tables(std::vector<BuiltPlace> places, const std::filesystem::path& file) {
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    auto db = BV_TRY(sqlite::open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    BV_TRY_STATUS(sqlite::execute(db.get(), schema));
    auto transaction = BV_TRY(sqlite::Transaction::begin(db.get()));
    BV_TRY_STATUS(insert_places(db.get(), places));
    WriteCounts counts{.places = places.size(), .names = BV_TRY(insert_names(db.get(), places))};
    BV_TRY_STATUS(transaction.commit());
    return counts;
}

}  // namespace

brevanty::Result<WriteCounts> write_gazetteer(std::vector<BuiltPlace> places, const std::filesystem::path& file) {
    auto partial = file;
    partial += ".partial";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    auto written = [&]() -> brevanty::Result<WriteCounts> {
        auto counts = BV_TRY(write_tables(std::move(places), partial));
        BV_TRY_STATUS(brevanty::write_gazetteer_search_index(partial));
        std::error_code error;
        std::filesystem::rename(partial, file, error);
        if (error) return brevanty::fail("cannot put " + file.string() + " in place: " + error.message());
        return counts;
    }();
    if (!written) std::filesystem::remove(partial, ignored);
    return written;
}

}  // namespace gazetteer_builder
