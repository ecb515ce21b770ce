// The reading of a place text and its matching against a small gazetteer made for this target:
// words of doubt and nearness, notes in brackets, "near" parts, site words, places not named,
// abbreviations, names of their time, lands with members and towns within 30 km of each other.
// Texts of hundreds of parts must stay bounded in time and memory, and the map's place must be the
// one candidate of high confidence.
#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "places/gazetteer.h"
#include "places/place_candidates.h"
#include "places/place_reading.h"
#include "places/test_gazetteer.h"

using namespace brevanty;
using brevanty::testing::TestPlace;

namespace {

// Room for texts of hundreds of parts; scripts/fuzz.sh gives libFuzzer the same bound.
constexpr std::size_t max_text_bytes = 64 * 1024;

TestPlace area(std::string id, std::string level, std::string name, std::string country,
               std::optional<std::string> parent, std::vector<std::string> names) {
    return TestPlace{std::move(id),      std::move(level),  std::move(name),
                     std::move(country), std::move(parent), std::move(names)};
}

TestPlace country(std::string code, std::string name, std::vector<std::string> names) {
    auto id = "country:" + code;
    return area(std::move(id), "country", std::move(name), std::move(code), std::nullopt, std::move(names));
}

// A town of this many people at its point, found by its normalised name and the further names.
TestPlace town(std::string id, std::string name, std::string country, std::string parent, double latitude,
               double longitude, int64_t people, std::vector<std::string> names = {}) {
    names.insert(names.begin(), normalize_place_text(name));
    auto place =
        area(std::move(id), "locality", std::move(name), std::move(country), std::move(parent), std::move(names));
    place.latitude = latitude;
    place.longitude = longitude;
    place.population = people;
    return place;
}

template <typename Member>
TestPlace with(TestPlace place, Member member, std::vector<std::string> values) {
    place.*member = std::move(values);
    return place;
}

std::vector<TestPlace> places() {
    return {
        country("US", "United States", {"united states", "usa", "us"}),
        country("GB", "United Kingdom", {"united kingdom", "uk", "great britain"}),
        country("FR", "France", {"france"}),
        country("DE", "Germany", {"germany", "deutschland"}),
        country("PL", "Poland", {"poland", "polska"}),
        country("IE", "Ireland", {"ireland"}),
        with(country("IT", "Italy", {"italy"}), &TestPlace::holds_then, {"admin1:HR.04"}),
        country("HR", "Croatia", {"croatia"}),
        country("UA", "Ukraine", {"ukraine"}),
        country("JM", "Jamaica", {"jamaica"}),
        country("FI", "Finland", {"finland"}),
        // Regions, one named like a town, one abbreviated, one named like a region abroad.
        area("admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky", "ky"}),
        area("admin1:US.TX", "region", "Texas", "US", "country:US", {"texas", "tx"}),
        area("admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois", "il"}),
        with(area("admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}),
             &TestPlace::abbreviations, {"penna", "penn"}),
        area("admin1:US.NY", "region", "New York", "US", "country:US", {"new york", "ny"}),
        with(area("admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}), &TestPlace::abbreviations,
             {"eng"}),
        area("admin1:DE.07", "region", "Nordrhein-Westfalen", "DE", "country:DE", {"nordrhein westfalen", "nrw"}),
        area("admin1:UA.12", "region", "Kyiv Oblast", "UA", "country:UA", {"kyiv oblast", "kyiv", "kiev"}),
        area("admin1:HR.04", "region", "Istria", "HR", "country:HR", {"istria", "istra"}),
        area("admin1:JM.04", "region", "Manchester", "JM", "country:JM", {"manchester"}),
        area("admin1:PL.78", "region", "Masovian", "PL", "country:PL", {"masovian", "mazowieckie"}),
        // Counties, a historic county with a member and a code, a district named like its town.
        area("admin2:US.IL.167", "county", "Sangamon County", "US", "admin1:US.IL", {"sangamon county", "sangamon"}),
        area("admin2:US.IL.031", "county", "Cook County", "US", "admin1:US.IL", {"cook county", "cook"}),
        area("admin2:US.KY.017", "county", "Bourbon County", "US", "admin1:US.KY", {"bourbon county", "bourbon"}),
        area("admin2:DE.07.059", "county", "Regierungsbezirk Arnsberg", "DE", "admin1:DE.07",
             {"regierungsbezirk arnsberg", "arnsberg"}),
        area("admin2:GB.ENG.I2", "county", "Manchester", "GB", "admin1:GB.ENG", {"manchester"}),
        area("admin2:GB.ENG.BRD", "county", "City of Bradford", "GB", "admin1:GB.ENG", {"city of bradford"}),
        with(with(area("historic:GB.ENG.yorkshire", "county", "Yorkshire", "GB", "admin1:GB.ENG", {"yorkshire"}),
                  &TestPlace::holds, {"admin2:GB.ENG.BRD"}),
             &TestPlace::abbreviations, {"yks"}),
        // Lands of their time: one with members, one named after its capital and standing at its point.
        with(area("historic:DE.westphalia", "region", "Westphalia", "DE", "country:DE", {"westphalia", "westfalen"}),
             &TestPlace::holds, {"admin2:DE.07.059"}),
        [] {
            auto land = with(area("historic:PL.warsaw", "region", "Warsaw Governorate", "PL", "country:PL",
                                  {"warsaw governorate", "warsaw", "warszawa"}),
                             &TestPlace::holds, {"admin1:PL.78"});
            land.latitude = 52.23;
            land.longitude = 21.01;
            land.population = 1800000;
            return land;
        }(),
        // Towns of one name in several countries and states, and towns near each other.
        town("g:paris-fr", "Paris", "FR", "country:FR", 48.86, 2.35, 2100000),
        town("g:paris-ky", "Paris", "US", "admin2:US.KY.017", 38.21, -84.25, 10000),
        town("g:paris-tx", "Paris", "US", "admin1:US.TX", 33.66, -95.55, 25000),
        town("g:millersburg", "Millersburg", "US", "admin2:US.KY.017", 38.30, -84.15, 800),
        town("g:spring-il", "Springfield", "US", "admin2:US.IL.167", 39.80, -89.65, 114000),
        town("g:spring-cook", "Springfield", "US", "admin2:US.IL.031", 41.88, -87.63, 3000),
        town("g:lippstadt", "Lippstadt", "DE", "admin2:DE.07.059", 51.67, 8.35, 67000),
        town("g:arnsberg", "Arnsberg", "DE", "admin2:DE.07.059", 51.40, 8.06, 73000),
        town("g:london", "London", "GB", "admin1:GB.ENG", 51.51, -0.13, 9000000),
        town("g:westminster", "Westminster", "GB", "admin1:GB.ENG", 51.50, -0.14, 250000),
        town("g:spitalfields", "Spitalfields", "GB", "admin1:GB.ENG", 51.52, -0.07, 10000),
        town("g:buckingham", "Buckingham", "GB", "admin1:GB.ENG", 52.00, -0.99, 12000),
        town("g:st-marys", "St Mary's", "GB", "admin1:GB.ENG", 49.91, -6.31, 1600, {"saint mary s"}),
        town("g:manchester", "Manchester", "GB", "admin2:GB.ENG.I2", 53.48, -2.24, 400000),
        town("g:salford", "Salford", "GB", "admin1:GB.ENG", 53.49, -2.29, 130000),
        town("g:bradford", "Bradford", "GB", "admin2:GB.ENG.BRD", 53.79, -1.75, 350000),
        town("g:thornton", "Thornton", "GB", "admin2:GB.ENG.BRD", 53.79, -1.85, 9000),
        town("g:bradford-pa", "Bradford", "US", "admin1:US.PA", 41.96, -78.64, 8000),
        town("g:thornton-us", "Thornton", "US", "admin1:US.PA", 39.87, -75.54, 500),
        town("g:dublin", "Dublin", "IE", "country:IE", 53.35, -6.26, 1200000),
        town("g:dublin-tx", "Dublin", "US", "admin1:US.TX", 32.09, -98.34, 3600),
        town("g:home", "Home", "US", "admin1:US.PA", 40.75, -79.10, 200),
        with(town("g:pula", "Pula", "HR", "admin1:HR.04", 44.87, 13.85, 57000, {"pola"}), &TestPlace::period_names,
             {"pola"}),
        town("g:polla", "Polla", "IT", "country:IT", 40.52, 15.50, 5000, {"pola"}),
        with(town("g:kyiv", "Kyiv", "UA", "admin1:UA.12", 50.45, 30.52, 2900000), &TestPlace::left_out_names, {"kiev"}),
        with(town("g:nyc", "New York City", "US", "admin1:US.NY", 40.71, -74.01, 8800000, {"nyc"}),
             &TestPlace::region_names, {"new york"}),
        town("g:warsaw", "Warsaw", "PL", "admin1:PL.78", 52.23, 21.01, 1800000, {"warszawa"}),
        with(town("g:jyvaskyla", "Jyväskylä", "FI", "country:FI", 62.24, 25.75, 140000), &TestPlace::plain_names,
             {"jyvaskyla"}),
    };
}

const std::filesystem::path& gazetteer() {
    static const std::filesystem::path file = [] {
        auto path = fuzz::scratch_folder() / "gazetteer.sqlite";
        if (!testing::write_test_gazetteer(path, places())) std::abort();
        return path;
    }();
    return file;
}

// What the matching relies on: the parts a site word follows are parts, in order (two site words
// after one part name it twice), and no part, part of nearness or note is empty.
void check_reading(const PlaceReading& reading) {
    for (std::size_t i = 0; i < reading.sites.size(); ++i)
        if (reading.sites[i] >= reading.parts.size() || (i > 0 && reading.sites[i] < reading.sites[i - 1]))
            std::abort();
    for (const auto& texts : {reading.parts, reading.near})
        for (const auto& text : texts)
            if (text.empty()) std::abort();
    if (reading.now && reading.now->empty()) std::abort();
}

// The map settles a text exactly when it has one candidate of high confidence, or one area that holds
// a place the gazetteer does not know (asked in the review, yet known to lie there), and on that place.
void check_map_place(const std::vector<PlaceCandidate>& candidates, const std::optional<GazetteerPlace>& place) {
    bool single = candidates.size() == 1 &&
                  (candidates.front().confidence == "high" || candidates.front().rationale == unknown_place_rationale);
    if (single != place.has_value() || (single && place->id != candidates.front().id)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each look-up's DISTINCT opens a temporary table whose page cache takes 20 pages at once; under
    // the address sanitizer's quarantine every such block is fresh memory, which made a run of two
    // texts a second. Pages one at a time leave what the matching does as it is.
    if (sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) != SQLITE_OK) std::abort();
    (void)gazetteer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > max_text_bytes) return 0;
    const std::string_view text = fuzz::as_text(data, size);
    check_reading(read_place_text(text));
    // The gazetteer is sound, so no text may fail a look-up.
    auto candidates = match_place_candidates(gazetteer(), text);
    auto place = resolve_map_place(gazetteer(), text, std::nullopt);
    if (!candidates || !place) std::abort();
    check_map_place(*candidates, *place);
    return 0;
}
