// Towns the table of names shown labels in one romanisation: each keeps its id, takes the name shown
// as its own, and is still found by the names it was found by.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "assemble.h"

using namespace gazetteer_builder;

namespace {

using Names = std::vector<std::string>;

LocalityRecord town(int64_t id, std::string name, Names alternates, std::string admin1, double longitude) {
    auto ascii = name;
    return LocalityRecord{.geoname_id = id,
                          .name = std::move(name),
                          .ascii_name = std::move(ascii),
                          .alternate_names = std::move(alternates),
                          .latitude = 54.0,
                          .longitude = longitude,
                          .feature_code = "PPL",
                          .country_code = "BY",
                          .admin1 = std::move(admin1),
                          .population = 20000};
}

ShownName town_row(int64_t id, std::string name, std::string shown, std::size_t line) {
    return {
        .kind = ShownName::Kind::Town, .town_id = id, .name = std::move(name), .shown = std::move(shown), .line = line};
}

// Towns of Belarus the data labels by the national Latin system and with the word for city, and one
// whose name shown the data writes with another mark; towns the table leaves alone; a region shown as
// its seat is, and still found by the name it was shown by before.
Sources belarus_sources() {
    Sources sources;
    sources.countries = {{.code = "BY", .english = {"Belarus"}, .all = {"Belarus"}}};
    sources.admin1 = {{"BY.05", "Minsk"}, {"BY.02", "Homyel’ Voblasc’"}};
    sources.localities = {
        town(1, "Maladziečna", {"Maladzyechna", "Molodechno", "Mołodeczno", "Молодечно"}, "05", 26.85),
        town(2, "Horad Zhodzina", {"Zhodzina", "Zhodino", "Żodino"}, "05", 28.33),
        town(4, "Fanipol", {"Fanipal'", "Fanipol'"}, "05", 27.33),
        town(5, "Barysaw", {"Borisov", "Borysów"}, "05", 28.5),
        town(6, "Homyel'", {"Gomel", "Homel"}, "02", 30.98),
    };
    sources.shown_names = {
        town_row(1, "Maladziečna", "Maladzyechna", 1),
        town_row(2, "Horad Zhodzina", "Zhodzina", 2),
        town_row(4, "Fanipol", "Fanipal’", 4),
        {.kind = ShownName::Kind::Area,
         .code = "BY.02",
         .name = "Homyel’ Voblasc’",
         .shown = "Homyel’ Region",
         .other_forms = {"Gomel Region"}},
    };
    return sources;
}

}  // namespace

TEST(RomanisedTowns, KeepTheirIdsAndTheNamesTheyWereFoundBy) {
    auto assembly = assemble_places(belarus_sources());
    ASSERT_TRUE(assembly) << assembly.error().message;
    struct Case {
        std::string id;
        std::optional<std::string> shown;
        std::string own;
        Names found_by;  // the old label, the Russian and Polish names, the name shown
    };
    const Case cases[] = {
        {"geonames:1", "Maladzyechna", "Maladzyechna", {"maladziečna", "molodechno", "mołodeczno", "maladzyechna"}},
        {"geonames:2", "Zhodzina", "Zhodzina", {"horad zhodzina", "zhodino", "żodino", "zhodzina"}},
        {"geonames:4", "Fanipal’", "Fanipal’", {"fanipol", "fanipal"}},
        {"geonames:5", std::nullopt, "Barysaw", {"barysaw", "borisov"}},
        {"admin1:BY.02", "Homyel’ Region", "Homyel’ Voblasc’", {"homyel voblasc", "homyel region", "gomel region"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto place = std::ranges::find(assembly->places, c.id, &BuiltPlace::id);
        ASSERT_NE(place, assembly->places.end());
        EXPECT_EQ(place->shown_name, c.shown);
        EXPECT_EQ(place->name, c.own);
        for (const auto& name : c.found_by)
            EXPECT_NE(std::ranges::find(place->names, name), place->names.end()) << name;
    }
}
