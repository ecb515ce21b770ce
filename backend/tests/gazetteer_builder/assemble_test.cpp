// The builder's assembly of places on a data set made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "assemble.h"

using namespace gazetteer_builder;

namespace {

using Names = std::vector<std::string>;

LocalityRecord locality(int64_t id, std::string name, std::string ascii, Names alternates, std::string country,
                        std::string admin1, std::string admin2 = "") {
    return LocalityRecord{.geoname_id = id,
                          .name = std::move(name),
                          .ascii_name = std::move(ascii),
                          .alternate_names = std::move(alternates),
                          .latitude = 35.4,
                          .longitude = -80.6,
                          .feature_code = "PPL",
                          .country_code = std::move(country),
                          .admin1 = std::move(admin1),
                          .admin2 = std::move(admin2),
                          .population = 1000};
}

// A town in North Carolina that the data also calls "USA" and "NC", the United States' names in
// two languages, a city named exactly like its country, a county named like its region, and a
// town abroad whose own name is the United States' short name.
Sources small_sources() {
    Sources sources;
    sources.countries = {
        {.code = "US",
         .english = {"United States of America", "USA"},
         .all = {"United States of America", "USA", "Vereinigte Staaten"}},
        {.code = "LU", .english = {"Luxembourg"}, .all = {"Luxembourg", "Luxemburg"}},
        {.code = "JP", .english = {"Japan"}, .all = {"Japan"}},
    };
    sources.admin1 = {
        {"US.NC", "North Carolina"}, {"US.NY", "New York"}, {"LU.LU", "Luxembourg District"}, {"JP.47", "Oita"}};
    sources.admin2 = {{"US.NC.025", "Cabarrus County"}, {"US.NY.061", "New York County"}};
    sources.localities = {
        locality(1, "Concord", "Concord", {"Concord", "USA", "NC", "Vereinigte Staaten", "Konkord"}, "US", "NC", "025"),
        locality(2, "Manhattan", "Manhattan", {"New York", "NY", "Manhattan Island"}, "US", "NY", "061"),
        locality(3, "Luxembourg", "Luxembourg", {"Luxemburg", "Luxembourg", "Lëtzebuerg"}, "LU", "LU"),
        locality(4, "Usa", "Usa", {"USA", "Usa-shi"}, "JP", "47"),
        locality(5, "North Carolina Hills", "North Carolina Hills", {"NC Hills"}, "US", "NC", "025"),
    };
    return sources;
}

std::map<std::string, Names> names_by_id(const Assembly& assembly) {
    std::map<std::string, Names> names;
    for (const auto& place : assembly.places) names[place.id] = place.names;
    return names;
}

}  // namespace

TEST(AssemblePlaces, AlternateNamesOfTheOwnCountryOrRegionAreLeftOut) {
    auto assembly = assemble_places(small_sources()).value();
    auto names = names_by_id(assembly);
    const std::map<std::string, Names> expected{
        // "USA" and "Vereinigte Staaten" name its country, "NC" its region.
        {"geonames:1", {"concord", "konkord"}},
        // "New York" and "NY" name its state.
        {"geonames:2", {"manhattan", "manhattan island"}},
        // Named like its country, it shares the country's names: "Luxemburg" stays.
        {"geonames:3", {"luxembourg", "luxemburg", "lëtzebuerg"}},
        // "USA" is no name of Japan or of its region: it stays a name of this town.
        {"geonames:4", {"usa", "usa shi"}},
        {"geonames:5", {"north carolina hills", "nc hills"}},
        // The county's short name "new york" is its state's name; "cabarrus" is its own.
        {"admin2:US.NC.025", {"cabarrus county", "cabarrus"}},
        {"admin2:US.NY.061", {"new york county"}},
        // The postal code is a region's own name, and the countries keep every name they have.
        {"admin1:US.NC", {"north carolina", "nc"}},
        {"country:US", {"united states of america", "usa", "vereinigte staaten"}},
        {"country:LU", {"luxembourg", "luxemburg"}},
    };
    for (const auto& [id, want] : expected) EXPECT_EQ(names[id], want) << id;
    // The names of the own region are kept apart, for a text that names the region twice.
    std::map<std::string, Names> region_names;
    for (const auto& place : assembly.places)
        if (!place.region_names.empty()) region_names[place.id] = place.region_names;
    EXPECT_EQ(region_names,
              (std::map<std::string, Names>{
                  {"geonames:2", {"new york", "ny"}}, {"geonames:1", {"nc"}}, {"admin2:US.NY.061", {"new york"}}}));
    // Concord: usa, nc, vereinigte staaten; Manhattan: new york, ny; the New York county: new york;
    // the Luxembourg District's short name: luxembourg.
    EXPECT_EQ(assembly.left_out(LeftOut::OwnCountryOrRegion), 7u);
}

// A region loses the names of its country; a city named like its region keeps its names in the
// region's other languages.
TEST(AssemblePlaces, RegionNamesFromTheirFeatures) {
    auto sources = small_sources();
    sources.countries.push_back({.code = "RU", .english = {"Russia"}, .all = {"Russia", "Россия"}});
    sources.admin1.push_back({"RU.48", "Moscow"});
    sources.localities.push_back(locality(6, "Moscow", "Moscow", {"Moskva", "Москва"}, "RU", "48"));
    sources.region_features = {
        {.admin1_code = "US.NY",
         .country_code = "US",
         .latitude = 43.0,
         .longitude = -75.0,
         .names = {"New York", "Nueva York", "USA"}},
        {.admin1_code = "RU.48",
         .country_code = "RU",
         .latitude = 55.7,
         .longitude = 37.6,
         .names = {"Moscow", "Москва", "Moskva"}},
    };
    auto assembly = assemble_places(sources).value();
    auto names = names_by_id(assembly);
    EXPECT_EQ(names["admin1:US.NY"], (Names{"new york", "nueva york", "ny"}));
    EXPECT_EQ(names["admin1:RU.48"], (Names{"moscow", "москва", "moskva"}));
    EXPECT_EQ(names["geonames:6"], (Names{"moscow", "moskva", "москва"}));
    EXPECT_EQ(assembly.left_out(LeftOut::OwnCountryOrRegion), 8u);  // the seven above and the state's "usa"
}

// A town loses the alternate names that name a region or country elsewhere or its own county, but
// never its own name; counties and regions are found by their names without a generic word.
TEST(AssemblePlaces, NamesOfOtherAreasAndShortNames) {
    Sources sources;
    sources.countries = {
        {.code = "US", .english = {"United States"}, .all = {"United States"}},
        {.code = "GB", .english = {"United Kingdom"}, .all = {"United Kingdom"}},
    };
    sources.admin1 = {{"US.IL", "Illinois"}, {"US.MO", "Missouri"}, {"US.MT", "Montana"},
                      {"US.KY", "Kentucky"}, {"GB.WLS", "Wales"},   {"GB.ENG", "England"}};
    sources.admin2 = {{"US.KY.111", "Jefferson County"},
                      {"GB.WLS.Y2", "County of Flintshire"},
                      {"GB.WLS.Y8", "Sir Powys"},
                      {"GB.WLS.Z1", "City and County of Swansea"},
                      {"GB.WLS.X9", "Bridgend county borough"},
                      {"US.MO.095", "Jackson County"}};
    sources.localities = {
        // "Illinois" names a state elsewhere, "Missouri" its own state.
        locality(1, "Riverside", "Riverside", {"Illinois", "Missouri", "Riverside City"}, "US", "MO", "095"),
        locality(2, "Bozeman", "Bozeman", {"Missouri", "Bozeman City"}, "US", "MT"),
        // Its county's short name is no name of the town.
        locality(3, "Jeffersontown", "Jeffersontown", {"Jefferson", "J-town"}, "US", "KY", "111"),
        // A village named like a nation keeps its own name, and a name of its county stays apart.
        locality(4, "Wales", "Wales", {"Wales", "England"}, "GB", "ENG"),
        locality(5, "Mold", "Mold", {"Yr Wyddgrug", "Flintshire"}, "GB", "WLS", "Y2"),
        locality(6, "Llandrindod Wells", "Llandrindod Wells", {}, "GB", "WLS", "Y8"),
        locality(7, "Swansea", "Swansea", {"Abertawe"}, "GB", "WLS", "Z1"),
        locality(8, "Bridgend", "Bridgend", {}, "GB", "WLS", "X9"),
        locality(9, "Springfield", "Springfield", {}, "US", "IL"),
        locality(10, "Louisville", "Louisville", {}, "US", "KY", "111"),
    };
    auto assembly = assemble_places(sources).value();
    auto names = names_by_id(assembly);
    const std::map<std::string, Names> expected{
        {"geonames:1", {"riverside", "riverside city"}},
        {"geonames:2", {"bozeman", "bozeman city"}},
        {"geonames:3", {"jeffersontown", "j town"}},
        {"geonames:4", {"wales"}},
        {"geonames:5", {"mold", "yr wyddgrug"}},
        {"geonames:7", {"swansea", "abertawe"}},
        {"admin2:US.KY.111", {"jefferson county", "jefferson"}},
        {"admin2:GB.WLS.Y2", {"county of flintshire", "flintshire"}},
        {"admin2:GB.WLS.Y8", {"sir powys", "powys"}},
        {"admin2:GB.WLS.Z1", {"city and county of swansea", "swansea"}},
        {"admin2:GB.WLS.X9", {"bridgend county borough", "bridgend"}},
        {"admin2:US.MO.095", {"jackson county", "jackson"}},
        {"admin1:GB.WLS", {"wales"}},
    };
    for (const auto& [id, want] : expected) EXPECT_EQ(names[id], want) << id;
    // Riverside: illinois; Bozeman: missouri.
    EXPECT_EQ(assembly.left_out(LeftOut::AreaElsewhere), 2u);
    // Jeffersontown: jefferson; Mold: flintshire.
    EXPECT_EQ(assembly.left_out(LeftOut::OwnCounty), 2u);
    // Riverside: missouri; Wales: england.
    EXPECT_EQ(assembly.left_out(LeftOut::OwnCountryOrRegion), 2u);
    EXPECT_EQ(assembly.county_short_names, 6u);
    EXPECT_EQ(assembly.region_short_names, 0u);
}

// A region written with a generic word is found without it.
TEST(AssemblePlaces, RegionShortNames) {
    Sources sources;
    sources.countries = {{.code = "IE", .english = {"Ireland"}, .all = {"Ireland"}}};
    sources.admin1 = {{"IE.L", "Leinster"}, {"IE.D", "County Dublin"}};
    sources.localities = {locality(1, "Dublin", "Dublin", {"Baile Átha Cliath"}, "IE", "D"),
                          locality(2, "Naas", "Naas", {}, "IE", "L")};
    auto assembly = assemble_places(sources).value();
    auto names = names_by_id(assembly);
    EXPECT_EQ(names["admin1:IE.D"], (Names{"county dublin", "dublin"}));
    EXPECT_EQ(names["admin1:IE.L"], (Names{"leinster"}));
    // The city named like its region keeps its names.
    EXPECT_EQ(names["geonames:1"], (Names{"dublin", "baile átha cliath"}));
    EXPECT_EQ(assembly.region_short_names, 1u);
}

namespace {

AreaRef ref(std::string code, std::string name) {
    return {std::move(code), std::move(name)};
}

// Lancashire as it is today and as it was; Northamptonshire, whose towns the data gives a county
// code without a county; an Irish county of today and one of Northern Ireland; a land, the island
// of Ireland and a country of its time.
Sources historic_sources() {
    Sources sources;
    sources.countries = {
        {.code = "GB", .english = {"United Kingdom"}, .all = {"United Kingdom"}},
        {.code = "IE", .english = {"Ireland"}, .all = {"Ireland"}},
        {.code = "AT", .english = {"Austria"}, .all = {"Austria"}},
        {.code = "CZ", .english = {"Czechia"}, .all = {"Czechia"}},
    };
    sources.admin1 = {{"GB.ENG", "England"},
                      {"GB.NIR", "Northern Ireland"},
                      {"IE.U", "Ulster"},
                      {"CZ.87", "Plzeň Region"},
                      {"AT.09", "Vienna"}};
    sources.admin2 = {{"GB.ENG.H2", "Lancashire"},
                      {"GB.ENG.H8", "Liverpool"},
                      {"GB.NIR.N1", "Newry Mourne and Down"},
                      {"IE.U.02", "An Cabhán"}};
    auto town = [](int64_t id, std::string name, std::string country, std::string admin1, std::string admin2,
                   int64_t people, double latitude) {
        auto record = locality(id, name, name, {}, std::move(country), std::move(admin1), std::move(admin2));
        record.population = people;
        record.latitude = latitude;
        return record;
    };
    sources.localities = {
        town(1, "Liverpool", "GB", "ENG", "H8", 500000, 53.4), town(2, "Preston", "GB", "ENG", "H2", 140000, 53.7),
        town(3, "Kettering", "GB", "ENG", "J1", 50000, 52.4),  town(4, "Corby", "GB", "ENG", "J1", 60000, 52.5),
        town(5, "Newry", "GB", "NIR", "N1", 27000, 54.2),      town(6, "Cavan", "IE", "U", "02", 6000, 54.0),
        town(7, "Pilsen", "CZ", "87", "", 170000, 49.7),       town(8, "Vienna", "AT", "09", "", 1900000, 48.2),
    };
    using Kind = HistoricArea::Kind;
    sources.historic_areas = {
        {.kind = Kind::County,
         .name = "Lancashire",
         .is = ref("GB.ENG.H2", "Lancashire"),
         .names = {"Lancs"},
         .holds = {ref("GB.ENG.H8", "Liverpool")}},
        {.kind = Kind::County,
         .name = "Northamptonshire",
         .in = "GB.ENG",
         .names = {"Northants"},
         .holds = {ref("GB.ENG.J1", "Northamptonshire")},
         .seat = "Kettering"},
        {.kind = Kind::County,
         .name = "County Down",
         .in = "GB.NIR",
         .holds = {ref("GB.NIR.N1", "Newry Mourne and Down")}},
        {.kind = Kind::County, .name = "Cavan", .is = ref("IE.U.02", "An Cabhán")},
        {.kind = Kind::Land,
         .name = "Bohemia",
         .in = "CZ",
         .names = {"Böhmen"},
         .holds = {ref("CZ.87", "Plzeň Region")},
         .seat = "Pilsen"},
        {.kind = Kind::Land,
         .name = "Ireland",
         .is = ref("IE", "Ireland"),
         .holds = {ref("GB.NIR", "Northern Ireland")}},
        {.kind = Kind::Then,
         .name = "Austria",
         .is = ref("AT", "Austria"),
         .names = {"Austria-Hungary"},
         .holds = {ref("", "Bohemia")}},
    };
    return sources;
}

const BuiltPlace& place_of(const Assembly& assembly, const std::string& id) {
    static const BuiltPlace none;
    auto found = std::ranges::find(assembly.places, id, &BuiltPlace::id);
    EXPECT_NE(found, assembly.places.end()) << id;
    return found == assembly.places.end() ? none : *found;
}

}  // namespace

// A historic county with a county of today of its name widens that county; one without is a
// place of its own, at its seat, and becomes the county of towns whose county the data lacks.
TEST(AssembleHistoricAreas, PlacesNamesAndHoldings) {
    auto assembly = assemble_places(historic_sources()).value();
    auto names = names_by_id(assembly);
    const std::map<std::string, Names> expected{
        {"admin2:GB.ENG.H2", {"lancashire", "lancs"}},
        {"historic:GB.ENG.northamptonshire", {"northamptonshire", "northants"}},
        {"historic:GB.NIR.county-down", {"county down", "down", "co down"}},
        {"admin2:IE.U.02", {"an cabhán", "cavan", "county cavan", "co cavan"}},
        {"historic:CZ.bohemia", {"bohemia", "böhmen"}},
        {"country:AT", {"austria", "austria hungary"}},
    };
    for (const auto& [id, want] : expected) EXPECT_EQ(names[id], want) << id;

    const auto& northamptonshire = place_of(assembly, "historic:GB.ENG.northamptonshire");
    EXPECT_EQ(northamptonshire.level, "county");
    EXPECT_EQ(northamptonshire.parent_id, "admin1:GB.ENG");
    EXPECT_EQ(northamptonshire.latitude, 52.4);  // Kettering, its seat
    EXPECT_EQ(place_of(assembly, "geonames:3").parent_id, "historic:GB.ENG.northamptonshire");
    EXPECT_EQ(place_of(assembly, "geonames:4").parent_id, "historic:GB.ENG.northamptonshire");
    const auto& bohemia = place_of(assembly, "historic:CZ.bohemia");
    EXPECT_EQ(bohemia.level, "region");
    EXPECT_EQ(bohemia.parent_id, "country:CZ");
    EXPECT_EQ(place_of(assembly, "historic:GB.NIR.county-down").latitude, 54.2);  // the middle of its towns

    const std::vector<AreaMember> members{
        {"admin2:GB.ENG.H2", "admin2:GB.ENG.H8", "GB", false},
        {"country:AT", "admin1:CZ.87", "CZ", true},
        {"country:AT", "historic:CZ.bohemia", "CZ", true},
        {"country:IE", "admin1:GB.NIR", "GB", false},
        {"historic:CZ.bohemia", "admin1:CZ.87", "CZ", false},
        {"historic:GB.NIR.county-down", "admin2:GB.NIR.N1", "GB", false},
    };
    EXPECT_EQ(assembly.members, members);
    EXPECT_EQ(assembly.historic_places, 3u);
    EXPECT_EQ(assembly.historic_widenings, 4u);

    // A town's people are its own; a county of today counts its own towns, a place of its own the
    // towns of what it held.
    const std::map<std::string, int64_t> people{
        {"geonames:2", 140000},          {"admin2:GB.ENG.H2", 140000}, {"historic:GB.ENG.northamptonshire", 110000},
        {"historic:CZ.bohemia", 170000}, {"admin1:GB.ENG", 750000},    {"country:GB", 777000},
    };
    for (const auto& [id, want] : people) EXPECT_EQ(place_of(assembly, id).population, want) << id;
}

// A row that names a place the data does not have, or names it wrongly, fails the assembly.
TEST(AssembleHistoricAreas, RowsThatNameNoPlaceOfTheData) {
    using Kind = HistoricArea::Kind;
    struct Case {
        HistoricArea row;
        std::string message;
    };
    const Case cases[] = {
        {{.kind = Kind::County, .name = "Rutland", .is = ref("GB.ENG.L4", "Rutland"), .line = 7},
         "historic-areas.tsv line 7: GB.ENG.L4 is no place of the data"},
        {{.kind = Kind::County, .name = "Lancs", .is = ref("GB.ENG.H2", "Lancaster"), .line = 8},
         "historic-areas.tsv line 8: GB.ENG.H2 is Lancashire, not Lancaster"},
        {{.kind = Kind::County,
          .name = "Sussex",
          .in = "GB.ENG",
          .holds = {ref("GB.ENG.H8", "Liverpool")},
          .seat = "Lewes",
          .line = 9},
         "historic-areas.tsv line 9: its seat Lewes is none of its towns"},
        {{.kind = Kind::Land,
          .name = "Moravia",
          .in = "CZ",
          .holds = {ref("CZ.87", "Plzeň Region"), ref("", "Silesia")},
          .line = 10},
         "historic-areas.tsv line 10: Silesia is no row of the table"},
    };
    for (const auto& c : cases) {
        auto sources = historic_sources();
        sources.historic_areas.push_back(c.row);
        auto assembly = assemble_places(sources);
        ASSERT_FALSE(assembly) << c.message;
        EXPECT_EQ(assembly.error().message, c.message);
    }
}
