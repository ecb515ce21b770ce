#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>

#include "places/gazetteer.h"
#include "places/place_candidates.h"
#include "places/test_gazetteer.h"

using namespace brevanty;
using brevanty::testing::TestGazetteer;
using brevanty::testing::TestPlace;

namespace {

// A small hierarchy with the awkward shapes a label walk meets.
std::vector<TestPlace> hierarchy() {
    return {
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois", "il"}},
        {"admin2:US.IL.167", "county", "Sangamon County", "US", "admin1:US.IL", {"sangamon county", "sangamon"}},
        {"geonames:1", "locality", "Springfield", "US", "admin2:US.IL.167", {"springfield"}, -89.64, 39.8, "IL"},
        {"admin1:US.NY", "region", "New York", "US", "country:US", {"new york"}},
        {"geonames:2", "locality", "New York", "US", "admin1:US.NY", {"new york", "nyc"}},
        {"cycle:a", "locality", "Alpha", "XX", "cycle:b", {"alpha"}},
        {"cycle:b", "region", "Beta", "XX", "cycle:a", {"beta"}},
        {"orphan", "locality", "Orphan", "XX", "missing", {"orphan"}},
        {"lake:child", "locality", "Lake", "XX", "lake:parent", {"lake"}},
        {"lake:parent", "county", "Lake", "XX", "lake:grand", {"lake"}},
        {"lake:grand", "region", "Shire", "XX", std::nullopt, {"shire"}},
        {"odd", "hamlet", "Odd", "XX", std::nullopt, {"odd"}},
    };
}

GazetteerPlace place_named(GazetteerConnection& gazetteer, const std::string& normalized, const std::string& id) {
    auto places = query_places_by_normalized_name(gazetteer, normalized);
    EXPECT_TRUE(places) << places.error().message;
    for (const auto& place : *places)
        if (place.id == id) return place;
    ADD_FAILURE() << "no place " << id << " under " << normalized;
    return {};
}

std::vector<std::string> ids_of(const std::vector<GazetteerHit>& hits) {
    std::vector<std::string> ids;
    for (const auto& hit : hits) ids.push_back(hit.id);
    return ids;
}

}  // namespace

TEST(GazetteerLevels, RanksAndHighestRank) {
    EXPECT_EQ(level_rank("locality"), 4);
    EXPECT_EQ(level_rank("county"), 3);
    EXPECT_EQ(level_rank("region"), 2);
    EXPECT_EQ(level_rank("country"), 1);
    EXPECT_EQ(level_rank("Locality"), 0);
    EXPECT_EQ(level_rank("hamlet"), 0);
    EXPECT_EQ(place_level({}), 0);
    GazetteerPlace odd{.level = "hamlet"}, country{.level = "country"}, county{.level = "county"};
    EXPECT_EQ(place_level({odd}), 0);
    EXPECT_EQ(place_level({odd, country}), 1);
    EXPECT_EQ(place_level({country, county, odd}), 3);
}

TEST(GazetteerOpen, MissingFileFailsAndIsNotCreated) {
    brevanty::testing::TempFolder folder;
    auto file = folder.path() / "gazetteer.sqlite";
    auto opened = open_gazetteer_readonly(file);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().message, "unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(GazetteerOpen, NotADatabaseFailsAtTheFirstQuery) {
    brevanty::testing::TempFolder folder;
    auto file = folder.path() / "gazetteer.sqlite";
    std::ofstream(file) << std::string(4096, 'x');
    auto gazetteer = open_gazetteer_readonly(file);
    ASSERT_TRUE(gazetteer) << gazetteer.error().message;
    auto places = query_places_by_normalized_name(*gazetteer, "paris");
    ASSERT_FALSE(places);
    EXPECT_EQ(places.error().message, "file is not a database");
}

TEST(GazetteerRows, IntegerCoordinatesNullAdmin1AndNullLatitude) {
    TestGazetteer fixture({});
    fixture.execute(
        "INSERT INTO places VALUES('int','locality','Intville','US',NULL,7,8,NULL);"
        "INSERT INTO places VALUES('a1','locality','Coded','US','IL',1.5,2.5,NULL);"
        "INSERT INTO places VALUES('nul','locality','Nullton','US',NULL,1.0,NULL,NULL);"
        "INSERT INTO place_names VALUES('int','intville'),('a1','coded'),('nul','nullton'),('int','shared'),"
        "('nul','shared');");
    auto gazetteer = open_gazetteer_readonly(fixture.file());
    ASSERT_TRUE(gazetteer);

    auto whole = query_places_by_normalized_name(*gazetteer, "intville");
    ASSERT_TRUE(whole) << whole.error().message;
    ASSERT_EQ(whole->size(), 1u);
    EXPECT_EQ(whole->front(), (GazetteerPlace{.id = "int",
                                              .level = "locality",
                                              .name = "Intville",
                                              .country_code = "US",
                                              .admin1_code = std::nullopt,
                                              .longitude = 7.0,
                                              .latitude = 8.0,
                                              .label = ""}));
    auto coded = query_places_by_normalized_name(*gazetteer, "coded");
    ASSERT_TRUE(coded);
    EXPECT_EQ(coded->front().admin1_code, std::optional<std::string>("IL"));

    // One bad row fails the whole query, also when good rows come with it.
    for (const char* name : {"nullton", "shared"}) {
        auto failed = query_places_by_normalized_name(*gazetteer, name);
        ASSERT_FALSE(failed) << name;
        EXPECT_EQ(failed.error().message, "Invalid column type Null at index: 6, name: latitude");
    }
    auto search = search_gazetteer_places(fixture.file(), "null");
    ASSERT_FALSE(search);
    EXPECT_EQ(search.error().message, "Invalid column type Null at index: 6, name: latitude");
}

TEST(GazetteerLookup, ExactNormalizedNamesOnlyAndEachPlaceOnce) {
    TestGazetteer fixture(hierarchy());
    // A repeated name row, and a name stored in another form than the normalised one.
    fixture.execute(
        "INSERT INTO place_names VALUES('geonames:1','springfield');"
        "INSERT INTO places VALUES('raw','locality','Capital Town','XX',NULL,1,2,NULL);"
        "INSERT INTO place_names VALUES('raw','Capital Town');");
    auto gazetteer = open_gazetteer_readonly(fixture.file());
    ASSERT_TRUE(gazetteer);
    auto springfield = query_places_by_normalized_name(*gazetteer, "springfield");
    ASSERT_TRUE(springfield);
    ASSERT_EQ(springfield->size(), 1u);
    EXPECT_EQ(springfield->front().id, "geonames:1");
    EXPECT_EQ(springfield->front().label, "");

    auto new_york = query_places_by_normalized_name(*gazetteer, "new york");
    ASSERT_TRUE(new_york);
    std::set<std::string> ids;
    for (const auto& place : *new_york) ids.insert(place.id);
    EXPECT_EQ(ids, (std::set<std::string>{"admin1:US.NY", "geonames:2"}));

    for (const char* absent : {"capital town", "springfiel", "springfield il", ""}) {
        auto none = query_places_by_normalized_name(*gazetteer, absent);
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->empty()) << absent;
    }
}

// A look-up by name answers the same whatever was asked on the connection before: the towns our lists
// add beside the counted ones, each of its standing.
TEST(GazetteerLookup, AddedTownsAnswerBesideCountedOnesWithTheirStanding) {
    auto places = hierarchy();
    places.push_back(
        {"town:US:post:39.9:-89.7:Springfield", "locality", "Springfield", "US", "admin1:US.IL", {"springfield"}});
    places.push_back(
        {"town:US:39.7:-89.6:Springfield", "locality", "Springfield", "US", "admin1:US.IL", {"springfield"}});
    places.push_back(
        {"town:GB:suburb:51.53:-0.08:Shoreditch", "locality", "Shoreditch", "GB", std::nullopt, {"shoreditch"}});
    TestGazetteer fixture(places);
    auto gazetteer = open_gazetteer_readonly(fixture.file());
    ASSERT_TRUE(gazetteer);
    std::map<std::string, Standing> expected{
        {"geonames:1", Standing::Counted},
        {"town:US:post:39.9:-89.7:Springfield", Standing::PostOffice},
        {"town:US:39.7:-89.6:Springfield", Standing::Listed},
    };
    for (int asked = 0; asked < 2; ++asked) {
        auto found = query_places_by_normalized_name(*gazetteer, "springfield");
        ASSERT_TRUE(found);
        std::map<std::string, Standing> standing;
        for (const auto& place : *found) standing.emplace(place.id, standing_of(place.id));
        EXPECT_EQ(standing, expected) << "asked " << asked << " times before";
        ASSERT_TRUE(query_places_by_normalized_name(*gazetteer, "shoreditch"));
    }
    EXPECT_EQ(standing_of("town:GB:suburb:51.53:-0.08:Shoreditch"), Standing::OurTable);
    EXPECT_EQ(standing_of("admin1:US.IL"), Standing::Counted);
}

TEST(GazetteerLabel, WalksParentsSkippingRepeatsAndCycles) {
    TestGazetteer fixture(hierarchy());
    auto gazetteer = open_gazetteer_readonly(fixture.file());
    ASSERT_TRUE(gazetteer);
    struct Case {
        const char* name;
        const char* id;
        const char* label;
    };
    const Case cases[] = {
        {"springfield", "geonames:1", "Springfield, Sangamon County, Illinois, United States"},
        {"sangamon", "admin2:US.IL.167", "Sangamon County, Illinois, United States"},
        {"new york", "geonames:2", "New York, United States"},  // the region's repeated name left out
        {"usa", "country:US", "United States"},
        {"alpha", "cycle:a", "Alpha, Beta"},    // A -> B -> A stops
        {"orphan", "orphan", "Orphan"},         // parent id with no row
        {"lake", "lake:child", "Lake, Shire"},  // same-named parent, then grandparent
    };
    for (const auto& c : cases) {
        auto place = place_named(*gazetteer, c.name, c.id);
        auto label = gazetteer_place_label(*gazetteer, place);
        ASSERT_TRUE(label) << label.error().message;
        EXPECT_EQ(*label, c.label) << c.id;
    }
    // A place given by id alone (no row) is labelled with its own name.
    auto label = gazetteer_place_label(*gazetteer, GazetteerPlace{.id = "nowhere", .name = "Nowhere"});
    ASSERT_TRUE(label);
    EXPECT_EQ(*label, "Nowhere");
}

TestPlace counted(TestPlace place, int64_t people) {
    place.population = people;
    return place;
}

// Places the builder shows by another name than their own: a county named like its town, with its
// kind; a town the data names in Irish, by its English name; two towns of one name in one region,
// one of them in a county of its name; a town and the county of its name it lies in.
std::vector<TestPlace> shown_elsewhere() {
    return {
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin1:IE.C", "region", "Connacht", "IE", "country:IE", {"connacht"}},
        {"admin1:IE.M", "region", "Munster", "IE", "country:IE", {"munster"}},
        {"admin2:IE.C.25", "county", "Sligo", "IE", "admin1:IE.C", {"sligo"}},
        {"admin2:IE.M.11", "county", "Kerry", "IE", "admin1:IE.M", {"kerry"}},
        {"geonames:1", "locality", "Sligo", "IE", "admin2:IE.C.25", {"sligo"}},
        {"geonames:2", "locality", "Cill Airne", "IE", "admin2:IE.M.11", {"cill airne", "killarney"}},
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.WLS", "region", "Wales", "GB", "country:GB", {"wales"}},
        {"admin2:GB.WLS.Y6", "county", "Newport", "GB", "admin1:GB.WLS", {"newport"}},
        {"geonames:3", "locality", "Newport", "GB", "admin2:GB.WLS.Y6", {"newport"}},
        {"geonames:4", "locality", "Newport", "GB", "admin1:GB.WLS", {"newport"}},
        {"geonames:5", "locality", "Bala", "GB", "admin1:GB.WLS", {"bala"}, -3.60, 52.91},
        {"geonames:6", "locality", "Bala", "GB", "admin1:GB.WLS", {"bala"}, -3.20, 51.50},
        {"geonames:7", "locality", "Llanycil", "GB", "admin1:GB.WLS", {"llanycil"}, -3.61, 52.90},
        {"geonames:8", "locality", "Corwen", "GB", "admin1:GB.WLS", {"corwen"}, -3.37, 52.98},
        {"geonames:9", "locality", "Caerphilly", "GB", "admin1:GB.WLS", {"caerphilly"}, -3.22, 51.57},
        {"geonames:10", "locality", "Nant", "GB", "admin1:GB.WLS", {"nant"}, -3.21, 51.52},
        {"geonames:11", "locality", "Nant", "GB", "admin1:GB.WLS", {"nant"}, -3.21, 51.52},
        {"country:PT", "country", "Portugal", "PT", std::nullopt, {"portugal"}},
        {"admin1:PT.13", "region", "Leiria", "PT", "country:PT", {"leiria"}},
        {"geonames:12", "locality", "Leiria", "PT", "admin1:PT.13", {"leiria"}},
        {"country:ZW", "country", "Zimbabwe", "ZW", std::nullopt, {"zimbabwe"}},
        {"admin1:ZW.10", "region", "Harare", "ZW", "country:ZW", {"harare"}},
        {"geonames:13", "locality", "Harare", "ZW", "admin1:ZW.10", {"harare"}},
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        {"admin1:IT.06", "region", "Friuli Venezia Giulia", "IT", "country:IT", {"friuli venezia giulia"}},
        counted({"admin2:IT.06.UD", "county", "Udine", "IT", "admin1:IT.06", {"udine"}}, 530000),
        counted({"geonames:14", "locality", "Udine", "IT", "admin2:IT.06.UD", {"udine"}}, 100000),
        counted({"admin2:IT.06.GO", "county", "Gorizia", "IT", "admin1:IT.06", {"gorizia"}}, 140000),
        counted({"geonames:15", "locality", "Gorizia", "IT", "admin2:IT.06.GO", {"gorizia"}}, 50000),
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        {"admin1:MX.06", "region", "Chihuahua", "MX", "country:MX", {"chihuahua"}},
        {"geonames:16", "locality", "Chihuahua", "MX", "admin1:MX.06", {"chihuahua"}},
        {"country:RE", "country", "Reunion", "RE", std::nullopt, {"reunion"}},
        {"admin1:RE.RE", "region", "Reunion", "RE", "country:RE", {"reunion"}},
        {"admin2:RE.RE.974", "county", "Réunion", "RE", "admin1:RE.RE", {"réunion"}},
        {"geonames:17", "locality", "Saint-Pierre", "RE", "admin2:RE.RE.974", {"saint pierre"}},
        {"country:GP", "country", "Guadeloupe", "GP", std::nullopt, {"guadeloupe"}},
        {"admin1:GP.GP", "region", "Guadeloupe", "GP", "country:GP", {"guadeloupe"}},
        {"admin2:GP.GP.971", "county", "Guadeloupe", "GP", "admin1:GP.GP", {"guadeloupe"}},
        {"geonames:18", "locality", "Trois-Rivières", "GP", "admin2:GP.GP.971", {"trois rivières"}},
    };
}

// The people of the towns in Wales: Bala's hamlet lies nearer than the town larger than it.
std::vector<TestPlace> shown_elsewhere_with_people() {
    auto places = shown_elsewhere();
    const std::map<std::string, int64_t> people{{"geonames:5", 2000}, {"geonames:6", 500},   {"geonames:7", 100},
                                                {"geonames:8", 2300}, {"geonames:9", 41000}, {"geonames:10", 50},
                                                {"geonames:11", 50}};
    for (auto& place : places)
        if (auto found = people.find(place.id); found != people.end()) place.population = found->second;
    return places;
}

void show_names(const TestGazetteer& fixture) {
    fixture.execute(
        "CREATE TABLE shown_names(place_id TEXT PRIMARY KEY NOT NULL,shown TEXT NOT NULL) WITHOUT ROWID;"
        "INSERT INTO shown_names VALUES('admin2:IE.C.25','County Sligo'),('geonames:2','Killarney'),"
        "('admin1:PT.13','Leiria District'),('admin1:ZW.10','Harare City'),('admin2:IT.06.UD','Provincia di Udine'),"
        "('admin2:IT.06.GO','Provincia di Gorizia');");
}

TEST(GazetteerLabel, ShowsTheNamesTheBuilderShowsLeavingOutAnAreaNamedLikeItsTown) {
    struct Case {
        const char* name;
        const char* id;
        const char* shown;    // the label where the builder shows names
        const char* as_data;  // the label of a gazetteer without them
    };
    const Case cases[] = {
        {"sligo", "admin2:IE.C.25", "County Sligo, Connacht, Ireland", "Sligo, Connacht, Ireland"},
        // A county of Ireland shown with its word stays beside its town, which is never the county.
        {"sligo", "geonames:1", "Sligo, County Sligo, Connacht, Ireland", "Sligo, Connacht, Ireland"},
        {"killarney", "geonames:2", "Killarney, Kerry, Munster, Ireland", "Cill Airne, Kerry, Munster, Ireland"},
        {"kerry", "admin2:IE.M.11", "Kerry, Munster, Ireland", "Kerry, Munster, Ireland"},
        // A region named like its town stays where it is shown by its kind, unless that says it is the city.
        {"leiria", "geonames:12", "Leiria, Leiria District, Portugal", "Leiria, Portugal"},
        {"harare", "geonames:13", "Harare, Zimbabwe", "Harare, Zimbabwe"},
        // So does a county of three times its town's people or more, not one that is mostly the town.
        {"udine", "geonames:14", "Udine, Provincia di Udine, Friuli Venezia Giulia, Italy",
         "Udine, Friuli Venezia Giulia, Italy"},
        {"gorizia", "geonames:15", "Gorizia, Friuli Venezia Giulia, Italy", "Gorizia, Friuli Venezia Giulia, Italy"},
        // Mexico's records name a town and its state of one name both; the state alone is named once.
        {"chihuahua", "geonames:16", "Chihuahua, Chihuahua, Mexico", "Chihuahua, Chihuahua, Mexico"},
        {"chihuahua", "admin1:MX.06", "Chihuahua, Mexico", "Chihuahua, Mexico"},
        // An area, a region and a country of one name, written with and without its accent, are named once.
        {"saint pierre", "geonames:17", "Saint-Pierre, Réunion", "Saint-Pierre, Réunion"},
        {"trois rivières", "geonames:18", "Trois-Rivières, Guadeloupe", "Trois-Rivières, Guadeloupe"},
    };
    for (bool shown : {false, true}) {
        TestGazetteer fixture(shown_elsewhere());
        if (shown) show_names(fixture);
        auto gazetteer = open_gazetteer_readonly(fixture.file());
        ASSERT_TRUE(gazetteer);
        for (const auto& c : cases) {
            auto place = place_named(*gazetteer, c.name, c.id);
            // The matching reads the place's own name, whatever the label shows.
            EXPECT_NE(place.name, "County Sligo");
            auto label = gazetteer_place_label(*gazetteer, place);
            ASSERT_TRUE(label) << label.error().message;
            EXPECT_EQ(*label, shown ? c.shown : c.as_data) << c.id;
        }
    }
}

TEST(GazetteerLabel, PlacesOfOneAnswerWithEqualLabelsAreToldApart) {
    TestGazetteer fixture(shown_elsewhere_with_people());
    auto gazetteer = open_gazetteer_readonly(fixture.file());
    ASSERT_TRUE(gazetteer);
    struct Case {
        std::vector<std::pair<const char*, const char*>> places;  // normalised name, id
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // The county encloses the town of its label: it says its level.
        {{{"newport", "admin2:GB.WLS.Y6"}, {"newport", "geonames:3"}},
         {"Newport (county), Wales, United Kingdom", "Newport, Wales, United Kingdom"}},
        // The town in the county of its name gets the county its label left out.
        {{{"newport", "geonames:3"}, {"newport", "geonames:4"}},
         {"Newport, Newport, Wales, United Kingdom", "Newport, Wales, United Kingdom"}},
        // Towns the data encloses alike say the town each lies near, a larger one before a nearer
        // hamlet.
        {{{"bala", "geonames:5"}, {"bala", "geonames:6"}},
         {"Bala, near Corwen, Wales, United Kingdom", "Bala, near Caerphilly, Wales, United Kingdom"}},
        // Nothing in the data tells these apart: both lie near one town, and their labels stay.
        {{{"nant", "geonames:10"}, {"nant", "geonames:11"}},
         {"Nant, Wales, United Kingdom", "Nant, Wales, United Kingdom"}},
        // Labels that differ already stay as they are.
        {{{"sligo", "geonames:1"}, {"kerry", "admin2:IE.M.11"}},
         {"Sligo, Connacht, Ireland", "Kerry, Munster, Ireland"}},
    };
    for (const auto& c : cases) {
        std::vector<GazetteerPlace> places;
        for (auto [name, id] : c.places) places.push_back(place_named(*gazetteer, name, id));
        ASSERT_TRUE(label_places_apart(*gazetteer, places));
        std::vector<std::string> labels;
        for (const auto& place : places) labels.push_back(place.label);
        EXPECT_EQ(labels, c.labels);
    }
    // The review's candidates of a text are told apart the same way.
    for (const char* text : {"Newport", "Bala, Wales"}) {
        auto candidates = match_place_candidates(fixture.file(), text);
        ASSERT_TRUE(candidates) << candidates.error().message;
        std::set<std::string> labels;
        for (const auto& candidate : *candidates) labels.insert(candidate.address.label);
        EXPECT_GE(candidates->size(), 2u) << text;
        EXPECT_EQ(labels.size(), candidates->size()) << text;
    }
    // A label given beforehand is kept and compared as given.
    std::vector<GazetteerPlace> given{place_named(*gazetteer, "sligo", "geonames:1")};
    given.front().label = "Sligo town";
    ASSERT_TRUE(label_places_apart(*gazetteer, given));
    EXPECT_EQ(given.front().label, "Sligo town");
}

TEST(GazetteerSearch, ShortQueriesAnswerNothingWithoutOpening) {
    brevanty::testing::TempFolder folder;
    auto missing = folder.path() / "none.sqlite";
    for (const char* query : {"a", "", "!!", " A ", "-"}) {
        auto hits = search_gazetteer_places(missing, query);
        ASSERT_TRUE(hits) << query;
        EXPECT_TRUE(hits->empty());
    }
    // One letter of two bytes is long enough, so the missing file is opened and fails.
    auto hits = search_gazetteer_places(missing, "é");
    ASSERT_FALSE(hits);
    EXPECT_EQ(hits.error().message, "unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

class GazetteerSearchOrder : public ::testing::TestWithParam<bool> {
protected:
    // Without the index the search scans; with it, it must answer the same.
    void SetUp() override {
        if (GetParam()) {
            ASSERT_TRUE(write_gazetteer_search_index(fixture.file(), {.hot_prefix_rows = 2, .hot_list_length = 3}));
        }
    }
    TestGazetteer fixture{{
        {"fr:paris", "locality", "Paris", "FR", std::nullopt, {"paris"}},
        {"fr:p11", "locality", "Paris 11e Arrondissement", "FR", std::nullopt, {"paris 11e arrondissement"}},
        {"fr:region", "region", "A Paris Region", "FR", std::nullopt, {"paris region", "a paris region"}},
        {"fr:parisot", "locality", "Parisot", "FR", std::nullopt, {"parisot"}},
        // Found first through a longer name, yet it has a name equal to the query.
        {"fr:zed", "locality", "Zparis", "FR", std::nullopt, {"paris 9e", "paris"}},
        {"fr:country", "country", "Parisland", "FR", std::nullopt, {"parisland"}},
    }};
};

TEST_P(GazetteerSearchOrder, ExactNamesThenLocalitiesThenNames) {
    auto hits = search_gazetteer_places(fixture.file(), "Paris!");
    ASSERT_TRUE(hits) << hits.error().message;
    EXPECT_EQ(ids_of(*hits),
              (std::vector<std::string>{"fr:paris", "fr:zed", "fr:p11", "fr:parisot", "fr:region", "fr:country"}));
    auto longer = search_gazetteer_places(fixture.file(), "PARIS 1");
    ASSERT_TRUE(longer);
    EXPECT_EQ(ids_of(*longer), std::vector<std::string>{"fr:p11"});
    auto none = search_gazetteer_places(fixture.file(), "parisx");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

INSTANTIATE_TEST_SUITE_P(ScanAndIndex, GazetteerSearchOrder, ::testing::Bool());

TEST(GazetteerSearch, AtMostTwelveHitsWithLabelsAndJson) {
    auto places = hierarchy();
    for (int i = 1; i <= 15; ++i) {
        auto name = "Town " + std::string(i < 10 ? "0" : "") + std::to_string(i);
        places.push_back(
            {"town:" + std::to_string(i), "locality", name, "US", "admin1:US.IL", {normalize_place_text(name)}});
    }
    TestGazetteer fixture(places);
    auto hits = search_gazetteer_places(fixture.file(), "town");
    ASSERT_TRUE(hits) << hits.error().message;
    ASSERT_EQ(hits->size(), 12u);
    EXPECT_EQ(hits->front().name, "Town 01");
    EXPECT_EQ(hits->back().name, "Town 12");
    EXPECT_EQ(hits->front().label, "Town 01, Illinois, United States");

    auto spring = search_gazetteer_places(fixture.file(), "Spring");
    ASSERT_TRUE(spring);
    ASSERT_EQ(spring->size(), 1u);
    EXPECT_EQ(json::to_json(*spring),
              R"([{"id":"geonames:1","name":"Springfield","label":"Springfield, Sangamon County, Illinois, )"
              R"(United States","level":"locality","countryCode":"US","longitude":-89.64,"latitude":39.8}])");
}

// The index must answer exactly what the scan answers, for every prefix of every name, whatever
// its sizes: lists cut short, exact names that crowd a list, prefixes inside multi-byte letters.
TEST(GazetteerSearchIndex, AnswersWhatTheScanAnswers) {
    std::mt19937 random(7);
    const std::vector<std::string> syllables{"sa", "san", "ta", "é", "ö", "σ", "a", "n", " "};
    const std::vector<std::string> levels{"locality", "region", "county", "country", "hamlet"};
    std::vector<TestPlace> places;
    std::set<std::string> prefixes;
    for (int i = 0; i < 160; ++i) {
        TestPlace place{"p" + std::to_string(i), levels[random() % levels.size()], "", "XX", std::nullopt, {}};
        int name_count = 1 + static_cast<int>(random() % 3);
        for (int n = 0; n < name_count; ++n) {
            std::string name;
            int length = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < length; ++k) name += syllables[random() % syllables.size()];
            name = normalize_place_text(name);
            if (name.empty()) continue;
            place.names.push_back(name);
            for (std::size_t cut = 1; cut <= name.size(); ++cut) prefixes.insert(name.substr(0, cut));
        }
        place.name = "Name " + std::to_string(random() % 40);  // equal names, ordered by id
        places.push_back(std::move(place));
    }
    prefixes.insert("zz");
    prefixes.insert("sanz");

    for (auto options : {GazetteerSearchIndexOptions{1, 1}, GazetteerSearchIndexOptions{2, 12},
                         GazetteerSearchIndexOptions{5, 20}, GazetteerSearchIndexOptions{}}) {
        TestGazetteer fixture(places);
        ASSERT_TRUE(write_gazetteer_search_index(fixture.file(), options));
        for (const auto& prefix : prefixes) {
            auto scanned = detail::search_gazetteer_by_scan(fixture.file(), prefix);
            auto indexed = search_gazetteer_places(fixture.file(), prefix);
            ASSERT_TRUE(scanned && indexed) << prefix;
            EXPECT_EQ(*indexed, *scanned) << "prefix \"" << prefix << "\" rows " << options.hot_prefix_rows << " list "
                                          << options.hot_list_length;
        }
    }
}
