// The tables of places the data lacks: each row placed in its place of today and held by the areas of
// their time it names, with an id that stays from build to build; a row the data cannot place fails the
// build with its table and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "assemble.h"
#include "canadian_places.h"
#include "places/gazetteer.h"
#include "sources.h"

using namespace gazetteer_builder;
using namespace gazetteer_builder::testing;

namespace {

AddedPlace row(std::string kind, std::string name, AreaRef in, double latitude, double longitude,
               std::vector<std::string> held_by = {}) {
    bool area = is_added_area_kind(kind);
    int64_t town_id =
        std::ranges::all_of(in.code, [](char c) { return c >= '0' && c <= '9'; }) ? std::stoll(in.code) : 0;
    return AddedPlace{.kind = std::move(kind),
                      .area = area,
                      .name = std::move(name),
                      .in = std::move(in),
                      .town_id = town_id,
                      .held_by = std::move(held_by),
                      .latitude = latitude,
                      .longitude = longitude,
                      .table = "added-places-test.tsv"};
}

// Ontario with Chatham-Kent, whose towns are Chatham and Wallaceburg, and Quebec with Montreal; the
// historic table's Kent County holds Chatham-Kent. The rows: Raleigh Township in Chatham-Kent, held by
// Kent County; Buxton, a settlement held by the township; Lachine, a district of Montreal with a name of
// its time; Cobalt, a town of Ontario.
Sources canada() {
    Sources sources;
    sources.countries = {{.code = "CA", .english = {"Canada"}, .all = {"Canada"}}};
    sources.admin1 = {{"CA.08", "Ontario"}, {"CA.10", "Quebec"}};
    sources.admin2 = {{"CA.08.3536", "Chatham-Kent"}};
    sources.localities = {canadian_town(1, "Chatham", 42.40, -82.19, "08", "3536"),
                          canadian_town(2, "Wallaceburg", 42.59, -82.39, "08", "3536"),
                          canadian_town(3, "Toronto", 43.70, -79.42, "08", ""),
                          canadian_town(4, "Sudbury", 46.49, -80.99, "08", ""),
                          canadian_town(5, "Montreal", 45.51, -73.59, "10", "")};
    sources.historic_areas = {HistoricArea{.kind = HistoricArea::Kind::County,
                                           .name = "Kent County",
                                           .in = "CA.08",
                                           .holds = {AreaRef{"CA.08.3536", "Chatham-Kent"}},
                                           .seat = "Chatham",
                                           .line = 1}};
    auto lachine = row("suburb", "Lachine", {"5", "Montreal"}, 45.44, -73.68);
    lachine.period_names = {"Lachine Rapids"};
    sources.added_places = {
        row("township", "Raleigh Township", {"CA.08.3536", "Chatham-Kent"}, 42.32, -82.18, {"Kent County"}),
        row("settlement", "Buxton", {"CA.08.3536", "Chatham-Kent"}, 42.31, -82.22, {"Raleigh Township"}),
        std::move(lachine), row("town", "Cobalt", {"CA.08", "Ontario"}, 47.40, -79.69)};
    for (std::size_t i = 0; i < 4; ++i) sources.added_places[i].line = std::vector<std::size_t>{1, 2, 4, 5}[i];
    return sources;
}

const std::string raleigh = "town:CA:township:42.32:-82.18:Raleigh Township";
const std::string buxton = "town:CA:settlement:42.31:-82.22:Buxton";
const std::string lachine = "town:CA:suburb:45.44:-73.68:Lachine";
const std::string cobalt = "town:CA:town:47.40:-79.69:Cobalt";

}  // namespace

// Each row lies in the place of today it names, as a town or an area by its kind, with no counted
// people and an id of the added towns' kind, so that it answers a text only where no counted town does;
// it is held by the areas it names and by what holds those.
TEST(AddedPlaces, PlacedInTheirPlacesOfToday) {
    auto assembly = assemble_places(canada());
    ASSERT_TRUE(assembly) << assembly.error().message;
    struct Case {
        std::string id;
        std::string level;
        std::string parent;
        std::vector<std::string> holders;
    };
    for (const auto& c : std::vector<Case>{
             {raleigh, "county", "admin2:CA.08.3536", {"historic:CA.08.kent-county"}},
             {buxton, "locality", "admin2:CA.08.3536", {"historic:CA.08.kent-county", raleigh}},
             {lachine, "locality", "geonames:5", {}},
             {cobalt, "locality", "admin1:CA.08", {}},
         }) {
        const auto* place = find_place(*assembly, c.id);
        ASSERT_NE(place, nullptr) << c.id;
        EXPECT_EQ(place->level, c.level) << c.id;
        EXPECT_EQ(place->parent_id, c.parent) << c.id;
        EXPECT_EQ(place->country_code, "CA") << c.id;
        EXPECT_EQ(place->population.value_or(0), 0) << c.id;
        EXPECT_TRUE(brevanty::is_added_town(place->id)) << c.id;
        EXPECT_EQ(holders_of(*assembly, c.id), c.holders) << c.id;
    }
    const auto* district = find_place(*assembly, lachine);
    ASSERT_NE(district, nullptr);
    EXPECT_EQ(district->admin1_code, "10");
    EXPECT_EQ(district->names, (std::vector<std::string>{"lachine", "lachine rapids"}));
    EXPECT_EQ(district->period_names, (std::vector<std::string>{"lachine rapids"}));
    EXPECT_EQ(std::pair(district->latitude, district->longitude), std::pair(45.44, -73.68));
    EXPECT_EQ(assembly->table_towns, 3u);
    EXPECT_EQ(assembly->table_areas, 1u);
}

// A place that no region of its country holds lies in the country itself (the parishes of Jersey).
TEST(AddedPlaces, PlacedInTheirCountryWhereNoRegionHoldsThem) {
    auto sources = canada();
    sources.added_places[3].in = {"CA", "Canada"};
    auto assembly = assemble_places(std::move(sources));
    ASSERT_TRUE(assembly) << assembly.error().message;
    const auto* place = find_place(*assembly, cobalt);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->parent_id, "country:CA");
    EXPECT_EQ(place->admin1_code, std::nullopt);
}

// A registration district, hundred or island holds, besides the rows that name it, the towns of the
// data and of the tables within its reach that lie in its historic county's places of today; a
// township holds only its rows. A town's name that is the district's names the district, not the
// town ("Thanet" for St Peters).
TEST(AddedPlaces, AreasOfTheirTimeHoldThePlacesInTheirReach) {
    auto sources = canada();
    sources.localities[0].alternate_names = {"Harwich", "Chatham Ville"};
    // Dover lies near, but in no county Kent County held.
    sources.localities.push_back(canadian_town(6, "Dover", 42.36, -82.24, "08", ""));
    sources.added_places.push_back(
        row("district", "Harwich", {"CA.08.3536", "Chatham-Kent"}, 42.37, -82.17, {"Kent County"}));
    auto assembly = assemble_places(std::move(sources));
    ASSERT_TRUE(assembly) << assembly.error().message;
    const std::string harwich = "town:CA:district:42.37:-82.17:Harwich";
    EXPECT_EQ(holders_of(*assembly, "geonames:1"), (std::vector<std::string>{harwich}));
    EXPECT_EQ(holders_of(*assembly, buxton),
              (std::vector<std::string>{"historic:CA.08.kent-county", harwich, raleigh}));
    for (const auto& outside : {"geonames:2", "geonames:6", raleigh.c_str()})
        EXPECT_EQ(std::ranges::count(holders_of(*assembly, outside), harwich), 0) << outside;
    EXPECT_EQ(holders_of(*assembly, harwich), (std::vector<std::string>{"historic:CA.08.kent-county"}));
    const auto* chatham = find_place(*assembly, "geonames:1");
    ASSERT_NE(chatham, nullptr);
    EXPECT_EQ(chatham->names, (std::vector<std::string>{"chatham", "chatham ville"}));
    EXPECT_EQ(chatham->elsewhere_names, (std::vector<std::string>{"harwich"}));
}

// A goldfield reaches farther than a district from its warden's town: 11 km off Chatham it holds Chatham,
// where a district does not, and neither holds Wallaceburg, 25 km off.
TEST(AddedPlaces, AGoldfieldHoldsTheTownsAroundItsWardensTown) {
    struct Case {
        std::string kind;
        bool holds_chatham;
    };
    for (const auto& c : {Case{"goldfield", true}, Case{"district", false}}) {
        auto sources = canada();
        sources.added_places.push_back(row(c.kind, "Kent Diggings", {"CA.08.3536", "Chatham-Kent"}, 42.50, -82.19));
        auto assembly = assemble_places(std::move(sources));
        ASSERT_TRUE(assembly) << assembly.error().message;
        const auto area = "town:CA:" + c.kind + ":42.50:-82.19:Kent Diggings";
        EXPECT_EQ(std::ranges::count(holders_of(*assembly, "geonames:1"), area), c.holds_chatham ? 1 : 0) << c.kind;
        EXPECT_EQ(std::ranges::count(holders_of(*assembly, "geonames:2"), area), 0) << c.kind;
    }
}

// The id is made of the row's kind, country, point and name, never of its line or place in the table.
TEST(AddedPlaces, IdsStayFromBuildToBuild) {
    auto ids = [](Sources sources) {
        auto assembly = assemble_places(std::move(sources));
        EXPECT_TRUE(assembly) << assembly.error().message;
        std::vector<std::string> all;
        if (!assembly) return all;
        for (const auto& place : assembly->places)
            if (brevanty::is_added_town(place.id)) all.push_back(place.id);
        std::ranges::sort(all);
        return all;
    };
    auto moved = canada();
    std::ranges::reverse(moved.added_places);
    for (auto& place : moved.added_places) place.line += 40;
    auto first = ids(canada());
    EXPECT_EQ(first, (std::vector<std::string>{buxton, lachine, cobalt, raleigh}));
    EXPECT_EQ(ids(std::move(moved)), first);
    // The same point to the hundredth, written with one figure or two, is the same place.
    auto written = canada();
    written.added_places[3].latitude = 47.4;
    EXPECT_EQ(ids(std::move(written)), first);
}

// A row the data cannot place fails the build, naming its table and line.
TEST(AddedPlaces, RowsTheDataCannotPlaceFail) {
    struct Case {
        std::string what;
        void (*change)(AddedPlace&);
        std::string error;
    };
    for (const auto& c : std::vector<Case>{
             {"a code of no place",
              [](AddedPlace& r) {
                  r.in = {"CA.08.9999", "Chatham-Kent"};
              },
              "added-places-test.tsv line 5: CA.08.9999 is no place of the data"},
             {"a code of another name",
              [](AddedPlace& r) {
                  r.in = {"CA.10", "Ontario"};
              },
              "added-places-test.tsv line 5: CA.10 is Quebec, not Ontario"},
             {"a country of no data",
              [](AddedPlace& r) {
                  r.in = {"XX", "Nowhere"};
              },
              "added-places-test.tsv line 5: XX is no country of the data"},
             {"a country of another name",
              [](AddedPlace& r) {
                  r.in = {"CA", "Ontario"};
              },
              "added-places-test.tsv line 5: CA is no country named Ontario"},
             {"a town of no id",
              [](AddedPlace& r) {
                  r.in = {"77", "Montreal"};
                  r.town_id = 77;
              },
              "added-places-test.tsv line 5: 77 is no place of the data"},
             {"a point far from its region", [](AddedPlace& r) { r.longitude = 79.69; },
              "added-places-test.tsv line 5: its point lies"},
             {"a district far from its town",
              [](AddedPlace& r) {
                  r.in = {"5", "Montreal"};
                  r.town_id = 5;
              },
              "added-places-test.tsv line 5: its point lies"},
             {"an area that is no row", [](AddedPlace& r) { r.held_by = {"Timiskaming District"}; },
              "added-places-test.tsv line 5: Timiskaming District is no row of the historic table or area row"},
             {"a town the data has",
              [](AddedPlace& r) {
                  r.name = "Sudbury";
                  r.latitude = 46.50, r.longitude = -80.97;
              },
              "added-places-test.tsv line 5: the data has a town Sudbury there"},
             {"another name of a town the data has",
              [](AddedPlace& r) {
                  r.names = {"Greater Sudbury", "Sudbury"};
                  r.latitude = 46.50, r.longitude = -80.97;
              },
              "added-places-test.tsv line 5: the data has a town Sudbury there"},
         }) {
        auto sources = canada();
        c.change(sources.added_places[3]);
        auto assembly = assemble_places(std::move(sources));
        ASSERT_FALSE(assembly) << c.what;
        EXPECT_TRUE(assembly.error().message.starts_with(c.error)) << c.what << ": " << assembly.error().message;
    }
}

// A row held by a county of its time lies in that county's province: a parish of Quebec given a county
// of Ontario fails with its line, as does a district of a Quebec city given it; a township of Ontario on
// the lake shore beyond the county's last town is held.
TEST(AddedPlaces, RowsLieInTheProvinceOfTheirCounty) {
    struct Case {
        std::string what;
        AreaRef in;
        double latitude, longitude;
        std::string error;  // empty: the row holds
    };
    for (const auto& c : std::vector<Case>{
             {"a parish of Quebec",
              {"CA.10", "Quebec"},
              45.44,
              -73.68,
              "added-places-test.tsv line 5: it lies outside Ontario, the province of Kent County"},
             {"a district of Montreal",
              {"5", "Montreal"},
              45.44,
              -73.68,
              "added-places-test.tsv line 5: it lies outside Ontario, the province of Kent County"},
             {"a township on the shore", {"CA.08.3536", "Chatham-Kent"}, 42.25, -82.18, ""},
         }) {
        auto sources = canada();
        auto& cobalt_row = sources.added_places[3];
        cobalt_row.in = c.in;
        cobalt_row.town_id = c.in.code == "5" ? 5 : 0;
        cobalt_row.latitude = c.latitude, cobalt_row.longitude = c.longitude;
        cobalt_row.held_by = {"Kent County"};
        auto assembly = assemble_places(std::move(sources));
        ASSERT_EQ(!assembly, !c.error.empty()) << c.what;
        if (!assembly) {
            EXPECT_EQ(assembly.error().message, c.error) << c.what;
        }
    }
}

// Natural Earth draws an island of a region far off its coast apart from it (Lord Howe Island, 600 km
// off New South Wales, which it names among its names): the island's names are no names of the region,
// while a feature named otherwise among the region's towns still gives its names; a row on the island
// lies within the region's reach, which the same row does not without the island's feature.
TEST(AddedPlaces, AnIslandFarOffItsRegionIsAPlaceOfItsOwn) {
    auto town = [](int64_t id, std::string name, double latitude, double longitude) {
        auto record = canadian_town(id, std::move(name), latitude, longitude, "02", "");
        record.country_code = "AU";
        return record;
    };
    auto feature = [](double latitude, double longitude, std::string name) {
        return RegionFeature{.admin1_code = "AU.02",
                             .country_code = "AU",
                             .latitude = latitude,
                             .longitude = longitude,
                             .names = {name, "New South Wales"},
                             .own = name};
    };
    Sources sources;
    sources.countries = {{.code = "AU", .english = {"Australia"}, .all = {"Australia"}}};
    sources.admin1 = {{"AU.02", "New South Wales"}};
    sources.localities = {town(1, "Sydney", -33.87, 151.21), town(2, "Dubbo", -32.25, 148.60),
                          town(3, "Broken Hill", -31.95, 141.45), town(4, "Bourke", -30.09, 145.94)};
    sources.region_features = {feature(-32.50, 147.00, "New South Wales"), feature(-32.00, 147.50, "Central West"),
                               feature(-31.59, 159.08, "Lord Howe Island")};
    sources.added_places = {row("island", "Lord Howe Island", {"AU.02", "New South Wales"}, -31.55, 159.08)};
    auto assembly = assemble_places(sources);
    ASSERT_TRUE(assembly) << assembly.error().message;
    const auto* region = find_place(*assembly, "admin1:AU.02");
    ASSERT_NE(region, nullptr);
    EXPECT_NE(std::ranges::find(region->names, "central west"), region->names.end());
    EXPECT_EQ(std::ranges::find(region->names, "lord howe island"), region->names.end());
    const auto* island = find_place(*assembly, "town:AU:island:-31.55:159.08:Lord Howe Island");
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(island->parent_id, "admin1:AU.02");

    sources.region_features.pop_back();
    auto without = assemble_places(std::move(sources));
    ASSERT_FALSE(without);
    EXPECT_TRUE(without.error().message.starts_with("added-places-test.tsv line 0: its point lies"))
        << without.error().message;
}

namespace {

// A table written to a file of its own.
class AddedPlacesTable : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    Result<std::vector<AddedPlace>> read(const std::string& rows) {
        std::filesystem::create_directories(folder_);
        auto file = folder_ / "added-places-test.tsv";
        std::ofstream(file) << "# kind\tname\tnames\tnames of their time\tin\theld by\tpoint\n" << rows;
        return read_added_places(file);
    }

    std::filesystem::path folder() const { return folder_; }

private:
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() /
        ("added-places-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

}  // namespace

TEST_F(AddedPlacesTable, ReadsItsColumns) {
    auto rows = read(
        "outport\tBrigus\t-\t-\tCA.05 Newfoundland and Labrador\t-\t47.53 -53.21\n"
        "suburb\tLachine\tLa Chine\tLachine Rapids|Lachine Mills\t6077243 Montreal\t-\t45.44 -73.68\n"
        "township\tRaleigh Township\tRaleigh\t-\tCA.08.3536 Chatham-Kent\tKent County|Upper Canada\t42.3 -82\n");
    ASSERT_TRUE(rows) << rows.error().message;
    ASSERT_EQ(rows->size(), 3u);
    const auto& brigus = (*rows)[0];
    EXPECT_FALSE(brigus.area);
    EXPECT_EQ(brigus.in.code, "CA.05");
    EXPECT_EQ(brigus.in.name, "Newfoundland and Labrador");
    EXPECT_EQ(brigus.town_id, 0);
    EXPECT_EQ(brigus.line, 2u);
    EXPECT_EQ(brigus.table, "added-places-test.tsv");
    const auto& district = (*rows)[1];
    EXPECT_EQ(district.town_id, 6077243);
    EXPECT_EQ(district.in.name, "Montreal");
    EXPECT_EQ(district.names, (std::vector<std::string>{"La Chine"}));
    EXPECT_EQ(district.period_names, (std::vector<std::string>{"Lachine Rapids", "Lachine Mills"}));
    const auto& township = (*rows)[2];
    EXPECT_TRUE(township.area);
    EXPECT_EQ(township.held_by, (std::vector<std::string>{"Kent County", "Upper Canada"}));
    EXPECT_EQ(std::pair(township.latitude, township.longitude), std::pair(42.3, -82.0));
}

TEST_F(AddedPlacesTable, BadRowsFailWithTheirLine) {
    for (const auto& [line, error] : std::map<std::string, std::string>{
             {"castle\tBrigus\t-\t-\tCA.05 Newfoundland\t-\t47.53 -53.21", "unknown kind castle"},
             {"town\t-\t-\t-\tCA.05 Newfoundland\t-\t47.53 -53.21", "no name"},
             {"town\tBrigus\t-\t-\tNewfoundland\t-\t47.53 -53.21", "the place of today it lies in"},
             {"town\tBrigus\t-\t-\tCA.05\t-\t47.53 -53.21", "the place of today it lies in"},
             {"town\tBrigus\t-\t-\tCA.05 Newfoundland\t-\t47.531 -53.21", "the point is"},
             {"town\tBrigus\t-\t-\tCA.05 Newfoundland\t-\t47.53", "the point is"},
             {"town\tBrigus\t-\t-\tCA.05 Newfoundland\t-\t-53.21 247.53", "the point is"},
             {"town\tBrigus\t-\t-\tCA.05 Newfoundland\t-\tnorth west", "the point is"},
             {"town\tBrigus\t-\t-\tCA.05 Newfoundland\t47.53 -53.21", "expected 7 columns"},
         }) {
        auto rows = read(line + "\n");
        ASSERT_FALSE(rows) << line;
        EXPECT_TRUE(rows.error().message.starts_with("added-places-test.tsv line 2: " + error))
            << line << ": " << rows.error().message;
    }
}

// Every table of added places beside the data is read, in the order of the files' names, and listed
// among the builder's inputs.
TEST_F(AddedPlacesTable, EveryTableBesideTheData) {
    read("");
    auto modules = folder() / "node_modules";
    std::filesystem::create_directories(modules);
    std::ofstream canada_table(folder() / "added-places-canada.tsv");
    std::ofstream left_by_a_merge(folder() / "added-places.tsv.orig");
    auto files = SourceFiles::under(modules);
    EXPECT_EQ(files.added_places, (std::vector<std::filesystem::path>{folder() / "added-places-canada.tsv",
                                                                      folder() / "added-places-test.tsv"}));
    auto all = files.all();
    EXPECT_EQ(std::vector(all.end() - 2, all.end()), files.added_places);
}

namespace {

// Aurskog-Høland with Aursmoen, the village by Aurskog's church, which the data calls by the names of
// the municipality of its time too; the row: Aurskog, merged into Aurskog-Høland.
Sources aurskog(std::string kind, std::string name, std::vector<std::string> names) {
    Sources sources;
    sources.countries = {{.code = "NO", .english = {"Norway"}, .all = {"Norway"}}};
    sources.admin1 = {{"NO.30", "Viken"}};
    sources.admin2 = {{"NO.30.3026", "Aurskog-Høland"}};
    sources.localities = {LocalityRecord{.geoname_id = 3162385,
                                         .name = "Aursmoen",
                                         .ascii_name = "Aursmoen",
                                         .alternate_names = {"Aurskog", "Urskog"},
                                         .latitude = 59.92763,
                                         .longitude = 11.44275,
                                         .feature_code = "PPL",
                                         .country_code = "NO",
                                         .admin1 = "30",
                                         .admin2 = "3026",
                                         .population = 2173}};
    auto parish = row(std::move(kind), std::move(name), {"NO.30.3026", "Aurskog-Høland"}, 59.93, 11.45);
    parish.names = std::move(names);
    parish.line = 7;
    sources.added_places = {std::move(parish)};
    return sources;
}

}  // namespace

// A municipality of its time takes its names from the village at its middle that the data calls by
// them only as other names, so that they answer the municipality; the village keeps its own name. A
// town row, or a name that is the village's own, still fails.
TEST(AddedPlaces, AMunicipalityOfItsTimeTakesItsNamesFromTheVillageAtItsMiddle) {
    auto assembly = assemble_places(aurskog("parish", "Aurskog", {"Urskog"}));
    ASSERT_TRUE(assembly) << assembly.error().message;
    std::map<std::string, std::vector<std::string>> names;
    for (const auto& place : assembly->places)
        if (place.level == "locality") names[place.id] = place.names;
    EXPECT_EQ(names, (std::map<std::string, std::vector<std::string>>{
                         {"geonames:3162385", {"aursmoen"}},
                         {"town:NO:parish:59.93:11.45:Aurskog", {"aurskog", "urskog"}},
                     }));
    struct Case {
        const char* what;
        Sources sources;
        std::string error;
    };
    for (const auto& [what, sources, error] : std::vector<Case>{
             {"a town row", aurskog("town", "Aurskog", {}), "the data has a town Aurskog there"},
             {"the village's own name", aurskog("parish", "Aurskog", {"Aursmoen"}),
              "the data has a town Aursmoen there"},
         }) {
        auto failed = assemble_places(sources);
        ASSERT_FALSE(failed) << what;
        EXPECT_EQ(failed.error().message, "added-places-test.tsv line 7: " + error + ": give it other names instead")
            << what;
    }
}

namespace {

// Smolensk Oblast with Smolensk and Rudnya, and Belarus's Mogilev Region with Mogilev; the historic
// table's Mogilev governorate widens the Belarusian region and held the oblast's west too. The row:
// Lyubavichi, a village of the oblast by the border, held by the governorate.
Sources mogilev_governorate() {
    Sources sources;
    sources.countries = {{.code = "RU", .english = {"Russia"}, .all = {"Russia"}},
                         {.code = "BY", .english = {"Belarus"}, .all = {"Belarus"}}};
    sources.admin1 = {{"RU.69", "Smolensk Oblast"}, {"BY.06", "Mogilev"}};
    sources.localities = {town_of_data(1, "Smolensk", 54.78, 32.04, "RU", "69"),
                          town_of_data(2, "Rudnya", 54.95, 31.09, "RU", "69"),
                          town_of_data(3, "Mogilev", 53.91, 30.34, "BY", "06")};
    sources.historic_areas = {HistoricArea{.kind = HistoricArea::Kind::Land,
                                           .division = "governorate",
                                           .name = "Mogilev",
                                           .is = AreaRef{"BY.06", "Mogilev"},
                                           .holds = {AreaRef{"RU.69", "Smolensk Oblast"}},
                                           .line = 1}};
    auto village = row("village", "Lyubavichi", {"RU.69", "Smolensk Oblast"}, 54.87, 31.03, {"Mogilev"});
    village.names = {"Lubavitch", "Любавичи"};
    village.line = 25;
    sources.added_places = {std::move(village)};
    return sources;
}

}  // namespace

// A village of today's Russia that a governorate named after a Belarusian region held lies in its oblast
// and its country, and is held by the region the governorate widens: "Lubavitch, Mogilev" finds it. A
// point with its figures swapped, or a governorate written as the record spells it, fails with its line.
TEST(AddedPlaces, AVillageHeldByAGovernorateThatWidensARegionOfAnotherCountry) {
    auto assembly = assemble_places(mogilev_governorate());
    ASSERT_TRUE(assembly) << assembly.error().message;
    const std::string id = "town:RU:village:54.87:31.03:Lyubavichi";
    const auto* village = find_place(*assembly, id);
    ASSERT_NE(village, nullptr);
    EXPECT_EQ(village->parent_id, "admin1:RU.69");
    EXPECT_EQ(village->country_code, "RU");
    EXPECT_EQ(village->names, (std::vector<std::string>{"lyubavichi", "lubavitch", "любавичи"}));
    EXPECT_EQ(holders_of(*assembly, id), (std::vector<std::string>{"admin1:BY.06"}));
    struct Case {
        const char* what;
        void (*change)(AddedPlace&);
        std::string error;
    };
    for (const auto& c : std::vector<Case>{
             {"swapped figures", [](AddedPlace& r) { r.longitude = 13.03; }, "its point lies"},
             {"the record's spelling", [](AddedPlace& r) { r.held_by = {"Mohilev"}; },
              "Mohilev is no row of the historic table or area row"},
         }) {
        auto sources = mogilev_governorate();
        c.change(sources.added_places[0]);
        auto failed = assemble_places(std::move(sources));
        ASSERT_FALSE(failed) << c.what;
        EXPECT_TRUE(failed.error().message.starts_with("added-places-test.tsv line 25: " + c.error))
            << c.what << ": " << failed.error().message;
    }
}
