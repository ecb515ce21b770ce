// Reading the rows of the historic table and of the table of names shown: each kind by its word, and
// what each kind must give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sources.h"

using namespace gazetteer_builder;

namespace {

// A table with one row under its header, in a folder of its own.
class OneRowTable : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path table(const std::string& name, const std::string& header, const std::string& row) {
        std::filesystem::create_directories(folder_);
        auto file = folder_ / name;
        std::ofstream(file) << header << "\n" << row << "\n";
        return file;
    }

private:
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() /
        ("one-row-table-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

class HistoricRows : public OneRowTable {
protected:
    Result<std::vector<HistoricArea>> read(const std::string& row) {
        return read_historic_areas(table("historic-areas.tsv", "# kind\tname\tis\tin\tnames\tholds\tseat", row));
    }
};

class ShownNameRows : public OneRowTable {
protected:
    Result<std::vector<ShownName>> read(const std::string& row) {
        return read_shown_names(table("shown-names.tsv", "# what\twhich\tshown", row));
    }
};

}  // namespace

TEST_F(HistoricRows, RegionOfSeveralCountries) {
    auto rows = read("region\tWest Indies\t-\tCU\tW. Indies|W.I.\tCU Cuba|JM Jamaica\t-");
    ASSERT_TRUE(rows) << rows.error().message;
    ASSERT_EQ(rows->size(), 1u);
    const auto& row = rows->front();
    EXPECT_EQ(row.kind, HistoricArea::Kind::Region);
    EXPECT_TRUE(row.division.empty());
    EXPECT_EQ(row.in, "CU");
    EXPECT_FALSE(row.is);
    EXPECT_EQ(row.names, (std::vector<std::string>{"W. Indies", "W.I."}));
    ASSERT_EQ(row.holds.size(), 2u);
    EXPECT_EQ(row.holds[1].code, "JM");
    EXPECT_EQ(row.holds[1].name, "Jamaica");
}

// A land whose lands several countries hold today is written with its country in brackets: it lies in
// none, and its id keeps the code.
TEST_F(HistoricRows, LandInNoCountry) {
    auto rows = read("governorate\tBessarabia\t-\t(MD)\tBessarabien\tMD.57 Chișinău Municipality\tChisinau");
    ASSERT_TRUE(rows) << rows.error().message;
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().in, "MD");
    EXPECT_TRUE(rows->front().in_none);
    EXPECT_EQ(rows->front().division, "governorate");
}

// The seat column gives a seat by its town's name, or the middle as a latitude and longitude where no
// town marks it; a point to the thousandth of a degree is no middle of ours but read as a name, which no
// town bears.
TEST_F(HistoricRows, SeatOrMiddle) {
    struct Case {
        const char* seat;
        std::string seat_read;
        std::optional<std::pair<double, double>> middle;
    };
    const Case cases[] = {
        {"-31.90 141.60", "", std::pair{-31.9, 141.6}},
        {"-35 139", "", std::pair{-35.0, 139.0}},
        {"Broken Hill", "Broken Hill", std::nullopt},
        {"-31.905 141.6", "-31.905 141.6", std::nullopt},
        {"-", "", std::nullopt},
    };
    for (const auto& c : cases) {
        auto rows = read(std::string("county\tCounty of Yancowinna\t-\tAU.02\t-\t-\t") + c.seat);
        ASSERT_TRUE(rows) << rows.error().message;
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ(rows->front().seat, c.seat_read) << c.seat;
        EXPECT_EQ(rows->front().middle, c.middle) << c.seat;
    }
}

// A region of several countries widens none of today: it is a place of its own.
TEST_F(HistoricRows, RowsRefused) {
    struct Case {
        const char* row;
        const char* message;
    };
    const Case cases[] = {
        {"region\tWest Indies\tCU Cuba\t-\t-\t-\t-",
         "historic-areas.tsv line 2: a region of several countries is a place of its own: give \"in\""},
        {"region\tWest Indies\tCU Cuba\tCU\t-\t-\t-", "historic-areas.tsv line 2: give either \"is\" or \"in\""},
        {"realm\tWest Indies\t-\tCU\t-\t-\t-", "historic-areas.tsv line 2: unknown kind"},
        {"county\tBute\t-\t(US.NC)\t-\t-\t-",
         "historic-areas.tsv line 2: only a land lies in no country, its country in brackets"},
    };
    for (const auto& c : cases) {
        auto rows = read(c.row);
        ASSERT_FALSE(rows) << c.row;
        EXPECT_EQ(rows.error().message, c.message);
    }
}

// An every row gives a country and the level of its areas, its form, then the forms that give way.
TEST_F(ShownNameRows, EveryRow) {
    auto rows = read("every\tDE county\tRegierungsbezirk {}|{} Region|{} District");
    ASSERT_TRUE(rows) << rows.error().message;
    ASSERT_EQ(rows->size(), 1u);
    const auto& row = rows->front();
    EXPECT_EQ(row.kind, ShownName::Kind::Every);
    EXPECT_EQ(row.name, "DE");
    EXPECT_EQ(row.code, "county");
    EXPECT_EQ(row.shown, "Regierungsbezirk {}");
    EXPECT_EQ(row.other_forms, (std::vector<std::string>{"{} Region", "{} District"}));
}

// An every row without its level, with a level that is no county or region, or with a form
// without the name's place, is refused.
TEST_F(ShownNameRows, EveryRowsRefused) {
    const std::string refused =
        "shown-names.tsv line 2: an every row gives a country code and county or region, and forms with {} for "
        "the name";
    for (const auto* row : {"every\tDE\tRegierungsbezirk {}", "every\tDE town\tRegierungsbezirk {}",
                            "every\tGER county\tRegierungsbezirk {}", "every\tDE county\tRegierungsbezirk",
                            "every\tDE county\tRegierungsbezirk {}|Region"}) {
        auto rows = read(row);
        ASSERT_FALSE(rows) << row;
        EXPECT_EQ(rows.error().message, refused) << row;
    }
}

// An area row gives the name shown, then the names the area was shown by before; one without a name
// shown is refused.
TEST_F(ShownNameRows, AreaRowWithTheNamesItWasShownByBefore) {
    auto rows = read("area\tBY.03 Grodnenskaya\tHrodna Region|Grodno Region");
    ASSERT_TRUE(rows) << rows.error().message;
    ASSERT_EQ(rows->size(), 1u);
    const auto& row = rows->front();
    EXPECT_EQ(row.kind, ShownName::Kind::Area);
    EXPECT_EQ(row.code, "BY.03");
    EXPECT_EQ(row.name, "Grodnenskaya");
    EXPECT_EQ(row.shown, "Hrodna Region");
    EXPECT_EQ(row.other_forms, std::vector<std::string>{"Grodno Region"});
    auto refused = read("area\tBY.03 Grodnenskaya\t|Grodno Region");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message,
              "shown-names.tsv line 2: an area row names its area by GeoNames code and name, and gives the name shown");
}
