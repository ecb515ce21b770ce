// The spelling index: the names a misspelt part may stand for, found by their first letters with letters
// left out.
// Takes: a gazetteer's places (their own names, levels and people), its area names (or, in a hand-made
// gazetteer, the names of its countries, regions and counties) and its abbreviations.
// Gives: three tables in the schema asked for ("main" from the builder, "temp" for a gazetteer without
// them):
//   area_spellings(letters, name, level)        each area name and abbreviation by its spelling letters
//   spelled_places(letters, place_id)           each town and county by the letters of its own name
//   spellings(id, kind, letters, far)           each spelling of a kind (0 areas, 1 places) once, and
//                                               whether a name of it may be misspelt by two letters
//   spelling_variants(variant, kind, spelling)  the first seven letters of each spelling with one letter
//                                               left out, and with two for a name that may be misspelt by
//                                               two; those letters themselves among them
// Keeps: two texts within n letters of each other meet with at most n letters left out of each (a letter
// set right: the same one left out of both; swapped: one of the two), and so do their first seven letters
// (the one with fewer left out loses as many more at their end): the variants of a part's first letters
// with as many left out find every spelling within reach, and few others. Added towns, which a text's
// town is never read as by its spelling, are left out.
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "places/gazetteer_internal.h"

namespace brevanty {

namespace {

std::string schema_sql(std::string_view schema) {
    return fmt::format(
        "DROP TABLE IF EXISTS {0}.area_spellings;"
        "DROP TABLE IF EXISTS {0}.spelled_places;"
        "DROP TABLE IF EXISTS {0}.spellings;"
        "DROP TABLE IF EXISTS {0}.spelling_variants;"
        "CREATE TABLE {0}.area_spellings(letters TEXT NOT NULL,name TEXT NOT NULL,level TEXT NOT NULL,"
        "PRIMARY KEY(letters,name,level)) WITHOUT ROWID;"
        "CREATE TABLE {0}.spelled_places(letters TEXT NOT NULL,place_id TEXT NOT NULL,"
        "PRIMARY KEY(letters,place_id)) WITHOUT ROWID;"
        "CREATE TABLE {0}.spellings(id INTEGER PRIMARY KEY,kind INTEGER NOT NULL,letters TEXT NOT NULL,"
        "far INTEGER NOT NULL);"
        "CREATE TABLE {0}.spelling_variants(variant TEXT NOT NULL,kind INTEGER NOT NULL,spelling INTEGER NOT NULL,"
        "PRIMARY KEY(variant,kind,spelling)) WITHOUT ROWID;",
        schema);
}

Result<bool> has_table(db::Connection& conn, std::string_view table) {
    return BV_TRY(conn.query_value<int64_t>("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?1",
                                            table)) > 0;
}

// The names of the areas and the forms records abbreviate places by, as the matching compares them.
Result<std::vector<AreaSpelling>> read_area_spellings(db::Connection& conn) {
    auto sql = BV_TRY(has_table(conn, "area_names"))
                   ? std::string("SELECT normalized,level,letters FROM area_names")
                   : std::string(
                         "SELECT DISTINCT n.normalized,p.level,NULL FROM place_names n JOIN places p ON "
                         "p.id=n.place_id WHERE p.level IN ('country','region','county')");
    if (BV_TRY(has_table(conn, "abbreviations")))
        sql +=
            " UNION ALL SELECT DISTINCT a.normalized,p.level,NULL FROM abbreviations a JOIN places p ON p.id=a.place_id";
    auto read = BV_TRY(conn.prepare(sql));
    std::vector<AreaSpelling> spellings;
    while (BV_TRY(read.step())) {
        auto name = BV_TRY(read.get<std::string>(0));
        auto letters = BV_TRY(read.get<std::optional<std::string>>(2));
        if (!letters) letters = spelling_letters(name);
        if (letters->empty()) continue;
        spellings.push_back({std::move(*letters), std::move(name), BV_TRY(read.get<std::string>(1))});
    }
    std::ranges::sort(spellings);
    auto [first, last] = std::ranges::unique(spellings);
    spellings.erase(first, last);
    return spellings;
}

struct SpelledPlace {
    std::string letters;
    std::string id;
    bool far = false;  // may be misspelt by two letters
};

// The towns and counties by the letters of their own names; added towns left out.
Result<std::vector<SpelledPlace>> read_place_spellings(db::Connection& conn) {
    bool people =
        BV_TRY(conn.query_value<int64_t>("SELECT count(*) FROM pragma_table_info('places') WHERE name='population'")) >
        0;
    auto read = BV_TRY(conn.prepare(
        fmt::format("SELECT id,level,name,{} FROM places WHERE level IN ('locality','county') AND id NOT LIKE '{}%'",
                    people ? "coalesce(population,0)" : "0", added_town_prefix)));
    std::vector<SpelledPlace> spelled;
    while (BV_TRY(read.step())) {
        auto name = normalize_place_text(BV_TRY(read.get<std::string>(2)));
        auto letters = spelling_letters(name);
        if (letters.empty()) continue;
        bool many = BV_TRY(read.get<std::string>(1)) != "locality" ||
                    BV_TRY(read.get<int64_t>(3)) >= people_of_a_town_far_spelled;
        spelled.push_back({std::move(letters), BV_TRY(read.get<std::string>(0)),
                           many && name_letter_count(name) >= long_name_letters});
    }
    return spelled;
}

// A spelling of one kind, and whether any name of it may be misspelt by two letters.
using Reach = std::map<std::string, bool>;

Status insert_variants(db::Connection& conn, std::string_view schema, const std::vector<Reach>& kinds) {
    struct Row {
        std::string variant;
        int64_t kind;
        int64_t spelling;
    };
    std::vector<Row> rows;
    auto insert_spelling = BV_TRY(conn.prepare(fmt::format("INSERT INTO {}.spellings VALUES(?1,?2,?3,?4)", schema)));
    int64_t id = 0;
    for (std::size_t kind = 0; kind < kinds.size(); ++kind)
        for (const auto& [letters, far] : kinds[kind]) {
            BV_TRY(insert_spelling.run_with(++id, static_cast<int64_t>(kind), letters, int64_t{far ? 1 : 0}));
            for (auto& variant : spelling_keys(letters, far ? 2 : 1))
                rows.push_back({std::move(variant), static_cast<int64_t>(kind), id});
        }
    // In key order, which packs the table's pages full.
    std::ranges::sort(rows, {}, [](const Row& row) { return std::tie(row.variant, row.kind, row.spelling); });
    auto insert = BV_TRY(conn.prepare(fmt::format("INSERT INTO {}.spelling_variants VALUES(?1,?2,?3)", schema)));
    for (const auto& row : rows) BV_TRY(insert.run_with(row.variant, row.kind, row.spelling));
    return {};
}

}  // namespace

std::vector<std::string> letters_left_out(std::string_view letters, std::size_t most) {
    std::vector<std::string> variants{std::string(letters)};
    std::size_t from = 0;
    for (std::size_t step = 0; step < most; ++step) {
        auto to = variants.size();
        for (auto i = from; i < to; ++i)
            for (std::size_t at = 0; at < variants[i].size(); ++at) {
                // of a run of one letter, leaving out any gives the same: the first does
                if (at > 0 && variants[i][at] == variants[i][at - 1]) continue;
                variants.push_back(variants[i].substr(0, at) + variants[i].substr(at + 1));
            }
        from = to;
    }
    std::ranges::sort(variants);
    auto [first, last] = std::ranges::unique(variants);
    variants.erase(first, last);
    return variants;
}

std::vector<std::string> spelling_keys(std::string_view letters, std::size_t most) {
    return letters_left_out(letters.substr(0, spelling_key_letters), most);
}

Status write_spelling_index(db::Connection& conn, std::string_view schema) {
    BV_TRY_STATUS(conn.execute_batch(schema_sql(schema)));
    std::vector<Reach> kinds(2);
    auto insert_area = BV_TRY(conn.prepare(fmt::format("INSERT INTO {}.area_spellings VALUES(?1,?2,?3)", schema)));
    for (const auto& spelling : BV_TRY(read_area_spellings(conn))) {
        BV_TRY(insert_area.run_with(spelling.letters, spelling.name, spelling.level));
        auto& far = kinds[0][spelling.letters];
        far = far || name_letter_count(spelling.name) >= long_name_letters;
    }
    auto places = BV_TRY(read_place_spellings(conn));
    std::ranges::sort(places, {}, [](const SpelledPlace& place) { return std::tie(place.letters, place.id); });
    auto insert_place = BV_TRY(conn.prepare(fmt::format("INSERT INTO {}.spelled_places VALUES(?1,?2)", schema)));
    for (const auto& place : places) {
        BV_TRY(insert_place.run_with(place.letters, place.id));
        auto& far = kinds[1][place.letters];
        far = far || place.far;
    }
    return insert_variants(conn, schema, kinds);
}

Status write_gazetteer_spelling_index(const std::filesystem::path& gazetteer) {
    auto conn = BV_TRY(db::open_sqlite_plain(gazetteer, db::PlainAccess::ReadWriteExisting, 5000));
    auto transaction = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    BV_TRY_STATUS(write_spelling_index(conn, "main"));
    return transaction.commit();
}

}  // namespace brevanty
