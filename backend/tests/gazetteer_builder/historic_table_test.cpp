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

Sources whole_sources(const SourceFiles& files, std::vector<HistoricArea> rows) {
    return Sources{.localities = read_localities(files.localities).value(),
                   .other_towns = read_other_towns(files.other_towns).value(),
                   .admin1 = read_admin_names(files.admin1_names).value(),
                   .admin2 = read_admin_names(files.admin2_names).value(),
                   .region_features = read_region_features(files.region_features).value(),
                   .countries = read_country_names(files.country_names).value(),
                   .historic_areas = std::move(rows),
                   .abbreviations = read_abbreviations(files.abbreviations).value(),
                   .division_codes = read_abbreviations(files.division_codes).value(),
                   .region_codes = read_region_codes(files.region_codes).value(),
                   .shown_names = read_shown_names(files.shown_names).value()};
}

// The whole place data assembled with the tables, once for every test that reads it.
const brevanty::Result<Assembly>& whole_assembly(const SourceFiles& files, const std::vector<HistoricArea>& rows) {
    static const auto assembly = assemble_places(whole_sources(files, rows));
    return assembly;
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
// country of its time of its own, or a colony of the counties of their time, may hold them through the
// rows it names), or is a county at the middle its row gives (Australia's counties of the land records
// that lie beyond the towns of the data).
TEST_F(HistoricTable, EveryHistoricAreaHoldsAPlaceOfToday) {
    auto holds_today = [&](const HistoricArea& row) {
        return row.is || (row.kind == HistoricArea::Kind::County && row.middle) ||
               std::ranges::any_of(row.holds, [](const AreaRef& place) { return !place.code.empty(); });
    };
    for (const auto& row : rows) {
        bool holds = holds_today(row);
        for (const auto& place : row.holds) {
            auto land = std::ranges::find(rows, place.name, &HistoricArea::name);
            holds = holds || (place.code.empty() && land != rows.end() && holds_today(*land));
        }
        EXPECT_TRUE(holds) << row.name;
    }
}

// Within one country, no two areas of one kind share a name; and there are as many of each kind
// as the lists of the time give: the 44 governorates records name with their word, nearly all of whose
// towns lie in other regions or countries today, the 8 provinces of Finland, the 63 counties of Hungary and 8 of
// Croatia-Slavonia, the 18 amter of Norway, the 19 amter of Denmark with the 5 of South Jutland of 1920, the 6 län of
// Sweden renamed or merged in 1997-98 and 5 spelt otherwise before 1906, the 16 voivodeships of Poland of 1919-39; and
// 65 districts of Germany: 37 Regierungsbezirke of Prussia (Hohenzollern's among them), Bavaria's 8 Kreise but the
// Palatinate (a land of the table) with the 2 merged in 1932-33, Württemberg's 4 Kreise, Hesse's 3 provinces, Saxony's
// 5 Kreishauptmannschaften, and 7 Regierungsbezirke of today named by their seats.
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
                                                   {"district", 65},
                                                   {"governorate", 44},
                                                   {"lan", 11},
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
    // The counties of the censuses of 1891, the Ridings of Yorkshire among them; Connecticut's eight
    // of 1666-1960; Alaska's Wade Hampton Census Area, Kusilvak's name until 2015; the islands of the
    // Azores that hold towns, and the Canaries; Quebec's counties of 1855-1980 but Laval, Ontario's of
    // 1849-1974 that the counties of today do not keep, Labrador, the Red River Settlement and the
    // colony of Vancouver Island; New Brunswick's Westmorland by its registers' spelling; Nova Scotia's Halifax of
    // before 1996; and the counties of the
    // colonies and early states that no longer exist: New York's Tryon and Charlotte, Vermont's Cumberland and
    // Gloucester of New York, North Carolina's Albemarle, Bute and Dobbs, Virginia's Fincastle and Yohogania; and
    // Dunmore, the name of Virginia's Shenandoah County until 1778; and the counties of Australia's land records:
    // New South Wales's Nineteen Counties with Sandon, Parry and Goulburn, eight more drawn by their
    // middles and 24 more by their councils, Victoria's 37, and those of the settled districts of Tasmania and South
    // Australia, with two more of Tasmania and six more of South Australia.
    EXPECT_EQ(in_nation,
              (std::map<std::string, int>{{"AU.02", 54},  {"AU.05", 21}, {"AU.06", 13},  {"AU.07", 37}, {"CA.02", 1},
                                          {"CA.03", 1},   {"CA.04", 1},  {"CA.05", 1},   {"CA.07", 1},  {"CA.08", 21},
                                          {"CA.10", 73},  {"ES.53", 7},  {"GB.ENG", 42}, {"GB.NIR", 6}, {"GB.SCT", 33},
                                          {"GB.WLS", 13}, {"IE", 26},    {"PT.23", 8},   {"US.AK", 1},  {"US.CT", 8},
                                          {"US.NC", 3},   {"US.NY", 2},  {"US.PA", 1},   {"US.VA", 2},  {"US.VT", 2}}));
}

// Every abbreviation names a place of the data (an area, or a town by its GeoNames id) or a row of the
// historic table, by a name the data gives it; within one kind, no form stands for two places of one country (a form
// may stand for places of two countries, "WA" for Washington and Western Australia).
TEST_F(HistoricTable, AbbreviationsNameOnePlaceOfACountry) {
    auto abbreviations = read_abbreviations(files.abbreviations).value();
    ASSERT_FALSE(abbreviations.empty());
    std::map<std::string, std::string> names_of;  // code -> the data's name
    for (const auto& list : {files.admin1_names, files.admin2_names}) {
        auto areas = read_admin_names(list).value();
        for (const auto& area : areas) names_of[area.code] = area.name;
    }
    auto countries = read_country_names(files.country_names).value();
    std::map<std::string, std::pair<std::string, std::string>> towns;  // GeoNames id -> name, country
    auto localities = read_localities(files.localities).value();
    for (const auto& town : localities) towns[std::to_string(town.geoname_id)] = {town.name, town.country_code};

    std::map<std::string, std::set<std::string>> places_of;  // kind, form and country -> places
    for (const auto& row : abbreviations) {
        std::string country;
        if (towns.contains(row.place.code)) {
            EXPECT_EQ(towns[row.place.code].first, row.place.name) << row.place.code;
            country = towns[row.place.code].second;
        } else if (row.place.code.empty()) {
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

// The codes of divisions name places of the data by the data's names. GeoNames codes Italy's
// provinces by their sigle and Switzerland's cantons and France's départements by their codes and
// numbers, so every one of those has a row of its own code; Brazil's states, coded by number, each
// have one code. Within one country no code stands for two places, but for an older code that stands
// for the provinces of today that hold its towns. A country's row names it by its usual English name.
TEST_F(HistoricTable, DivisionCodesNameTheirPlaces) {
    auto codes = read_abbreviations(files.division_codes).value();
    std::map<std::string, std::string> names_of;  // code -> the data's name
    for (const auto& list : {files.admin1_names, files.admin2_names}) {
        auto areas = read_admin_names(list).value();
        for (const auto& area : areas) names_of[area.code] = area.name;
    }
    auto countries = read_country_names(files.country_names).value();
    for (const auto& country : countries)
        if (!country.english.empty()) names_of[country.code] = country.english.front();
    std::map<std::string, std::set<std::string>> forms_of;   // place code -> its forms
    std::map<std::string, std::set<std::string>> places_of;  // country and form -> place codes
    for (const auto& row : codes) {
        EXPECT_EQ(names_of[row.place.code], row.place.name) << row.place.code << " line " << row.line;
        for (const auto& form : row.forms) {
            forms_of[row.place.code].insert(brevanty::normalize_place_text(form));
            places_of[row.place.code.substr(0, 2) + " " + brevanty::normalize_place_text(form)].insert(row.place.code);
        }
    }
    struct Country {
        std::string prefix;
        long dots;  // 1 for a region's code, 2 for a county's
        std::size_t places;
        bool own_codes;  // the data's codes are the codes records write
    };
    for (const auto& country : {Country{"IT.", 2, 107, true}, Country{"CH.", 1, 26, true}, Country{"FR.", 2, 96, true},
                                Country{"BR.", 1, 27, false}}) {
        std::size_t places = 0;
        for (const auto& [code, name] : names_of) {
            if (!code.starts_with(country.prefix) || std::ranges::count(code, '.') != country.dots) continue;
            ++places;
            const auto& forms = forms_of[code];
            auto own = brevanty::normalize_place_text(code.substr(code.rfind('.') + 1));
            EXPECT_TRUE(country.own_codes ? forms.contains(own) : forms.size() == 1) << code << " " << name;
        }
        EXPECT_EQ(places, country.places) << country.prefix;
    }
    const std::map<std::string, std::set<std::string>> shared{{"IT ca", {"IT.14.CA", "IT.14.SU"}},
                                                              {"FR 20", {"FR.94.2A", "FR.94.2B"}}};
    for (const auto& [key, places] : places_of) {
        if (places.size() == 1) continue;
        EXPECT_EQ(shared.contains(key) ? shared.at(key) : std::set<std::string>{}, places) << key;
    }
}

// The lands that the sections on Southern Africa, the territories of the United States, Poland
// between the wars, the regions people name and Germany's and Italy's lands and districts list, each
// with the places of today it held (across today's borders where it lay on both sides).
TEST_F(HistoricTable, LandsOfTheirTimeAndRegionsPeopleName) {
    auto row_named = [&](const std::string& name) {
        auto row = std::ranges::find(rows, name, &HistoricArea::name);
        return row == rows.end() ? nullptr : &*row;
    };
    auto holds_within = [](const HistoricArea& row, std::string_view prefix) {
        return std::ranges::any_of(row.holds, [&](const AreaRef& place) { return place.code.starts_with(prefix); });
    };
    // The organized territories, Dakota among them, each also written "Territory of X"; Hawaii's, which
    // held the islands the state holds, is the state under a name of its time.
    const char* territories[] = {"Northwest", "Southwest",  "Indiana",  "Illinois",   "Michigan",    "Wisconsin",
                                 "Iowa",      "Minnesota",  "Missouri", "Arkansas",   "Mississippi", "Alabama",
                                 "Orleans",   "Florida",    "Kansas",   "Nebraska",   "Colorado",    "Utah",
                                 "Nevada",    "New Mexico", "Arizona",  "Washington", "Oregon",      "Idaho",
                                 "Montana",   "Wyoming",    "Oklahoma", "Hawaii",     "Alaska",      "Dakota"};
    for (std::string name : territories) {
        const auto* row = row_named(name + " Territory");
        ASSERT_NE(row, nullptr) << name;
        if (name == "Hawaii") {
            EXPECT_TRUE(row->is && row->is->code == "US.HI" && row->holds.empty());
            EXPECT_NE(std::ranges::find(row->names, "Territory of Hawaii"), row->names.end());
            continue;
        }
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
        {"Indian Territory", "US", "US.OK."},
        {"Cherokee Nation", "US", "US.OK."},
        {"Creek Nation", "US", "US.OK."},
        {"Choctaw Nation", "US", "US.OK."},
        {"Chickasaw Nation", "US", "US.OK."},
        {"Seminole Nation", "US", "US.OK."},
        {"Cape Colony", "ZA", "ZA."},
        {"Natal", "ZA", "ZA."},
        {"Transvaal", "ZA", "ZA."},
        {"Orange Free State", "ZA", "ZA."},
        {"New England", "US", "US."},
        {"North Wales", "GB", "GB.WLS."},
        {"South Wales", "GB", "GB.WLS."},
        {"Mid Wales", "GB", "GB.WLS."},
        {"West Wales", "GB", "GB.WLS."},
        {"Scandinavia", "SE", "NO"},
        {"Duchy of Nassau", "DE", "DE."},
        {"Grand Duchy of Oldenburg", "DE", "DE.10"},
        {"Erzgebirge", "DE", "CZ."},
        {"Regierungsbezirk Gumbinnen", "RU", "LT."},
        {"Regierungsbezirk Oppeln", "PL", "CZ."},
        {"Regierungsbezirk Aachen", "DE", "BE."},
        {"Regierungsbezirk Schleswig", "DE", "DK."},
        {"New March", "PL", "PL.87."},
        {"Kingdom of the Two Sicilies", "IT", "IT.15"},
        {"Terra di Lavoro", "IT", "IT.07."},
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
    const auto& assembly = whole_assembly(files, rows);
    EXPECT_TRUE(assembly) << assembly.error().message;
    auto without_codes = whole_sources(files, {});  // Tonkin and its neighbours hold the regions of today
    without_codes.other_towns.clear();
    without_codes.region_codes.clear();
    without_codes.abbreviations.clear();
    // Without the table, the renumbered regions of Vietnam and the Maltese towns disagree.
    auto unmoved = assemble_places(std::move(without_codes));
    ASSERT_FALSE(unmoved);
    for (const auto* region : {"VN.44 Quang Tri", "MT.58 Tarxien"})
        EXPECT_NE(unmoved.error().message.find(region), std::string::npos) << unmoved.error().message;
}

// The districts, states, provinces and regions of Germany, Austria and Italy of their time are found
// by the forms records write: a district with its words before the name, a seat's or capital's name
// only as a qualifier (the name alone stays the town's), and the abbreviations of German and Austrian
// records.
TEST_F(HistoricTable, GermanAndItalianRecordsNameTheirLandsAndDistricts) {
    const auto& assembly = whole_assembly(files, rows);
    ASSERT_TRUE(assembly) << assembly.error().message;
    auto place = [&](const std::string& id) -> const BuiltPlace* {
        auto found = std::ranges::find(assembly->places, id, &BuiltPlace::id);
        return found == assembly->places.end() ? nullptr : &*found;
    };
    enum class As { Name, Qualifier, Abbreviation };
    struct Case {
        const char* form;  // as normalised
        As as;
        const char* place_id;
    };
    const Case cases[] = {
        {"regierungsbezirk arnsberg", As::Name, "admin2:DE.07.059"},
        {"reg bez arnsberg", As::Name, "admin2:DE.07.059"},
        {"arnsberg", As::Qualifier, "admin2:DE.07.059"},
        {"rb minden", As::Name, "historic:DE.regierungsbezirk-minden"},
        {"minden", As::Qualifier, "historic:DE.regierungsbezirk-minden"},
        {"regbez gumbinnen", As::Name, "historic:RU.regierungsbezirk-gumbinnen"},
        {"landdrostei stade", As::Name, "historic:DE.regierungsbezirk-stade"},
        {"kreishauptmannschaft dresden", As::Name, "historic:DE.kreishauptmannschaft-dresden"},
        {"dresden", As::Qualifier, "historic:DE.kreishauptmannschaft-dresden"},
        {"neckarkreis", As::Name, "historic:DE.neckarkreis"},
        {"niederbayern", As::Name, "admin2:DE.02.092"},
        {"unterfranken und aschaffenburg", As::Name, "admin2:DE.02.096"},
        {"hannover", As::Qualifier, "historic:DE.hanover"},
        {"oldenburg", As::Qualifier, "historic:DE.grand-duchy-of-oldenburg"},
        {"braunschweig", As::Qualifier, "historic:DE.duchy-of-brunswick"},
        {"waldeck", As::Qualifier, "historic:DE.waldeck-pyrmont"},
        {"sachsen coburg", As::Name, "historic:DE.saxe-coburg"},
        {"sachsen coburg gotha", As::Name, "historic:DE.saxe-coburg-and-gotha"},
        {"reuß j l", As::Name, "historic:DE.reuss-younger-line"},
        {"wurtemburg", As::Name, "historic:DE.wurttemberg"},
        {"provinz sachsen", As::Name, "historic:DE.prussian-province-of-saxony"},
        {"ostfriesland", As::Name, "historic:DE.east-frisia"},
        {"oberschlesien", As::Name, "historic:PL.upper-silesia"},
        {"neumark", As::Qualifier, "historic:PL.new-march"},
        {"unterelsass", As::Name, "admin2:FR.44.67"},
        {"österreich ob der enns", As::Name, "admin1:AT.04"},
        {"lombardy venetia", As::Name, "historic:IT.lombardy-venetia"},
        {"regno delle due sicilie", As::Name, "historic:IT.kingdom-of-the-two-sicilies"},
        {"terra di lavoro", As::Name, "historic:IT.terra-di-lavoro"},
        {"calabria ulteriore prima", As::Name, "admin2:IT.03.RC"},
        {"noto", As::Qualifier, "historic:IT.valle-di-noto"},
        {"südtirol", As::Name, "admin2:IT.17.BZ"},
        {"l aquila", As::Qualifier, "admin2:IT.01.AQ"},
        {"oö", As::Abbreviation, "admin1:AT.04"},
        {"stmk", As::Abbreviation, "admin1:AT.06"},
        {"pr", As::Abbreviation, "historic:DE.prussia"},
        {"ndb", As::Abbreviation, "admin2:DE.02.092"},
        {"o s", As::Abbreviation, "historic:PL.upper-silesia"},
    };
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::ranges::find(names, name) != names.end();
    };
    for (const auto& c : cases) {
        const auto* found = place(c.place_id);
        ASSERT_NE(found, nullptr) << c.place_id;
        switch (c.as) {
            case As::Name: EXPECT_TRUE(has(found->names, c.form)) << c.place_id << " lacks " << c.form; break;
            case As::Qualifier:
                EXPECT_TRUE(has(found->qualifier_names, c.form)) << c.place_id << " lacks " << c.form;
                EXPECT_FALSE(has(found->names, c.form)) << c.place_id << " is named " << c.form << " alone";
                break;
            case As::Abbreviation:
                EXPECT_TRUE(std::ranges::binary_search(assembly->abbreviations, AbbreviationRow{c.form, c.place_id}))
                    << c.form << " does not stand for " << c.place_id;
                break;
        }
    }
}

// The lands and states of their time beyond Europe and in France, Spain and Portugal, the towns'
// names of their time and the regions of several countries: each of its kind, in the country it
// names or widening a place of it, and holding the places of today it held, named by code or by
// their rows ("" where it only gives a place of today its names).
TEST_F(HistoricTable, LandsOfTheirTimeBeyondEuropeAndInTheWest) {
    using Kind = HistoricArea::Kind;
    struct Land {
        const char* name;
        Kind kind;
        const char* country;
        const char* holds;  // a code it holds begins so, or the row it holds
    };
    const Land lands[] = {
        {"Virginia", Kind::Then, "US", "US.WV"},
        {"Massachusetts", Kind::Then, "US", "US.ME"},
        {"North Carolina", Kind::Then, "US", "US.TN"},
        {"North-West Territories", Kind::Then, "CA", "CA.11"},
        {"Assiniboia", Kind::Land, "CA", "CA.11"},
        {"Athabasca", Kind::Land, "CA", "CA.01"},
        {"District of Alberta", Kind::Land, "CA", ""},
        {"Cape Breton Island", Kind::Land, "CA", "CA.07."},
        {"United States", Kind::Land, "US", "PR"},
        {"Peru", Kind::Then, "PE", "CL.15"},
        {"Bolivia", Kind::Then, "BO", "CL.03"},
        {"Colombia", Kind::Then, "CO", "PA"},
        {"Panama Canal Zone", Kind::Land, "PA", "PA.04."},
        {"Republic of Santo Domingo", Kind::Land, "DO", ""},
        {"Saint-Domingue", Kind::Land, "HT", ""},
        {"Syria", Kind::Then, "SY", "LB"},
        {"Mount Lebanon", Kind::Then, "LB", "LB.08"},
        {"Romania", Kind::Then, "RO", "Bukovina"},
        {"Punjab Province", Kind::Then, "PK", "IN.23"},
        {"Bengal", Kind::Land, "IN", "BD"},
        {"Bombay Presidency", Kind::Land, "IN", "PK.05"},
        {"Madras Presidency", Kind::Land, "IN", "IN.25"},
        {"Central Provinces", Kind::Land, "IN", "IN.35"},
        {"United Provinces", Kind::Then, "IN", "IN.39"},
        {"North-West Frontier Province", Kind::Land, "PK", ""},
        {"Département d'Alger", Kind::Land, "DZ", "DZ.20"},
        {"Département d'Oran", Kind::Land, "DZ", "DZ.15"},
        {"Département de Constantine", Kind::Land, "DZ", "DZ.12"},
        {"Auckland Province", Kind::Then, "NZ", "NZ.G1"},
        {"Otago Province", Kind::Then, "NZ", "NZ.F8"},
        {"Perm", Kind::Land, "RU", "RU.71"},
        {"Tobolsk", Kind::Land, "RU", "RU.78"},
        {"Charente-Inférieure", Kind::Land, "FR", ""},
        {"Seine-et-Oise", Kind::Land, "FR", "FR.11."},
        {"Bretagne", Kind::Land, "FR", "FR.52.44"},
        {"Savoie", Kind::Then, "FR", "FR.84.74"},
        {"Béarn", Kind::Land, "FR", "FR.75.64"},
        {"Provence", Kind::Land, "FR", "FR.93."},
        {"Cataluña", Kind::Land, "ES", ""},
        {"Castilla la Vieja", Kind::Land, "ES", "ES.55."},
        {"Algarve", Kind::Land, "PT", "PT.09"},
        {"Trás-os-Montes", Kind::Land, "PT", "PT.05"},
        {"Dutch West Indies", Kind::Region, "CW", "SR"},
        {"West Indies", Kind::Region, "CU", "VI"},
        {"British West Indies", Kind::Region, "JM", "BM"},
        {"Scandinavia", Kind::Region, "SE", "DK"},
        {"Sint Eustatius", Kind::Land, "BQ", ""},
    };
    for (const auto& land : lands) {
        auto row = std::ranges::find(rows, land.name, &HistoricArea::name);
        ASSERT_NE(row, rows.end()) << land.name;
        EXPECT_EQ(row->kind, land.kind) << land.name;
        EXPECT_EQ(country_of(*row), land.country) << land.name;
        std::string_view holds = land.holds;
        if (holds.empty()) {
            EXPECT_TRUE(row->is && row->holds.empty()) << land.name;
            continue;
        }
        EXPECT_TRUE(std::ranges::any_of(row->holds, [&](const AreaRef& place) {
            return place.code.empty() ? place.name == holds : place.code.starts_with(holds);
        })) << land.name;
    }
}

// In the assembled data, what records write finds the places of their time: the names of a land, a
// widened place or a town, a land's names as a qualifier only, and the abbreviations that stand for
// two places; a region of several countries lies in none, and a state of its time holds what it
// lost only where it holds no place of a text's name.
TEST_F(HistoricTable, FormsRecordsWriteFindThePlacesOfTheirTime) {
    const auto& whole = whole_assembly(files, rows);
    ASSERT_TRUE(whole) << whole.error().message;
    const auto& assembly = *whole;
    std::map<std::string, const BuiltPlace*> by_id;
    for (const auto& place : assembly.places) by_id[place.id] = &place;
    auto place = [&](const std::string& id) {
        auto found = by_id.find(id);
        return found == by_id.end() ? nullptr : found->second;
    };
    struct Form {
        const char* form;  // normalised
        const char* id;
    };
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::ranges::find(names, name) != names.end();
    };
    const Form named[] = {
        {"assiniboia", "historic:CA.assiniboia"},
        {"north west territories", "admin1:CA.13"},
        {"charente inferieure", "admin2:FR.75.17"},
        {"vascongadas", "admin1:ES.59"},
        {"cataluna", "admin1:ES.56"},
        {"st eustatius", "admin1:BQ.SE"},
        {"canal zone", "historic:PA.panama-canal-zone"},
        {"perm gubernia", "admin1:RU.90"},
        {"ufa gubernia", "historic:RU.ufa"},
        {"mont liban", "admin1:LB.05"},
        {"north west frontier province", "admin1:PK.03"},
        {"united provinces", "admin1:IN.36"},
        {"auckland province", "admin1:NZ.E7"},
        {"bearn", "historic:FR.bearn"},
        {"rawal pindi", "geonames:1166993"},
        {"aspinwall", "geonames:3712076"},
        {"york", "geonames:6167865"},
        {"bytown", "geonames:6094817"},
        {"leningrad", "geonames:498817"},
        {"contae chorcaí", "admin2:IE.M.04"},
        {"co chorcaí", "admin2:IE.M.04"},
        {"co na gaillimhe", "admin2:IE.C.10"},
        {"co leix", "admin2:IE.L.15"},
        {"tipperary n r", "admin2:IE.M.26"},
        {"tír eoghain", "historic:GB.NIR.county-tyrone"},
        {"saorstát éireann", "country:IE"},
        {"n ireland", "admin1:GB.NIR"},
        {"oppland", "historic:NO.oppland"},
        {"hordaland", "historic:NO.hordaland"},
        {"dalsland", "historic:SE.dalsland"},
        {"uppland", "historic:SE.uppland"},
    };
    for (const auto& form : named) {
        const auto* found = place(form.id);
        ASSERT_NE(found, nullptr) << form.id;
        EXPECT_TRUE(has(found->names, form.form) || has(found->plain_names, form.form)) << form.form;
    }
    const Form qualifiers[] = {
        {"bombay", "historic:IN.bombay-presidency"},
        {"madras", "historic:IN.madras-presidency"},
        {"alger", "historic:DZ.departement-d-alger"},
        {"oran", "historic:DZ.departement-d-oran"},
        {"santo domingo", "country:DO"},
    };
    // The fylker of 1919-2019 are no names of the amter they grew from.
    for (const auto& [form, id] :
         {std::pair{"oppland", "historic:NO.kristians"}, {"hedmark", "historic:NO.hedemarken"}}) {
        const auto* amt = place(id);
        ASSERT_NE(amt, nullptr) << id;
        EXPECT_FALSE(has(amt->names, form)) << form;
    }
    for (const auto& form : qualifiers) {
        const auto* found = place(form.id);
        ASSERT_NE(found, nullptr) << form.id;
        EXPECT_TRUE(has(found->qualifier_names, form.form)) << form.form;
        EXPECT_FALSE(has(found->names, form.form)) << form.form;
    }
    const AbbreviationRow abbreviations[] = {
        {"d w i", "country:VI"},
        {"dwi", "historic:CW.dutch-west-indies"},
        {"n w t", "admin1:CA.13"},
        {"nwt", "historic:US.northwest-territory"},
        {"c b", "historic:CA.cape-breton-island"},
        {"cz", "historic:PA.panama-canal-zone"},
        {"col", "admin1:MX.08"},
        {"col", "admin1:US.CO"},
        {"n h", "admin1:NL.07"},
        {"u p", "admin1:IN.36"},
    };
    for (const auto& row : abbreviations)
        EXPECT_TRUE(std::ranges::binary_search(assembly.abbreviations, row)) << row.form << " " << row.place_id;
    for (const auto* id : {"historic:CU.west-indies", "historic:JM.british-west-indies",
                           "historic:CW.dutch-west-indies", "historic:SE.scandinavia"}) {
        const auto* region = place(id);
        ASSERT_NE(region, nullptr) << id;
        EXPECT_EQ(region->parent_id, std::nullopt) << id;
    }
    EXPECT_EQ(place("historic:CA.assiniboia")->parent_id, "country:CA");
    auto member = [&](const std::string& area, const std::string& held) {
        return std::ranges::find_if(
            assembly.members, [&](const AreaMember& row) { return row.area_id == area && row.member_id == held; });
    };
    auto west_virginia = member("admin1:US.VA", "admin1:US.WV");
    ASSERT_NE(west_virginia, assembly.members.end());
    EXPECT_TRUE(west_virginia->fallback);
    auto puerto_rico = member("country:US", "country:PR");
    ASSERT_NE(puerto_rico, assembly.members.end());
    EXPECT_FALSE(puerto_rico->fallback);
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
// Irish or Welsh, the areas of the table of names shown by the names it gives (every county of
// Ireland "County X"), Romanian names in Romanian letters, the kinds of the areas named like a town,
// each kind of area of Italy, Spain and Germany in one form, names with their country's letters,
// comune seats without their wards,
// and Puerto Rico's seats outside their barrios; a region named like no town stays bare, and so do a
// county whose name has its kind, a city that is its own state, and an Australian city's council.
TEST_F(HistoricTable, TheNamesShownOnTheWholeData) {
    const auto& assembly = whole_assembly(files, rows);
    ASSERT_TRUE(assembly) << assembly.error().message;
    std::map<std::string, std::string> shown;  // the name shown last, by id: an English name comes first
    for (const auto& change : assembly->label_changes)
        if (change.why != LabelChange::Why::OutOfWard) shown[change.id] = change.to;
    const std::pair<const char*, const char*> expected[] = {
        {"admin2:IE.U.02", "County Cavan"},          // An Cabhán
        {"admin2:IE.L.18", "County Longford"},       // An Longfort
        {"admin2:IE.L.23", "County Offaly"},         // Uíbh Fhailí
        {"admin2:IE.C.20", "County Mayo"},           // Mayo County
        {"admin2:IE.M.03", "County Clare"},          // Clare
        {"admin2:GB.WLS.Y8", "Powys"},               // Sir Powys
        {"geonames:2963370", "Killarney"},           // Cill Airne
        {"geonames:2962361", "Mullingar"},           // An Muileann gCearr
        {"admin2:IE.C.25", "County Sligo"},          // Sligo
        {"admin2:IE.L.12", "County Kildare"},        // Kildare
        {"admin2:IE.M.11", "County Kerry"},          // Kerry
        {"admin2:IE.M.04", ""},                      // County Cork
        {"admin2:IE.L.39", ""},                      // South Dublin, no county of that name
        {"admin2:GB.WLS.X6", "Ceredigion"},          // County of Ceredigion
        {"admin2:FR.76.31", "Haute-Garonne"},        // Upper Garonne
        {"admin2:FR.94.2A", "Corse-du-Sud"},         // South Corsica
        {"admin1:FR.75", "Nouvelle-Aquitaine"},      // New Aquitaine
        {"admin1:IT.02", "Basilicata"},              // Basilicate
        {"admin1:IT.10", "Marche"},                  // The Marches
        {"admin2:IT.15.RG", "Provincia di Ragusa"},  // Ragusa, named like its seat
        {"admin2:IT.15.PA", "Città metropolitana di Palermo"},
        {"admin2:IT.16.FI", "Città metropolitana di Firenze"},  // Province of Florence
        {"admin2:IT.16.PI", "Provincia di Pisa"},               // Province of Pisa
        {"admin2:IT.01.AQ", "Provincia dell'Aquila"},           // Provincia dell' Aquila
        {"admin2:IT.03.VV", "Provincia di Vibo Valentia"},      // Provincia di Vibo-Valentia
        {"admin2:ES.51.CO", "Provincia de Córdoba"},            // Province of Córdoba
        {"admin2:ES.56.B", "Provincia de Barcelona"},           // Província de Barcelona
        {"admin2:ES.51.AL", "Provincia de Almería"},            // Almería
        {"admin2:DE.01.084", "Regierungsbezirk Tübingen"},      // Tübingen Region
        {"admin2:DE.07.051", "Regierungsbezirk Düsseldorf"},    // Düsseldorf District
        {"admin2:DE.02.097", "Regierungsbezirk Schwaben"},      // Swabia
        {"admin1:DE.01", "Baden-Württemberg"},                  // Baden-Wurttemberg
        {"admin1:CZ.80", "Vysočina"},                           // Vysocina
        {"admin1:FI.07", "Päijät-Häme"},                        // Paijat-Hame
        {"geonames:593733", "Ukmergė"},                         // Ukmerge, in Ukmergė
        {"geonames:3165851", "Teggiano"},                       // Teggiano-Macchiaroli
        {"geonames:3182854", "Ariano Irpino"},                  // Ariano Irpino-Martiri
        {"geonames:3179337", "Cava de' Tirreni"},               // Cava Dè Tirreni
        {"geonames:5880054", "Utqiagvik"},                      // Barrow
        {"geonames:3138076", "Snåsa"},                          // Snåase
        {"admin2:FI.01.014", "Raasepori sub-region"},           // Raaseporin
        {"geonames:682522", "Căuaș"},                           // Căuaş
        {"admin2:CA.10.06", "Montréal administrative region"},
        {"admin2:GB.ENG.B4", "City of Bradford"},
        {"admin2:GB.SCT.W6", "Stirling council area"},
        {"admin2:FI.14.142", "Seinäjoki sub-region"},   // no municipality
        {"admin2:RO.34.146628", "Municipiul Rădăuți"},  // Municipiul Rãdãuţi
        {"admin1:AT.09", ""},                           // Vienna
        {"admin1:DE.04", ""},                           // Hamburg
        {"admin1:CZ.52", ""},                           // Prague
        {"admin1:DE.16", "Berlin"},                     // State of Berlin
        {"historic:NO.kristians", "Kristians amt"},     // Kristians
        {"historic:PL.new-march", "Neumark"},           // New March, its id kept
        {"historic:DK.aalborg", "Aalborg amt"},         // Aalborg
        {"historic:SE.malmohus", "Malmöhus län"},       // Malmöhus
        {"admin1:SE.26", "Stockholms län"},             // Stockholm
        {"admin1:SE.10", ""},                           // Dalarna
        {"admin1:BR.27", "São Paulo State"},            // São Paulo
        {"admin2:AU.02.17200", ""},                     // Sydney, beside the city in New South Wales
        {"admin2:AU.04.31000", ""},                     // Brisbane
    };
    for (auto [id, after] : expected) EXPECT_EQ(shown[id], after) << id;
    // Each kind of area is shown in one form in its country: Italy's provinces and metropolitan
    // cities, Spain's provinces but its two autonomous cities, Germany's Regierungsbezirke.
    const std::pair<const char*, std::vector<std::string>> forms[] = {
        {"admin2:IT.", {"Provincia di ", "Provincia del", "Provincia autonoma di ", "Città metropolitana di "}},
        {"admin2:ES.", {"Provincia de ", "Ceuta", "Melilla"}},
        {"admin2:DE.", {"Regierungsbezirk "}},
    };
    for (const auto& place : assembly->places)
        for (const auto& [prefix, starts] : forms) {
            if (!place.id.starts_with(prefix)) continue;
            const auto& label = place.shown_name ? *place.shown_name : place.name;
            EXPECT_TRUE(std::ranges::any_of(starts, [&](const auto& start) { return label.starts_with(start); }))
                << place.id << " " << label;
        }
    auto place_of = [&](const std::string& id) -> const BuiltPlace& {
        auto place = std::ranges::find(assembly->places, id, &BuiltPlace::id);
        EXPECT_NE(place, assembly->places.end()) << id;
        return place == assembly->places.end() ? assembly->places.front() : *place;
    };
    // Siauliai takes its letters, then is named like its city.
    EXPECT_EQ(place_of("admin1:LT.61").shown_name, "Šiauliai County");
    // A search shows a place's own name beside its label: in the same letters.
    EXPECT_EQ(place_of("geonames:682522").name, "Căuaș");
    // A land lies in the country its seat lies in today.
    const std::pair<const char*, const char*> lands[] = {
        {"historic:AT.moson", "country:HU"},
        {"historic:BY.wilno-voivodeship", "country:LT"},
        {"historic:LT.suwalki", "country:PL"},
    };
    for (auto [id, parent] : lands) {
        auto place = std::ranges::find(assembly->places, id, &BuiltPlace::id);
        ASSERT_NE(place, assembly->places.end()) << id;
        EXPECT_EQ(place->parent_id, parent) << id;
    }
    // The Prussian provinces, the Free City of Danzig and Bessarabia lie in no country of today: their
    // labels are their names alone, though Königsberg lies in Russia, Stettin in Poland and Akkerman in Ukraine.
    for (const auto* id : {"historic:PL.east-prussia", "historic:PL.pomerania-prussian-province",
                           "historic:PL.free-city-of-danzig", "historic:PL.new-march", "historic:MD.bessarabia"}) {
        auto place = std::ranges::find(assembly->places, id, &BuiltPlace::id);
        ASSERT_NE(place, assembly->places.end()) << id;
        EXPECT_EQ(place->parent_id, std::nullopt) << id;
    }
    std::set<std::string> out_of_wards;
    for (const auto& change : assembly->label_changes)
        if (change.why == LabelChange::Why::OutOfWard) out_of_wards.insert(change.from + " -> " + change.to);
    EXPECT_TRUE(out_of_wards.contains("Cañabón Barrio -> Caguas"));
    EXPECT_TRUE(out_of_wards.contains("Segundo Barrio -> Ponce"));
    EXPECT_TRUE(out_of_wards.contains("San Juan Antiguo Barrio -> San Juan"));  // the capital
    // Only Puerto Rico's seats lay in their own barrios, each seat of its 78 municipalities but two; and two
    // towns named like their islands in a district of them.
    const std::set<std::string> island_towns{"Southcentral -> Saint Croix Island",
                                             "Água Grande District -> São Tomé Island"};
    for (const auto& change : out_of_wards) {
        if (island_towns.contains(change)) continue;
        EXPECT_NE(change.find("Barrio"), std::string::npos) << change;
    }
    for (const auto& change : island_towns) EXPECT_TRUE(out_of_wards.contains(change)) << change;
    EXPECT_EQ(out_of_wards.size(), 78u);
}
