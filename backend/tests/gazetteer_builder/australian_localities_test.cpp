// The localities of Australia's postcodes: read from the postcodes' file (the post's own rows left
// out), one a name in a state where its rows lie together, placed in the area of the counted towns
// nearest them, never doubling a town the data or our tables have.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "assemble.h"
#include "australian_localities.h"
#include "canadian_places.h"

using namespace gazetteer_builder;
using namespace gazetteer_builder::testing;

namespace {

// A row of the file as it writes one: the postcode's point, and the locality's own where known (0 where not).
std::string row(int id, std::string locality, std::string state, std::string type, double latitude, double longitude,
                double precise_latitude = 0, double precise_longitude = 0) {
    return fmt::format(
        R"({{"id": {}, "postcode": "2795", "locality": "{}", "state": "{}", "long": {}, "lat": {}, "type": "{}", )"
        R"("Lat_precise": {}, "Long_precise": {}, "lgaregion": "Bathurst"}})",
        id, locality, state, longitude, latitude, type, precise_latitude, precise_longitude);
}

class PostcodeFile : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    Result<std::vector<LocalityRecord>> read(const std::vector<std::string>& rows) {
        std::filesystem::create_directories(folder_);
        auto file = folder_ / "aus_postcodes.json";
        std::ofstream out(file, std::ios::binary);
        out << "[\n";
        for (std::size_t i = 0; i < rows.size(); ++i) out << (i ? ",\n" : "") << rows[i];
        out << "\n]\n";
        out.close();
        return read_postcode_localities(file);
    }

private:
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() /
        ("postcodes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

}  // namespace

// Each locality with its state's code and its own point, else its postcode's; the names in capitals shown
// as written in words, the curly apostrophe plain; the post's boxes, receivers and centres left out.
TEST_F(PostcodeFile, ReadsTheLocalitiesAndLeavesOutThePostsOwnRows) {
    auto rows = read({
        row(1, "MOONTA MINES", "SA", "Delivery Area", -34.105, 137.598, -34.079, 137.6086),
        row(2, "SOFALA", "NSW", "Delivery Area", -33.82, 149.47),
        row(3, "O\u2019CONNOR", "ACT", "", -35.26, 149.12),
        row(4, "MCLAREN VALE", "SA", "Delivery Area", -35.22, 138.54),
        row(5, "MOUNT KURING-GAI", "NSW", "Delivery Area", -33.65, 151.13),
        row(6, "Coolalinga", "NT", "", -12.52, 131.04),
        row(7, "SYDNEY", "NSW", "LVR", -33.87, 151.21),
        row(8, "ROYAL EXCHANGE", "NSW", "Post Office Boxes", -33.87, 151.21),
        row(9, "GEELONG MC", "VIC", "", -38.15, 144.36),
    });
    ASSERT_TRUE(rows) << rows.error().message;
    std::vector<std::string> names;
    for (const auto& locality : *rows) names.push_back(locality.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Moonta Mines", "Sofala", "O'Connor", "McLaren Vale", "Mount Kuring-Gai",
                                               "Coolalinga"}));
    const auto& moonta = rows->front();
    EXPECT_EQ((std::vector<std::string>{moonta.country_code, moonta.admin1}), (std::vector<std::string>{"AU", "05"}));
    EXPECT_EQ(moonta.latitude, -34.079);
    EXPECT_EQ(moonta.longitude, 137.6086);
    EXPECT_EQ(rows->at(1).latitude, -33.82);
    EXPECT_EQ(rows->at(1).longitude, 149.47);
    EXPECT_EQ(rows->at(2).admin1, "01");
}

TEST_F(PostcodeFile, RowsThatNameNoLocalityFailWithTheirPlace) {
    struct Case {
        std::string row;
        std::string error;
    };
    for (const auto& [bad, error] : {
             Case{row(7, "", "NSW", "Delivery Area", -33.82, 149.47), "aus_postcodes.json row 2 (id 7): no locality"},
             Case{row(7, "SOFALA", "NZ", "Delivery Area", -33.82, 149.47),
                  "aus_postcodes.json row 2 (id 7): no state of Australia"},
             Case{row(7, "SOFALA", "NSW", "Delivery Area", 0, 0), "aus_postcodes.json row 2 (id 7): bad coordinates"},
             Case{R"({"id": 7, "locality": "SOFALA", "state": "NSW", "type": "", "lat": "south", "long": 149.4})",
                  "aus_postcodes.json row 2 (id 7): bad coordinates"},
             Case{"[1, 2]", "aus_postcodes.json row 2: no row"},
         }) {
        auto rows = read({row(1, "HILL END", "NSW", "Delivery Area", -33.02, 149.42), bad});
        ASSERT_FALSE(rows) << bad;
        EXPECT_EQ(rows.error().message, error);
    }
}

namespace {

LocalityRecord counted(int64_t id, std::string name, std::string state, std::string area, double latitude,
                       double longitude, std::vector<std::string> alternates = {}) {
    auto town = town_of_data(id, std::move(name), latitude, longitude, "AU", std::move(state), std::move(area));
    town.alternate_names = std::move(alternates);
    return town;
}

LocalityRecord locality(std::string name, std::string state, double latitude, double longitude) {
    return LocalityRecord{.name = std::move(name),
                          .latitude = latitude,
                          .longitude = longitude,
                          .feature_code = "PPL",
                          .country_code = "AU",
                          .admin1 = std::move(state)};
}

// New South Wales with Bathurst Regional (Bathurst, Kelso, Perthville), Mid-Western (Mudgee, Gulgong) and
// Cumberland (Auburn, Granville), Victoria with Baw Baw (Moe, Erica), and a suburb of Sydney in our tables.
Sources new_south_wales_and_victoria() {
    Sources sources;
    sources.countries = {{.code = "AU", .english = {"Australia"}, .all = {"Australia"}}};
    sources.admin1 = {{"AU.02", "New South Wales"}, {"AU.07", "Victoria"}};
    sources.admin2 = {{"AU.02.10500", "Bathurst Regional"},
                      {"AU.02.15270", "Mid-Western Regional"},
                      {"AU.02.12380", "Cumberland"},
                      {"AU.07.20830", "Baw Baw"}};
    sources.localities = {
        counted(1, "Bathurst", "02", "10500", -33.42, 149.58),
        counted(2, "Kelso", "02", "10500", -33.42, 149.61),
        counted(3, "Perthville", "02", "10500", -33.49, 149.55),
        counted(4, "Mudgee", "02", "15270", -32.60, 149.59),
        counted(5, "Gulgong", "02", "15270", -32.36, 149.53),
        counted(6, "Mount Victoria", "02", "10500", -33.59, 150.26),
        counted(7, "Auburn", "02", "12380", -33.85, 151.03),
        counted(10, "Granville", "02", "12380", -33.83, 151.01),
        counted(8, "Moe", "07", "20830", -38.18, 146.26, {"Moe North"}),
        counted(9, "Erica", "07", "20830", -37.98, 146.37),
    };
    sources.added_places = {{.kind = "suburb",
                             .name = "Rookwood",
                             .in = {"AU.02.12380", "Cumberland"},
                             .latitude = -33.87,
                             .longitude = 151.05,
                             .line = 3,
                             .table = "added-places-australasia.tsv"}};
    sources.postcode_rows = {
        // Sofala's two postcodes: one locality at their middle, in Bathurst Regional, whose towns lie nearest.
        locality("Sofala", "02", -33.08, 149.69),
        locality("Sofala", "02", -33.10, 149.71),
        // Hill End of New South Wales and of Victoria: a locality in each state.
        locality("Hill End", "02", -33.02, 149.42),
        locality("Hill End", "07", -38.01, 146.15),
        // Two Back Creeks of New South Wales far apart: a locality each, each in its own area.
        locality("Back Creek", "02", -33.45, 149.50),
        locality("Back Creek", "02", -32.45, 149.55),
        // The data's towns: Bathurst by its name 8 km off, Mount Victoria as "Mt Victoria", Moe North by
        // another of Moe's names; Rookwood is a suburb of our tables; Cumberland, the council named after it,
        // holds its point.
        locality("Bathurst", "02", -33.35, 149.58),
        locality("Mt Victoria", "02", -33.58, 150.25),
        locality("Moe North", "07", -38.15, 146.26),
        locality("Rookwood", "02", -33.875, 151.055),
        locality("Cumberland", "02", -33.86, 151.04),
    };
    return sources;
}

}  // namespace

TEST(PostcodeLocalities, PlacedInTheAreaOfTheirPointAndNeverDoubled) {
    auto sources = new_south_wales_and_victoria();
    auto assembly = assemble_places(sources);
    ASSERT_TRUE(assembly) << assembly.error().message;
    std::map<std::string, std::string> names;  // id -> name
    for (const auto& place : assembly->places) names[place.id] = place.name;
    std::map<std::string, std::string> area_of;  // "town:AU:post:..." -> the name of its parent
    for (const auto& place : assembly->places)
        if (place.id.starts_with("town:AU:post:") && place.parent_id) area_of[place.id] = names[*place.parent_id];
    EXPECT_EQ(area_of, (std::map<std::string, std::string>{
                           {"town:AU:post:-33.0900:149.7000:Sofala", "Bathurst Regional"},
                           {"town:AU:post:-33.0200:149.4200:Hill End", "Bathurst Regional"},
                           {"town:AU:post:-38.0100:146.1500:Hill End", "Baw Baw"},
                           {"town:AU:post:-33.4500:149.5000:Back Creek", "Bathurst Regional"},
                           {"town:AU:post:-32.4500:149.5500:Back Creek", "Mid-Western Regional"},
                       }));
    EXPECT_EQ(assembly->postcode_rows, sources.postcode_rows.size());
    EXPECT_EQ(assembly->postcode_localities, 5u);
    for (const auto& place : assembly->places)
        if (place.id == "town:AU:post:-33.0900:149.7000:Sofala") {
            EXPECT_EQ(place.population, std::nullopt);
            EXPECT_EQ(place.admin1_code, "02");
            EXPECT_EQ(place.names, std::vector<std::string>{"sofala"});
        }
}
