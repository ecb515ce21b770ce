// Checks of the gazetteer that the builder made from the npm data, when it has been built.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "places/gazetteer.h"
#include "places/place_candidates.h"

using namespace brevanty;

namespace {

const std::filesystem::path real_file =
    std::filesystem::path(BREVANTY_SOURCE_DIR) / "backend/resources/gazetteer.sqlite";

class RealGazetteer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_regular_file(real_file)) GTEST_SKIP() << "no built gazetteer at " << real_file;
        ASSERT_EQ(sqlite3_open_v2(real_file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }

    // Every value of the first column of a query, as text.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            values.emplace_back(text ? text : "");
        }
        sqlite3_finalize(statement);
        return values;
    }

    std::set<std::string> ids_named(const std::string& normalized) {
        auto gazetteer = open_gazetteer_readonly(real_file);
        EXPECT_TRUE(gazetteer);
        auto places = query_places_by_normalized_name(*gazetteer, normalized);
        EXPECT_TRUE(places) << places.error().message;
        std::set<std::string> ids;
        for (const auto& place : *places) ids.insert(place.id);
        return ids;
    }

    sqlite3* db_ = nullptr;
};

}  // namespace

TEST_F(RealGazetteer, EveryRowIsWhole) {
    EXPECT_EQ(column("SELECT count(*) FROM places WHERE typeof(latitude)<>'real' OR typeof(longitude)<>'real' "
                     "OR latitude NOT BETWEEN -90 AND 90 OR longitude NOT BETWEEN -180 AND 180"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(column("SELECT DISTINCT level FROM places ORDER BY level"),
              (std::vector<std::string>{"country", "county", "locality", "region"}));
    // Every country a place lies in has its own row, and every parent exists.
    EXPECT_EQ(column("SELECT DISTINCT country_code FROM places p WHERE NOT EXISTS "
                     "(SELECT 1 FROM places c WHERE c.id='country:'||p.country_code AND c.level='country')"),
              std::vector<std::string>{});
    EXPECT_EQ(column("SELECT id FROM places WHERE parent_id IS NOT NULL AND parent_id NOT IN (SELECT id FROM places) "
                     "LIMIT 5"),
              std::vector<std::string>{});
    EXPECT_EQ(column("SELECT id FROM places WHERE id NOT IN (SELECT place_id FROM place_names) LIMIT 5"),
              std::vector<std::string>{});
    EXPECT_GT(std::stoi(column("SELECT count(*) FROM places WHERE level='locality'").front()), 100000);
}

// The builder links the program's own normalisation: every stored name is in its form. (A dot
// above that lower-casing itself adds, as in "i̇stanbul", would split on a second pass.)
TEST_F(RealGazetteer, EveryNameIsNormalised) {
    std::vector<std::string> wrong;
    for (const auto& name : column("SELECT normalized FROM place_names")) {
        if (name.find("\u0307") != std::string::npos) continue;
        if (normalize_place_text(name) != name && wrong.size() < 5) wrong.push_back(name);
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST_F(RealGazetteer, RegionCodesPostalCodesAndCountyShortNames) {
    EXPECT_EQ(
        column(
            "SELECT admin1_code FROM places WHERE level='region' AND country_code='GB' AND id LIKE 'admin1:%' ORDER BY 1"),
        (std::vector<std::string>{"ENG", "NIR", "SCT", "WLS"}));
    EXPECT_TRUE(ids_named("il").contains("admin1:US.IL"));
    EXPECT_TRUE(ids_named("tx").contains("admin1:US.TX"));
    EXPECT_TRUE(ids_named("sangamon").contains("admin2:US.IL.167"));
    EXPECT_TRUE(ids_named("orleans").contains("admin2:US.LA.071"));  // "Orleans Parish"
    EXPECT_TRUE(ids_named("bavaria").contains("admin1:DE.02"));
    EXPECT_TRUE(ids_named("bayern").contains("admin1:DE.02"));  // a region's name in another language
    EXPECT_TRUE(ids_named("deutschland").contains("country:DE"));
    EXPECT_TRUE(ids_named("usa").contains("country:US"));
    // No place of the United States but the country itself keeps "usa" (the data gives it to a
    // town in North Carolina), and no town of California keeps "ca".
    EXPECT_EQ(column("SELECT n.place_id FROM place_names n JOIN places p ON p.id=n.place_id "
                     "WHERE n.normalized='usa' AND p.country_code='US' AND p.level<>'country'"),
              std::vector<std::string>{});
    EXPECT_EQ(column("SELECT n.place_id FROM place_names n JOIN places p ON p.id=n.place_id "
                     "WHERE n.normalized='ca' AND p.country_code='US' AND p.admin1_code='CA' AND p.level<>'region'"),
              std::vector<std::string>{});
    EXPECT_TRUE(ids_named("москва").contains("geonames:524901"));  // Moscow by its alternate name
}

// The builder writes the names of the areas apart, in plain letters, for the reading of misspelt parts.
TEST_F(RealGazetteer, TheNamesOfAreasWithTheirLetters) {
    std::vector<std::string> wrong;
    for (const auto& row : column("SELECT normalized||'|'||letters FROM area_names")) {
        auto bar = row.find('|');
        if (spelling_letters(row.substr(0, bar)) != row.substr(bar + 1) && wrong.size() < 5) wrong.push_back(row);
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_EQ(column("SELECT DISTINCT level FROM area_names ORDER BY 1"),
              (std::vector<std::string>{"country", "county", "region"}));
    EXPECT_EQ(column("SELECT letters FROM area_names WHERE normalized='new zealand'"),
              std::vector<std::string>{"newzealand"});
    EXPECT_EQ(column("SELECT letters FROM area_names WHERE normalized='württemberg'"),
              std::vector<std::string>{"wurttemberg"});
}

TEST_F(RealGazetteer, CandidatesAndSearch) {
    auto paris = match_place_candidates(real_file, "Paris, France");
    ASSERT_TRUE(paris) << paris.error().message;
    ASSERT_EQ(paris->size(), 1u);
    EXPECT_EQ(paris->front().address.country_code, "FR");
    EXPECT_EQ(paris->front().address.country, "France");
    EXPECT_EQ(paris->front().confidence, "high");

    // The county narrows the many Springfields of the country to the one inside it.
    auto springfield = resolve_map_place(real_file, "Springfield, Sangamon County", std::nullopt);
    ASSERT_TRUE(springfield);
    ASSERT_TRUE(springfield->has_value());
    EXPECT_EQ((*springfield)->label, "Springfield, Sangamon County, Illinois, United States of America");
    auto country = resolve_map_place(real_file, "", "GB");
    ASSERT_TRUE(country);
    ASSERT_TRUE(country->has_value());
    EXPECT_EQ((*country)->id, "country:GB");

    for (const char* query : {"Springfield", "lond", "san", "mü", "Санкт"}) {
        auto indexed = search_gazetteer_places(real_file, query);
        auto scanned = detail::search_gazetteer_by_scan(real_file, query);
        ASSERT_TRUE(indexed && scanned) << query;
        EXPECT_EQ(indexed->size(), 12u) << query;
        EXPECT_EQ(*indexed, *scanned) << query;
    }
    // Places with a name equal to the query lead, whatever their display name.
    auto hits = search_gazetteer_places(real_file, "Springfield");
    ASSERT_TRUE(hits);
    auto exact = ids_named("springfield");
    ASSERT_GE(exact.size(), 12u);
    for (const auto& hit : *hits) {
        EXPECT_TRUE(exact.contains(hit.id)) << hit.id;
        EXPECT_EQ(hit.level, "locality");
    }
}
