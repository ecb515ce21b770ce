// Towns the data lists twice are folded into one row, the higher-ranked one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "twin_towns.h"

using namespace gazetteer_builder;

namespace {

LocalityRecord town(int64_t id, std::string name, double latitude, double longitude, std::string feature_code,
                    std::string admin2 = "3609", int64_t people = 1875) {
    return LocalityRecord{.geoname_id = id,
                          .name = name,
                          .ascii_name = name,
                          .alternate_names = {name + " " + std::to_string(id)},
                          .latitude = latitude,
                          .longitude = longitude,
                          .feature_code = std::move(feature_code),
                          .country_code = "IS",
                          .admin1 = "45",
                          .admin2 = std::move(admin2),
                          .population = people};
}

std::vector<int64_t> ids_of(const std::vector<LocalityRecord>& towns) {
    std::vector<int64_t> ids;
    for (const auto& kept : towns) ids.push_back(kept.geoname_id);
    return ids;
}

struct TwinCase {
    const char* what;
    std::vector<LocalityRecord> towns;
    std::vector<int64_t> kept;
};

}  // namespace

// Borgarnes is listed as its region's seat and again as a village 2.8 km off; the seat stays, with
// its id, wherever it stands in the list. Towns of one name farther apart or in another county, and
// towns of other names however near, stay apart.
TEST(TwinTowns, TwinsOfOneNameAndCountyAFewKilometresApartAreOne) {
    const std::vector<TwinCase> cases{
        {"the village after its seat",
         {town(3418076, "Borgarnes", 64.53834, -21.92064, "PPLA"),
          town(11258566, "Borgarnes", 64.56219, -21.90082, "PPL")},
         {3418076}},
        {"the village before its seat",
         {town(11258566, "Borgarnes", 64.56219, -21.90082, "PPL"),
          town(3418076, "Borgarnes", 64.53834, -21.92064, "PPLA")},
         {3418076}},
        {"of two villages, the one of more people",
         {town(1, "Grevie", 56.30, 12.80, "PPL", "3609", 769), town(2, "Grevie", 56.32, 12.83, "PPL", "3609", 937)},
         {2}},
        {"of two villages as large, the older row",
         {town(9, "Sun Valley", 39.60, -119.77, "PPL"), town(4, "Sun Valley", 39.63, -119.77, "PPL")},
         {4}},
        {"namesakes 8 km apart",
         {town(1, "Borgarnes", 64.54, -21.92, "PPLA"), town(2, "Borgarnes", 64.61, -21.92, "PPL")},
         {1, 2}},
        {"namesakes in two counties",
         {town(1, "Borgarnes", 64.54, -21.92, "PPLA"), town(2, "Borgarnes", 64.55, -21.92, "PPL", "3610")},
         {1, 2}},
        {"towns of two names side by side",
         {town(1, "Borgarnes", 64.54, -21.92, "PPLA"), town(2, "Hamar", 64.55, -21.92, "PPL")},
         {1, 2}},
        {"a chain of three, the middle one ranked highest",
         {town(1, "Vik", 60.00, 10.00, "PPL"), town(2, "Vik", 60.03, 10.00, "PPLA2"),
          town(3, "Vik", 60.06, 10.00, "PPL")},
         {2}},
    };
    for (const auto& [what, towns, kept] : cases) EXPECT_EQ(ids_of(each_town_once(towns)), kept) << what;
}

// The row kept keeps its own names first and takes the names only its twin gave.
TEST(TwinTowns, TheTownKeptTakesItsTwinsNames) {
    auto seat = town(3418076, "Borgarnes", 64.53834, -21.92064, "PPLA");
    seat.alternate_names = {"Borgarbyggð", "Borganes"};
    auto village = town(11258566, "Borgarnes", 64.56219, -21.90082, "PPL");
    village.alternate_names = {"Borganes", "Borgarnesi"};
    auto once = each_town_once({village, seat});
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once.front().name, "Borgarnes");
    EXPECT_EQ(once.front().feature_code, "PPLA");
    EXPECT_EQ(once.front().alternate_names, (std::vector<std::string>{"Borgarbyggð", "Borganes", "Borgarnesi"}));
}
