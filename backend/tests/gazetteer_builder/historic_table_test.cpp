// The table of historic counties and lands the gazetteer is built with, against the places of
// today that the installed place data names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "assemble.h"
#include "places/gazetteer.h"
#include "sources.h"

using namespace gazetteer_builder;

namespace {

const auto place_data = std::filesystem::path(BREVANTY_SOURCE_DIR) / "backend/gazetteer-data/node_modules";

// The nation of a county: its region for Great Britain, the country for Ireland.
std::string nation_of(const HistoricArea& row) {
    const auto& code = row.is ? row.is->code : row.in;
    if (code.starts_with("IE")) return "IE";
    return code.substr(0, code.find('.', 3));
}

// The country of today a row's place lies in, or that it widens a place of.
std::string country_of(const HistoricArea& row) {
    const auto& code = row.is ? row.is->code : row.in;
    return code.substr(0, code.find('.'));
}

class HistoricTable : public ::testing::Test {
protected:
    void SetUp() override {
        files = SourceFiles::under(place_data);
        if (!std::filesystem::exists(files.admin2_names))
            GTEST_SKIP() << "the place data is not installed (scripts/install-deps.sh installs it)";
        rows = read_historic_areas(files.historic_areas).value();
    }

    std::vector<const HistoricArea*> counties() const {
        std::vector<const HistoricArea*> found;
        for (const auto& row : rows)
            if (row.kind == HistoricArea::Kind::County) found.push_back(&row);
        return found;
    }

    SourceFiles files;
    std::vector<HistoricArea> rows;
};

}  // namespace

TEST_F(HistoricTable, EveryCountyOfTodayInBritainAndIrelandLiesInAHistoricCounty) {
    std::set<std::string> held;
    for (const auto* row : counties()) {
        if (row->is) held.insert(row->is->code);
        for (const auto& place : row->holds) held.insert(place.code);
    }
    auto today = read_admin_names(files.admin2_names).value();
    for (const auto& county : today) {
        if (county.code.starts_with("GB.") || county.code.starts_with("IE.")) {
            EXPECT_TRUE(held.contains(county.code)) << county.code << " " << county.name;
        }
    }
}

// Every county, land, division and country of its time is a place of today or holds one (a
// country of its time of its own may hold them through the lands it names).
TEST_F(HistoricTable, EveryHistoricAreaHoldsAPlaceOfToday) {
    auto holds_today = [&](const HistoricArea& row) {
        return row.is || std::ranges::any_of(row.holds, [](const AreaRef& place) { return !place.code.empty(); });
    };
    for (const auto& row : rows) {
        bool holds = holds_today(row);
        if (row.kind == HistoricArea::Kind::Then)
            for (const auto& place : row.holds) {
                auto land = std::ranges::find(rows, place.name, &HistoricArea::name);
                holds = holds || (place.code.empty() && land != rows.end() && holds_today(*land));
            }
        EXPECT_TRUE(holds) << row.name;
    }
}

// Within one country, no two areas of one kind share a name; and there are as many of each kind
// as the lists of the time give: the 34 governorates whose towns lie in other regions or countries
// today, the 8 provinces of Finland, the 63 counties of Hungary and 8 of Croatia-Slavonia, the 18
// amter of Norway, the 19 amter of Denmark with the 5 of South Jutland of 1920, the 6 län of Sweden
// renamed or merged in 1997-98, the 16 voivodeships of Poland of 1919-39.
TEST_F(HistoricTable, DivisionsOfACountryHaveNamesOfTheirOwn) {
    std::map<std::string, std::map<std::string, std::string>> named;  // kind and country -> name -> row
    std::map<std::string, int> of_kind;
    for (const auto& row : rows) {
        if (row.division.empty()) continue;
        auto kind = row.division + " " + country_of(row);
        ++of_kind[row.division == "amt" ? kind : row.division];
        std::vector<std::string> names{brevanty::normalize_place_text(row.name)};
        for (const auto& name : row.names) names.push_back(brevanty::normalize_place_text(name));
        for (const auto& name : names) {
            auto [at, fresh] = named[kind].emplace(name, row.name);
            EXPECT_TRUE(fresh || at->second == row.name)
                << kind << ": " << name << " names " << at->second << " and " << row.name;
        }
    }
    EXPECT_EQ(of_kind, (std::map<std::string, int>{{"amt DK", 24},
                                                   {"amt NO", 18},
                                                   {"comitat", 71},
                                                   {"governorate", 34},
                                                   {"lan", 6},
                                                   {"province", 8},
                                                   {"voivodeship", 16}}));
}

TEST_F(HistoricTable, CountiesOfANationHaveNamesOfTheirOwn) {
    std::map<std::string, std::map<std::string, std::string>> named;  // nation -> name -> county
    std::map<std::string, int> in_nation;
    for (const auto* row : counties()) {
        auto nation = nation_of(*row);
        ++in_nation[nation];
        std::vector<std::string> names{brevanty::normalize_place_text(row->name)};
        for (const auto& name : row->names) names.push_back(brevanty::normalize_place_text(name));
        for (const auto& name : names) {
            auto [at, fresh] = named[nation].emplace(name, row->name);
            EXPECT_TRUE(fresh || at->second == row->name)
                << nation << ": " << name << " names " << at->second << " and " << row->name;
        }
    }
    // The counties of the censuses of 1891; Connecticut's eight of 1666-1960; Alaska's Wade Hampton
    // Census Area, Kusilvak's name until 2015.
    EXPECT_EQ(
        in_nation,
        (std::map<std::string, int>{
            {"GB.ENG", 39}, {"GB.NIR", 6}, {"GB.SCT", 33}, {"GB.WLS", 13}, {"IE", 26}, {"US.AK", 1}, {"US.CT", 8}}));
}

// Every abbreviation names a place of the data or a row of the historic table, by a name the data
// gives it; within one kind, no form stands for two places of one country (a form may stand for
// places of two countries, "WA" for Washington and Western Australia).
TEST_F(HistoricTable, AbbreviationsNameOnePlaceOfACountry) {
    auto abbreviations = read_abbreviations(files.abbreviations).value();
    ASSERT_FALSE(abbreviations.empty());
    std::map<std::string, std::string> names_of;  // code -> the data's name
    for (const auto& list : {files.admin1_names, files.admin2_names}) {
        auto areas = read_admin_names(list).value();
        for (const auto& area : areas) names_of[area.code] = area.name;
    }
    auto countries = read_country_names(files.country_names).value();

    std::map<std::string, std::set<std::string>> places_of;  // kind, form and country -> places
    for (const auto& row : abbreviations) {
        std::string country;
        if (row.place.code.empty()) {
            auto land = std::ranges::find(rows, row.place.name, &HistoricArea::name);
            ASSERT_NE(land, rows.end()) << row.place.name << " is no row of the historic table";
            country = country_of(*land);
        } else if (row.place.code.size() == 2) {
            auto named = std::ranges::find(countries, row.place.code, &CountryNames::code);
            ASSERT_NE(named, countries.end()) << row.place.code;
            EXPECT_TRUE(std::ranges::find(named->all, row.place.name) != named->all.end()) << row.place.name;
            country = row.place.code;
        } else {
            EXPECT_EQ(names_of[row.place.code], row.place.name) << row.place.code;
            country = row.place.code.substr(0, 2);
        }
        for (const auto& form : row.forms) {
            auto key = row.kind + " " + brevanty::normalize_place_text(form) + " " + country;
            auto& places = places_of[key];
            places.insert(row.place.code + " " + row.place.name);
            EXPECT_EQ(places.size(), 1u) << key << " names " << *places.begin() << " and " << *places.rbegin();
        }
    }
}

// The lands that the sections on Southern Africa, the territories of the United States, Poland
// between the wars and the regions people name list, each with the places of today it held.
TEST_F(HistoricTable, LandsOfTheirTimeAndRegionsPeopleName) {
    auto row_named = [&](const std::string& name) {
        auto row = std::ranges::find(rows, name, &HistoricArea::name);
        return row == rows.end() ? nullptr : &*row;
    };
    auto holds_within = [](const HistoricArea& row, std::string_view prefix) {
        return std::ranges::any_of(row.holds, [&](const AreaRef& place) { return place.code.starts_with(prefix); });
    };
    // The organized territories, Dakota among them, each also written "Territory of X".
    const char* territories[] = {"Northwest", "Southwest",  "Indiana",  "Illinois",   "Michigan",    "Wisconsin",
                                 "Iowa",      "Minnesota",  "Missouri", "Arkansas",   "Mississippi", "Alabama",
                                 "Orleans",   "Florida",    "Kansas",   "Nebraska",   "Colorado",    "Utah",
                                 "Nevada",    "New Mexico", "Arizona",  "Washington", "Oregon",      "Idaho",
                                 "Montana",   "Wyoming",    "Oklahoma", "Hawaii",     "Alaska",      "Dakota"};
    for (std::string name : territories) {
        const auto* row = row_named(name + " Territory");
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->in, "US") << name;
        EXPECT_TRUE(holds_within(*row, "US.")) << name;
        // Their official names were "Territory Northwest of the River Ohio" and "South of".
        if (name != "Dakota" && name != "Northwest" && name != "Southwest")
            EXPECT_NE(std::ranges::find(row->names, "Territory of " + name), row->names.end()) << name;
    }
    struct Land {
        const char* name;
        const char* country;
        const char* holds_within;
    };
    const Land lands[] = {
        {"Indian Territory", "US", "US.OK."}, {"Cherokee Nation", "US", "US.OK."},
        {"Creek Nation", "US", "US.OK."},     {"Choctaw Nation", "US", "US.OK."},
        {"Chickasaw Nation", "US", "US.OK."}, {"Seminole Nation", "US", "US.OK."},
        {"Cape Colony", "ZA", "ZA."},         {"Natal", "ZA", "ZA."},
        {"Transvaal", "ZA", "ZA."},           {"Orange Free State", "ZA", "ZA."},
        {"New England", "US", "US."},         {"North Wales", "GB", "GB.WLS."},
        {"South Wales", "GB", "GB.WLS."},     {"Mid Wales", "GB", "GB.WLS."},
        {"West Wales", "GB", "GB.WLS."},      {"Scandinavia", "SE", "NO"},
        {"Duchy of Nassau", "DE", "DE."},
    };
    for (const auto& land : lands) {
        const auto* row = row_named(land.name);
        ASSERT_NE(row, nullptr) << land.name;
        EXPECT_EQ(row->in, land.country) << land.name;
        EXPECT_TRUE(holds_within(*row, land.holds_within)) << land.name;
    }
    // Poland of 1920-39 holds its sixteen voivodeships by name.
    const auto* poland = row_named("Poland");
    ASSERT_NE(poland, nullptr);
    auto voivodeships = std::ranges::count_if(poland->holds, [&](const AreaRef& place) {
        const auto* row = place.code.empty() ? row_named(place.name) : nullptr;
        return row && row->division == "voivodeship";
    });
    EXPECT_EQ(voivodeships, 16);
}

// The whole place data assembles with the tables: every row names places of the data, and every
// region's name agrees with the towns that carry its code once the table of region codes has moved
// them.
TEST_F(HistoricTable, TheWholeDataAssemblesAndItsRegionLabelsAgreeWithTheirTowns) {
    Sources sources{.localities = read_localities(files.localities).value(),
                    .admin1 = read_admin_names(files.admin1_names).value(),
                    .admin2 = read_admin_names(files.admin2_names).value(),
                    .region_features = read_region_features(files.region_features).value(),
                    .countries = read_country_names(files.country_names).value(),
                    .historic_areas = rows,
                    .abbreviations = read_abbreviations(files.abbreviations).value(),
                    .region_codes = read_region_codes(files.region_codes).value()};
    auto without_codes = sources;
    without_codes.region_codes.clear();
    without_codes.historic_areas.clear();  // Tonkin and its neighbours hold the regions of today
    without_codes.abbreviations.clear();
    auto assembly = assemble_places(std::move(sources));
    EXPECT_TRUE(assembly) << assembly.error().message;
    // Without the table, the renumbered regions of Vietnam and the Maltese towns disagree.
    auto unmoved = assemble_places(std::move(without_codes));
    ASSERT_FALSE(unmoved);
    for (const auto* region : {"VN.44 Quang Tri", "MT.58 Tarxien"})
        EXPECT_NE(unmoved.error().message.find(region), std::string::npos) << unmoved.error().message;
}

// Every palace and royal house names a town of the data by its GeoNames id and name.
TEST_F(HistoricTable, SitesNameTownsOfTheData) {
    auto localities = read_localities(files.localities).value();
    std::map<int64_t, std::string> towns;
    for (const auto& town : localities) towns.emplace(town.geoname_id, town.name);
    std::size_t sites = 0;
    for (const auto& row : rows) {
        if (row.kind != HistoricArea::Kind::Site) continue;
        ++sites;
        ASSERT_TRUE(row.is);
        EXPECT_EQ(towns[row.town_id], row.is->name) << row.name;
    }
    EXPECT_GT(sites, 0u);
}

// On the whole data the labels show the English names of Ireland's and Wales's places named in
// Irish or Welsh, the kinds of the areas named like a town, and Puerto Rico's seats outside their
// barrios; a county named like no town stays bare, and so does a county whose name has its kind.
TEST_F(HistoricTable, TheNamesShownOnTheWholeData) {
    Sources sources{.localities = read_localities(files.localities).value(),
                    .admin1 = read_admin_names(files.admin1_names).value(),
                    .admin2 = read_admin_names(files.admin2_names).value(),
                    .region_features = read_region_features(files.region_features).value(),
                    .countries = read_country_names(files.country_names).value(),
                    .historic_areas = rows,
                    .abbreviations = read_abbreviations(files.abbreviations).value(),
                    .region_codes = read_region_codes(files.region_codes).value(),
                    .shown_names = read_shown_names(files.shown_names).value()};
    auto assembly = assemble_places(std::move(sources));
    ASSERT_TRUE(assembly) << assembly.error().message;
    std::map<std::string, std::string> shown;  // the name shown last, by id: an English name comes first
    for (const auto& change : assembly->label_changes)
        if (change.why != LabelChange::Why::OutOfWard) shown[change.id] = change.to;
    const std::pair<const char*, const char*> expected[] = {
        {"admin2:IE.U.02", "County Cavan"},          // An Cabhán
        {"admin2:IE.L.18", "County Longford"},       // An Longfort
        {"admin2:IE.L.23", "Offaly"},                // Uíbh Fhailí: no town is named Offaly
        {"admin2:GB.WLS.Y8", "Powys"},               // Sir Powys
        {"geonames:2963370", "Killarney"},           // Cill Airne
        {"geonames:2962361", "Mullingar"},           // An Muileann gCearr
        {"admin2:IE.C.25", "County Sligo"},          // Sligo
        {"admin2:IE.L.12", "County Kildare"},        // Kildare
        {"admin2:IE.M.11", ""},                      // Kerry: no town is named Kerry
        {"admin2:IE.M.04", ""},                      // County Cork
        {"historic:NO.kristians", "Kristians amt"},  // Kristians
        {"historic:DK.aalborg", "Aalborg amt"},      // Aalborg
        {"historic:SE.malmohus", "Malmöhus län"},    // Malmöhus
        {"admin1:SE.26", "Stockholms län"},          // Stockholm
        {"admin1:SE.10", ""},                        // Dalarna
        {"admin1:BR.27", "São Paulo State"},         // São Paulo
        {"admin2:AU.02.17200", "Sydney Council"},    // Sydney, beside the city in New South Wales
    };
    for (auto [id, after] : expected) EXPECT_EQ(shown[id], after) << id;
    std::set<std::string> out_of_wards;
    for (const auto& change : assembly->label_changes)
        if (change.why == LabelChange::Why::OutOfWard) out_of_wards.insert(change.from + " -> " + change.to);
    EXPECT_TRUE(out_of_wards.contains("Cañabón Barrio -> Caguas"));
    EXPECT_TRUE(out_of_wards.contains("Segundo Barrio -> Ponce"));
    // Only Puerto Rico's seats lay in their own barrios, each seat of its 78 municipalities but three.
    for (const auto& change : out_of_wards) EXPECT_NE(change.find("Barrio"), std::string::npos) << change;
    EXPECT_EQ(out_of_wards.size(), 75u);
}
