// The names of regions the builder takes from Natural Earth beyond its join by code: the names its
// provinces give the region they lie in, and the names a region's seat lent it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "assemble.h"
#include "province_regions.h"

using namespace gazetteer_builder;

namespace {

using Names = std::vector<std::string>;

LocalityRecord town(int64_t id, std::string name, Names alternates, std::string country, std::string admin1,
                    double latitude, double longitude, std::string feature_code = "PPL") {
    auto ascii = name;
    return LocalityRecord{.geoname_id = id,
                          .name = std::move(name),
                          .ascii_name = std::move(ascii),
                          .alternate_names = std::move(alternates),
                          .latitude = latitude,
                          .longitude = longitude,
                          .feature_code = std::move(feature_code),
                          .country_code = std::move(country),
                          .admin1 = std::move(admin1),
                          .population = 1000};
}

RegionFeature province(std::string code, std::string country, double latitude, double longitude, std::string region,
                       Names alternates) {
    return RegionFeature{.admin1_code = std::move(code),
                         .country_code = std::move(country),
                         .latitude = latitude,
                         .longitude = longitude,
                         .names = {},
                         .alternates = std::move(alternates),
                         .region = std::move(region)};
}

// A Natural Earth region point that joins its region by code, with its names.
RegionFeature region_point(std::string code, std::string country, double latitude, double longitude, Names names) {
    return RegionFeature{.admin1_code = std::move(code),
                         .country_code = std::move(country),
                         .latitude = latitude,
                         .longitude = longitude,
                         .names = std::move(names)};
}

// The places assembled from the sources, by id.
std::map<std::string, BuiltPlace> places_of(const Sources& sources) {
    auto assembly = assemble_places(sources);
    EXPECT_TRUE(assembly) << assembly.error().message;
    std::map<std::string, BuiltPlace> places;
    if (assembly)
        for (auto& place : assembly->places) places[place.id] = place;
    return places;
}

// Italy's regions and some of their provinces, as the two sources give them: Sicily's provinces name
// it "Sicilia"; the Ligurian provinces carry Lazio's "Latium" too; Campania's give it "Campanha", a
// town of Brazil; two provinces of one "Northern" lie in two regions; a Brazilian state's feature
// joins its region by code.
struct Italy {
    std::vector<AdminName> regions{{"IT.15", "Sicily"},      {"IT.08", "Liguria"},  {"IT.07", "Lazio"},
                                   {"IT.04", "Campania"},    {"IT.12", "Piedmont"}, {"IT.09", "Lombardy"},
                                   {"BR.15", "Minas Gerais"}};
    std::vector<LocalityRecord> towns{
        town(1, "Palermo", {}, "IT", "15", 38.12, 13.36), town(2, "Catania", {}, "IT", "15", 37.50, 15.09),
        town(3, "Genova", {}, "IT", "08", 44.41, 8.93),   town(4, "Roma", {}, "IT", "07", 41.89, 12.48),
        town(5, "Napoli", {}, "IT", "04", 40.85, 14.27),  town(6, "Torino", {}, "IT", "12", 45.07, 7.69),
        town(7, "Milano", {}, "IT", "09", 45.46, 9.19),   town(8, "Campanha", {}, "BR", "15", -21.84, -45.40),
    };
    std::vector<RegionFeature> features{
        province("IT.PA", "IT", 38.0, 13.4, "Sicily", {"Sicilia"}),
        province("IT.CT", "IT", 37.5, 15.0, "Sicily", {"Sicilia", "Catania"}),
        province("IT.GE", "IT", 44.4, 8.9, "Liguria", {"Lacio", "Latium"}),
        province("IT.RM", "IT", 41.9, 12.5, "Lazio", {"Lacio", "Latium"}),
        province("IT.NA", "IT", 40.8, 14.2, "Campania", {"Campanha", "Kampanien"}),
        province("IT.TO", "IT", 45.1, 7.7, "Northern", {"Nord"}),
        province("IT.MI", "IT", 45.5, 9.2, "Northern", {"Nord"}),
        province("BR.15", "BR", -18.5, -44.6, "Southeast", {"Sudeste"}),
    };
};

}  // namespace

TEST(ProvinceRegions, NamesTheirProvincesGiveTheRegion) {
    Italy italy;
    auto names = region_names_from_provinces(italy.features, italy.towns, italy.regions);
    const std::map<std::string, Names> expected{
        // The region's name and what every province of it gives; "Catania" only one does.
        {"IT.15", {"sicily", "sicilia"}},
        // "Latium" names provinces of two regions: it is neither's.
        {"IT.08", {"liguria"}},
        {"IT.07", {"lazio"}},
        // "Campanha" is a Brazilian town's name, "Kampanien" no town's.
        {"IT.04", {"campania", "kampanien"}},
    };
    // "Northern" lies in two regions, and the Brazilian state's feature is joined by its code.
    EXPECT_EQ((std::map<std::string, Names>(names.begin(), names.end())), expected);
}

TEST(ProvinceRegions, TheRegionTakesThemAsAlternateNames) {
    Italy italy;
    Sources sources;
    sources.countries = {{.code = "IT", .english = {"Italy"}, .all = {"Italy", "Italia"}},
                         {.code = "BR", .english = {"Brazil"}, .all = {"Brazil"}}};
    sources.admin1 = italy.regions;
    sources.localities = italy.towns;
    sources.region_features = italy.features;
    auto assembly = assemble_places(sources);
    ASSERT_TRUE(assembly) << assembly.error().message;
    auto sicily = std::ranges::find(assembly->places, "admin1:IT.15", &BuiltPlace::id);
    ASSERT_NE(sicily, assembly->places.end());
    EXPECT_EQ(sicily->names, (Names{"sicily", "sicilia"}));
}

// A region's seat keeps a name the data gives it and Natural Earth gives only its region, being the
// name the region took from its seat ("Klausenburg"), and the region loses it; the region's own name in
// the data and its short form stay the region's ("Cluj"), and a town that is no seat of a region keeps
// none of them.
TEST(RegionNames, ASeatKeepsTheNamesItLentItsRegion) {
    Sources sources;
    sources.countries = {{.code = "RO", .english = {"Romania"}, .all = {"Romania"}}};
    sources.admin1 = {{"RO.13", "Cluj County"}};
    sources.localities = {
        town(1, "Cluj-Napoca", {"Klausenburg", "Cluj", "Kolozsvár"}, "RO", "13", 46.77, 23.60, "PPLA"),
        town(2, "Dej", {"Klausenburg", "Desch"}, "RO", "13", 47.14, 23.88, "PPLA2"),
    };
    sources.region_features = {region_point("RO.13", "RO", 46.8, 23.6, {"Cluj", "Klausenburg", "Kreis Cluj"})};
    auto places = places_of(sources);
    EXPECT_EQ(places.at("geonames:1").names, (Names{"cluj napoca", "klausenburg", "kolozsvár"}));
    EXPECT_EQ(places.at("geonames:1").region_names, (Names{"cluj"}));
    EXPECT_EQ(places.at("geonames:2").names, (Names{"dej", "desch"}));
    EXPECT_EQ(places.at("geonames:2").region_names, (Names{"klausenburg"}));
    EXPECT_EQ(places.at("admin1:RO.13").names, (Names{"cluj county", "cluj", "kreis cluj"}));
}

// A seat named like its region shares the region's names: the region keeps them all.
TEST(RegionNames, ARegionNamedLikeItsSeatKeepsItsNames) {
    Sources sources;
    sources.countries = {{.code = "RU", .english = {"Russia"}, .all = {"Russia"}}};
    sources.admin1 = {{"RU.75", "Tomsk Oblast"}};
    sources.localities = {town(1, "Tomsk", {"Tomsk", "Tomskaya", "Томск"}, "RU", "75", 56.50, 84.97, "PPLA")};
    sources.region_features = {region_point("RU.75", "RU", 58.0, 82.0, {"Tomsk", "Tomskaya", "Tomsk Oblast"})};
    EXPECT_EQ(places_of(sources).at("admin1:RU.75").names, (Names{"tomsk oblast", "tomsk", "tomskaya"}));
}
