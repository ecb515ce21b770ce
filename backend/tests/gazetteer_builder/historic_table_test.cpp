// The table of historic counties and lands the gazetteer is built with, against the places of
// today that the installed place data names.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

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
    for (const auto& county : today)
        if (county.code.starts_with("GB.") || county.code.starts_with("IE."))
            EXPECT_TRUE(held.contains(county.code)) << county.code << " " << county.name;
}

TEST_F(HistoricTable, EveryHistoricCountyAndLandHoldsAPlaceOfToday) {
    for (const auto& row : rows) {
        if (row.kind == HistoricArea::Kind::Then) continue;
        bool holds_today =
            row.is || std::ranges::any_of(row.holds, [](const AreaRef& place) { return !place.code.empty(); });
        EXPECT_TRUE(holds_today) << row.name;
    }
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
    // The counties of the censuses of 1891.
    EXPECT_EQ(in_nation,
              (std::map<std::string, int>{{"GB.ENG", 39}, {"GB.NIR", 6}, {"GB.SCT", 33}, {"GB.WLS", 13}, {"IE", 26}}));
}
