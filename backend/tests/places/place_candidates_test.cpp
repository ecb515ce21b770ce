#include <gtest/gtest.h>

#include <algorithm>

#include "places/place_candidates.h"
#include "places/test_gazetteer.h"

using namespace brevanty;
using brevanty::testing::TestGazetteer;

namespace {

std::vector<std::string> ids_of(const std::vector<PlaceCandidate>& candidates) {
    std::vector<std::string> ids;
    for (const auto& candidate : candidates) ids.push_back(candidate.id);
    return ids;
}

struct MatchCase {
    const char* text;
    std::vector<std::string> ids;
    // None: "high" for one candidate, "medium" for several.
    std::string_view confidence = {};
};

// The confidence of the area a later part names where the gazetteer does not know the place the
// text names first: "medium", for the reason that the place itself is missing, and still on the map.
constexpr std::string_view its_area = "medium, its area";

// The text's candidates, most likely first, all of this confidence; the map settles the text exactly when the
// confidence is high or the answer is the area of a place the gazetteer does not know.
void expect_candidates(const TestGazetteer& fixture, const char* text, const std::vector<std::string>& ids,
                       std::string_view confidence) {
    auto candidates = match_place_candidates(fixture.file(), text);
    ASSERT_TRUE(candidates) << text << ": " << candidates.error().message;
    EXPECT_EQ(ids_of(*candidates), ids) << text;
    bool area = confidence == its_area;
    for (const auto& candidate : *candidates) {
        EXPECT_EQ(candidate.confidence, area ? "medium" : confidence) << text;
        EXPECT_EQ(candidate.rationale == unknown_place_rationale, area) << text;
        EXPECT_EQ(candidate.requires_confirmation, confidence != "high") << text;
    }
    auto resolved = resolve_map_place(fixture.file(), text, std::nullopt);
    ASSERT_TRUE(resolved) << text;
    if (confidence == "high" || area) {
        ASSERT_TRUE(resolved->has_value()) << text;
        EXPECT_EQ((*resolved)->id, ids.front()) << text;
    } else {
        EXPECT_FALSE(resolved->has_value()) << text;
    }
}

class PlaceCandidates : public ::testing::Test {
protected:
    TestGazetteer fixture{{
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}, 2.35, 48.85},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}},
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"country:ZA", "country", "South Africa", "ZA", std::nullopt, {"south africa"}},
        {"g:paris-fr", "locality", "Paris", "FR", "country:FR", {"paris"}, 2.35, 48.86, "11"},
        {"g:paris-us", "locality", "Paris", "US", "admin1:US.TX", {"paris"}},
        {"admin1:US.TX", "region", "Texas", "US", "country:US", {"texas", "tx"}},
        {"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois", "il"}},
        {"admin2:US.IL.167", "county", "Sangamon County", "US", "admin1:US.IL", {"sangamon county", "sangamon"}},
        {"admin2:US.IL.031", "county", "Cook County", "US", "admin1:US.IL", {"cook county", "cook"}},
        {"g:spring-b", "locality", "Springfield", "US", "admin2:US.IL.167", {"springfield"}, -89.65, 39.80},
        {"g:spring-a", "locality", "Springfield", "US", "admin2:US.IL.031", {"springfield"}, -87.63, 41.88},
        {"admin1:NL.05", "region", "Limburg", "NL", "country:NL", {"limburg"}},
        {"g:limburg-de", "locality", "Limburg an der Lahn", "DE", "country:DE", {"limburg an der lahn", "limburg"}},
        {"admin1:US.GA", "region", "Georgia", "US", "country:US", {"georgia"}},
        {"g:georgia-us", "locality", "Georgia", "US", "admin1:US.GA", {"georgia"}},
        {"g:georgia-za", "locality", "Georgia", "ZA", "country:ZA", {"georgia"}},
        // Towns named like countries, and countries named like towns.
        {"country:DK", "country", "Denmark", "DK", std::nullopt, {"denmark"}},
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"country:LB", "country", "Lebanon", "LB", std::nullopt, {"lebanon"}},
        {"admin1:AU.08", "region", "Western Australia", "AU", "country:AU", {"western australia"}},
        {"admin2:AU.08.1", "county", "Denmark", "AU", "admin1:AU.08", {"denmark"}},
        {"g:denmark-au", "locality", "Denmark", "AU", "admin2:AU.08.1", {"denmark"}},
        {"g:copenhagen", "locality", "Copenhagen", "DK", "country:DK", {"copenhagen", "københavn"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        {"g:lebanon-pa", "locality", "Lebanon", "US", "admin1:US.PA", {"lebanon"}},
        // Towns of one name in several states, a county named like them, namesakes abroad.
        {"admin1:US.NV", "region", "Nevada", "US", "country:US", {"nevada", "nv"}},
        {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio", "oh"}},
        {"admin1:US.KS", "region", "Kansas", "US", "country:US", {"kansas", "ks"}},
        {"admin1:US.CA", "region", "California", "US", "country:US", {"california", "ca"}},
        {"admin2:US.NV.031", "county", "Washoe County", "US", "admin1:US.NV", {"washoe county", "washoe"}},
        {"admin2:US.KS.155", "county", "Reno County", "US", "admin1:US.KS", {"reno county", "reno"}},
        {"g:reno-nv", "locality", "Reno", "US", "admin2:US.NV.031", {"reno"}, -119.81, 39.53},
        {"g:reno-oh", "locality", "Reno", "US", "admin1:US.OH", {"reno"}},
        {"g:sf-us", "locality", "San Francisco", "US", "admin1:US.CA", {"san francisco"}},
        {"country:GT", "country", "Guatemala", "GT", std::nullopt, {"guatemala"}},
        {"admin2:GT.04.01", "county", "San Francisco", "GT", "country:GT", {"san francisco"}},
        {"g:sf-gt", "locality", "San Francisco", "GT", "admin2:GT.04.01", {"san francisco"}},
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        {"g:hoya-de", "locality", "Hoya", "DE", "country:DE", {"hoya"}},
    }};

    // Each text's candidates, most likely first.
    void expect_matches(const std::vector<MatchCase>& cases) {
        for (const auto& c : cases)
            if (c.confidence.empty()) expect_match(c.text, c.ids);
            else expect_candidates(fixture, c.text, c.ids, c.confidence);
    }

    void expect_match(const char* text, const std::vector<std::string>& ids) {
        expect_candidates(fixture, text, ids, ids.size() == 1 ? "high" : "medium");
    }
};

}  // namespace

TEST_F(PlaceCandidates, CountryContextGivesOneHighCandidate) {
    auto candidates = match_place_candidates(fixture.file(), "Paris, France");
    ASSERT_TRUE(candidates) << candidates.error().message;
    ASSERT_EQ(candidates->size(), 1u);
    EXPECT_EQ(json::to_json(candidates->front()),
              R"({"id":"g:paris-fr","label":"Paris, France","locality":"Paris","county":"","region":"",)"
              R"("country":"France","countryCode":"FR","latitude":48.86,"longitude":2.35,"source":"offline",)"
              R"("confidence":"high","rationale":"Exact offline gazetteer match","alternatives":[],)"
              R"("requiresConfirmation":false})");
}

TEST_F(PlaceCandidates, SeveralMatchesAreSortedByIdAndNeedConfirmation) {
    auto candidates = match_place_candidates(fixture.file(), "Springfield");
    ASSERT_TRUE(candidates) << candidates.error().message;
    EXPECT_EQ(ids_of(*candidates), (std::vector<std::string>{"g:spring-a", "g:spring-b"}));
    for (const auto& candidate : *candidates) {
        EXPECT_EQ(candidate.confidence, "medium");
        EXPECT_EQ(candidate.rationale, "Multiple offline gazetteer matches need context");
        EXPECT_TRUE(candidate.requires_confirmation);
        EXPECT_EQ(candidate.address.country, "United States");
    }
    EXPECT_EQ(candidates->front().address.label, "Springfield, Cook County, Illinois, United States");

    auto resolved = resolve_map_place(fixture.file(), "Springfield", std::nullopt);
    ASSERT_TRUE(resolved);
    EXPECT_FALSE(resolved->has_value());
}

TEST_F(PlaceCandidates, MatchSetRules) {
    expect_matches({
        {"Paris, Paris", {"g:paris-fr", "g:paris-us"}},  // each place once
        {"Paris, Texas", {"g:paris-us"}},                // region gives the context
        {"Limburg", {"admin1:NL.05"}},                   // a region's own name is the region
        {"Georgia", {"admin1:US.GA"}},
        {"Sangamon County, Illinois", {"admin2:US.IL.167"}},
        {"Texas", {"admin1:US.TX"}},
        {"Atlantis, France", {"country:FR"}, its_area},
        {"Atlantis", {}},
        {"", {}},
        {" , ;", {}},
    });
}

// The matching weighs every part against the parts after it: a text of thousands of parts is
// matched as its first 32, and a qualifier after those says nothing.
TEST_F(PlaceCandidates, ALongTextIsMatchedAsItsFirstParts) {
    auto repeated = [](const std::string& part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += part + ", ";
        return text;
    };
    auto thousands = "Paris, " + repeated("TX", 20000) + "France";
    auto within = "Paris, " + repeated("Atlantis", 30) + "Texas";
    auto beyond = "Paris, " + repeated("Atlantis", 31) + "Texas";
    expect_matches({
        {thousands.c_str(), {"g:paris-us"}},
        {within.c_str(), {"g:paris-us"}},
        {beyond.c_str(), {"g:paris-fr", "g:paris-us"}},
    });
}

// A part that names a country stands for it, unless the parts after it name other countries only.
TEST_F(PlaceCandidates, ACountryPartIsTheCountry) {
    expect_matches({
        {"Denmark", {"country:DK"}},
        {"Copenhagen, Denmark", {"g:copenhagen"}},
        {"Ronne Bornholm, Denmark", {"country:DK"}, its_area},
        {"Lebanon", {"country:LB"}},
        {"Denmark, Western Australia", {"g:denmark-au"}},
        {"Lebanon, PA, USA", {"g:lebanon-pa"}},
        {"Denmark, Denmark", {"country:DK"}},
    });
}

// A region named like a country abroad stays a place for the town before it to lie in; a region
// named like its own country is that country.
TEST(PlaceCandidatesCountryParts, RegionsNamedLikeACountry) {
    TestGazetteer fixture{{
        {"country:GE", "country", "Georgia", "GE", std::nullopt, {"georgia"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"usa"}},
        {"admin1:US.GA", "region", "Georgia", "US", "country:US", {"georgia", "ga"}},
        {"g:atlanta", "locality", "Atlanta", "US", "admin1:US.GA", {"atlanta"}},
        {"g:tbilisi", "locality", "Tbilisi", "GE", "country:GE", {"tbilisi"}},
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        {"admin1:MX.15", "region", "México", "MX", "country:MX", {"méxico", "mexico"}},
        {"g:toluca", "locality", "Toluca", "MX", "admin1:MX.15", {"toluca"}},
    }};
    for (auto [text, id] : {std::pair{"Atlanta, Georgia", "g:atlanta"},
                            {"Tbilisi, Georgia", "g:tbilisi"},
                            {"Mexico", "country:MX"},
                            {"Toluca, Mexico", "g:toluca"}}) {
        auto candidates = match_place_candidates(fixture.file(), text);
        ASSERT_TRUE(candidates) << text;
        EXPECT_EQ(ids_of(*candidates), std::vector<std::string>{id}) << text;
    }
}

// The regions and counties of the later parts narrow the town; its namesakes abroad widen nothing.
TEST_F(PlaceCandidates, QualifiersNarrow) {
    expect_matches({
        {"Reno, NV, USA", {"g:reno-nv"}},
        {"Reno, Washoe County", {"g:reno-nv"}},
        {"Reno, OH", {"g:reno-oh"}},
        {"Reno, USA", {"admin2:US.KS.155", "g:reno-nv", "g:reno-oh"}},  // and the county of that name
        {"Community Church, Reno, NV, USA", {"g:reno-nv"}},  // the first part that names anything is the town
        {"San Francisco, CA, USA", {"g:sf-us"}},
        {"San Francisco, USA", {"g:sf-us"}},  // the county in Guatemala adds no country
        // alone, places of two countries; the town stands for the county of its name it lies in
        {"San Francisco", {"g:sf-gt", "g:sf-us"}},
        {"Springfield, Sangamon County", {"g:spring-b"}},
        {"Springfield, Cook, Illinois, USA", {"g:spring-a"}},
        {"Springfield, Washoe, USA", {"admin2:US.NV.031"}, its_area},  // a county that holds none is the answer
        {"Paris, Texas, France", {"g:paris-fr"}},  // the country holds the answer; a state abroad says nothing
    });
}

// When the qualifiers leave no town, the most specific qualifier that holds is the answer.
TEST_F(PlaceCandidates, WithoutATownTheQualifierAnswers) {
    expect_matches({
        {"Hoya, Sweden", {"country:SE"}, its_area},
        {"Reno, Texas", {"admin1:US.TX"}, its_area},  // neither Reno nor the Reno County of Kansas lies in Texas
        {"Springfield, NV, USA", {"admin1:US.NV"}, its_area},
        {"Hoya, Washoe, NV", {"admin2:US.NV.031"}, its_area},
        {"Hoya, Washoe, OH", {"admin1:US.OH"}, its_area},      // the county is not in the state the text names
        {"Paris, Sweden, Denmark", {"country:DK"}, its_area},  // nothing holds in both: the outermost part
    });
}

TEST_F(PlaceCandidates, FieldsFollowTheLevel) {
    auto county = match_place_candidates(fixture.file(), "Sangamon");
    ASSERT_TRUE(county);
    ASSERT_EQ(county->size(), 1u);
    EXPECT_EQ(county->front().address.county, "Sangamon County");
    EXPECT_EQ(county->front().address.locality, "");
    EXPECT_EQ(county->front().address.region, "");
    EXPECT_EQ(county->front().address.country, "United States");

    auto region = match_place_candidates(fixture.file(), "tx");
    ASSERT_TRUE(region);
    ASSERT_EQ(region->size(), 1u);
    EXPECT_EQ(region->front().address.region, "Texas");
    EXPECT_EQ(region->front().address.label, "Texas, United States");

    auto country = match_place_candidates(fixture.file(), "FRANCE!");
    ASSERT_TRUE(country);
    ASSERT_EQ(country->size(), 1u);
    const auto& only = country->front();
    EXPECT_EQ(only.address.locality + only.address.county + only.address.region, "");
    EXPECT_EQ(only.address.country, "France");
    EXPECT_EQ(only.address.label, "France");
    EXPECT_FALSE(only.requires_confirmation);
}

TEST_F(PlaceCandidates, BuildCandidateTakesTheGivenConfidence) {
    auto gazetteer = open_gazetteer_readonly(fixture.file());
    ASSERT_TRUE(gazetteer);
    GazetteerPlace hamlet{.id = "g:georgia-za", .level = "hamlet", .name = "Georgia", .country_code = "ZA"};
    auto candidate = build_offline_place_candidate(*gazetteer, hamlet, "low", "Because");
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->address.label, "Georgia, South Africa");
    EXPECT_EQ(candidate->address.locality + candidate->address.county + candidate->address.region, "");
    EXPECT_EQ(candidate->address.country, "South Africa");
    EXPECT_EQ(candidate->confidence, "low");
    EXPECT_EQ(candidate->rationale, "Because");
    EXPECT_TRUE(candidate->requires_confirmation);
}

TEST_F(PlaceCandidates, ResolveByGazetteerId) {
    struct Case {
        const char* text;
        std::optional<std::string> id;
        std::optional<std::string> expected;
        const char* label;
    };
    const Case cases[] = {
        {"Springfield", "FR", "country:FR", "France"},  // two bytes: a country code
        {"", "g:spring-b", "g:spring-b", "Springfield, Sangamon County, Illinois, United States"},
        {"Paris, France", "no-such-id", "g:paris-fr", "Paris, France"},  // unknown id: the text decides
        {"Paris, France", "ZZ", "g:paris-fr", "Paris, France"},
        {"Springfield", "no-such-id", std::nullopt, ""},
        {"", "no-such-id", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        auto resolved = resolve_map_place(fixture.file(), c.text, c.id);
        ASSERT_TRUE(resolved) << c.text;
        if (!c.expected) {
            EXPECT_FALSE(resolved->has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(resolved->has_value()) << c.text;
        EXPECT_EQ((*resolved)->id, *c.expected);
        EXPECT_EQ((*resolved)->label, c.label);
    }
}

TEST(PlaceCandidatesErrors, TheGazetteerIsOpenedEvenForAnEmptyText) {
    brevanty::testing::TempFolder folder;
    auto missing = folder.path() / "gazetteer.sqlite";
    auto candidates = match_place_candidates(missing, "");
    ASSERT_FALSE(candidates);
    EXPECT_EQ(candidates.error().message, "unable to open database file");
    auto resolved = resolve_map_place(missing, "Paris", std::nullopt);
    ASSERT_FALSE(resolved);
    EXPECT_EQ(resolved.error().message, "unable to open database file");
}

TEST(PlaceCandidatesErrors, ABadRowFailsTheWholeCall) {
    TestGazetteer fixture({{"good", "locality", "Twin", "XX", std::nullopt, {"twin"}}});
    fixture.execute(
        "INSERT INTO places VALUES('bad','locality','Twin',NULL,NULL,1,2,NULL);"
        "INSERT INTO place_names VALUES('bad','twin');");
    auto candidates = match_place_candidates(fixture.file(), "Twin");
    ASSERT_FALSE(candidates);
    EXPECT_EQ(candidates.error().message, "Invalid column type Null at index: 3, name: country_code");
}

namespace {

// Nations, states and counties named alone or as qualifiers, on a gazetteer of such places.
class RegionsAndCounties : public ::testing::Test {
protected:
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.WLS", "region", "Wales", "GB", "country:GB", {"wales"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin1:GB.NIR", "region", "Northern Ireland", "GB", "country:GB", {"northern ireland"}},
        {"g:belfast", "locality", "Belfast", "GB", "admin1:GB.NIR", {"belfast"}},
        {"admin2:US.MI.009", "county", "Antrim County", "US", "admin1:US.MI", {"antrim county", "antrim"}},
        {"admin2:GB.ENG.R", "county", "Rotherham", "GB", "admin1:GB.ENG", {"rotherham"}},
        {"g:wales-village", "locality", "Wales", "GB", "admin2:GB.ENG.R", {"wales"}},
        {"admin2:GB.ENG.C",
         "county",
         "Cheshire West and Chester",
         "GB",
         "admin1:GB.ENG",
         {"cheshire west and chester"}},
        {"g:chester", "locality", "Chester", "GB", "admin2:GB.ENG.C", {"chester"}},
        {"admin2:GB.ENG.K", "county", "Cornwall", "GB", "admin1:GB.ENG", {"cornwall"}},
        {"admin2:GB.ENG.N", "county", "Norfolk", "GB", "admin1:GB.ENG", {"norfolk"}},
        {"admin2:GB.WLS.P", "county", "Pembrokeshire", "GB", "admin1:GB.WLS", {"pembrokeshire"}},
        {"admin2:GB.WLS.D", "county", "Denbighshire", "GB", "admin1:GB.WLS", {"denbighshire"}},
        {"admin2:GB.WLS.F",
         "county",
         "County of Flintshire",
         "GB",
         "admin1:GB.WLS",
         {"county of flintshire", "flintshire"}},
        {"g:burton", "locality", "Burton", "GB", "admin2:GB.WLS.P", {"burton"}, -4.93, 51.71},
        {"g:ruthin", "locality", "Ruthin", "GB", "admin2:GB.WLS.D", {"ruthin"}, -3.31, 53.11},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.MA", "region", "Massachusetts", "US", "country:US", {"massachusetts", "ma"}},
        {"admin2:US.MA.013", "county", "Hampden County", "US", "admin1:US.MA", {"hampden county", "hampden"}},
        {"g:wales-ma", "locality", "Wales", "US", "admin2:US.MA.013", {"wales"}},
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia", "va"}},
        {"admin1:US.MN", "region", "Minnesota", "US", "country:US", {"minnesota", "mn"}},
        {"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois", "il"}},
        {"admin2:US.MN.137", "county", "St. Louis County", "US", "admin1:US.MN", {"st louis county", "st louis"}},
        {"g:virginia-mn", "locality", "Virginia", "US", "admin2:US.MN.137", {"virginia"}},
        {"g:virginia-il", "locality", "Virginia", "US", "admin1:US.IL", {"virginia"}},
        {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio", "oh"}},
        {"admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky", "ky"}},
        {"admin1:US.WV", "region", "West Virginia", "US", "country:US", {"west virginia", "wv"}},
        {"admin2:US.KY.183", "county", "Ohio County", "US", "admin1:US.KY", {"ohio county", "ohio"}},
        {"admin2:US.WV.069", "county", "Ohio County", "US", "admin1:US.WV", {"ohio county", "ohio"}},
        {"admin1:US.GA", "region", "Georgia", "US", "country:US", {"georgia", "ga"}},
        {"country:GE", "country", "Georgia", "GE", std::nullopt, {"georgia"}},
        {"g:tbilisi", "locality", "Tbilisi", "GE", "country:GE", {"tbilisi"}},
        {"admin1:US.RI", "region", "Rhode Island", "US", "country:US", {"rhode island", "ri"}},
        {"admin2:US.RI.005", "county", "Newport County", "US", "admin1:US.RI", {"newport county", "newport"}},
        {"g:newport-ri", "locality", "Newport", "US", "admin2:US.RI.005", {"newport"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        {"admin2:US.PA.029", "county", "Chester County", "US", "admin1:US.PA", {"chester county", "chester"}},
        {"g:cornwall-pa", "locality", "Cornwall", "US", "admin1:US.PA", {"cornwall"}},
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"g:cornwall-on", "locality", "Cornwall", "CA", "country:CA", {"cornwall"}},
        {"country:NF", "country", "Norfolk Island", "NF", std::nullopt, {"norfolk island", "norfolk"}},
        {"g:norfolk-va", "locality", "Norfolk", "US", "admin1:US.VA", {"norfolk"}},
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain", "españa"}},
        {"admin1:ES.29", "region", "Madrid", "ES", "country:ES", {"madrid"}},
        {"admin2:ES.29.M", "county", "Madrid", "ES", "admin1:ES.29", {"madrid"}},
        {"g:madrid-es", "locality", "Madrid", "ES", "admin2:ES.29.M", {"madrid"}},
        {"country:CO", "country", "Colombia", "CO", std::nullopt, {"colombia"}},
        {"admin2:CO.25.430", "county", "Madrid", "CO", "country:CO", {"madrid"}},
        {"g:madrid-co", "locality", "Madrid", "CO", "admin2:CO.25.430", {"madrid"}},
    }};

    void expect(const char* text, const std::vector<std::string>& ids, std::string_view confidence) {
        expect_candidates(fixture, text, ids, confidence);
    }
};

}  // namespace

// A part naming a region stands for the region unless a later region or county holds the town.
TEST_F(RegionsAndCounties, ARegionPartIsTheRegion) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
        std::string_view confidence;
    };
    const Case cases[] = {
        {"Wales", {"admin1:GB.WLS"}, "high"},
        {"Wales, United Kingdom", {"admin1:GB.WLS"}, "high"},
        {"Wales, Hampden, Massachusetts, USA", {"g:wales-ma"}, "high"},
        {"Virginia, USA", {"admin1:US.VA"}, "high"},
        {"Virginia, St. Louis, Minnesota, USA", {"g:virginia-mn"}, "high"},
        {"Virginia, Illinois", {"g:virginia-il"}, "high"},
        {"Ohio", {"admin1:US.OH"}, "high"},
        {"Ohio, Kentucky", {"admin2:US.KY.183"}, "high"},
        {"Georgia", {"admin1:US.GA", "country:GE"}, "medium"},  // the main name of both
        {"Georgia, USA", {"admin1:US.GA"}, "high"},
        {"Tbilisi, Georgia", {"g:tbilisi"}, "high"},
    };
    for (const auto& c : cases) expect(c.text, c.ids, c.confidence);
}

// A named county or region must hold the town; when it holds none, it is the answer itself.
TEST_F(RegionsAndCounties, ANamedCountyMustHoldTheTown) {
    expect("Burton, Pembrokeshire, Wales", {"g:burton"}, "high");
    expect("Burton, Denbighshire, Wales", {"admin2:GB.WLS.D"}, its_area);
    expect("Burton, Flintshire", {"admin2:GB.WLS.F"}, its_area);
    expect("Burton, England", {"admin1:GB.ENG"}, its_area);
    // A county of that name abroad says nothing of where the town lies.
    expect("Belfast, Antrim, Northern Ireland", {"g:belfast"}, "high");
}

// After a first part the gazetteer does not know, a later part is read as the area the place lies
// in, else as its town; a town is no certain answer, the record may name a place near it, unless
// the first part is a site within that town.
TEST_F(RegionsAndCounties, AnUnknownFirstPartLiesInTheLaterParts) {
    expect("Little Compton, Newport, RI", {"admin2:US.RI.005"}, its_area);
    expect("Lathom, Chester, England", {"g:chester"}, "medium");
    expect("Lathom, Chester", {"admin2:US.PA.029", "g:chester"}, "medium");
    expect("Llanfwrog, Ruthin", {"g:ruthin"}, "medium");
    expect("St Mary's Church, Newport, RI", {"g:newport-ri"}, "high");
    expect("St Mary's Ch., Newport, RI", {"g:newport-ri"}, "high");
    expect("Zion Chap., Newport, RI", {"g:newport-ri"}, "high");
    expect("Newport, RI", {"g:newport-ri"}, "high");
}

// A single part naming places of several kinds or countries offers them all; never one of them.
TEST_F(RegionsAndCounties, ASingleNameOfSeveralKindsOffersThemAll) {
    expect("Cornwall", {"admin2:GB.ENG.K", "g:cornwall-on", "g:cornwall-pa"}, "medium");
    // Norfolk Island carries "Norfolk" only as another name of it.
    expect("Norfolk", {"admin2:GB.ENG.N", "g:norfolk-va"}, "medium");
    expect("Norfolk Island", {"country:NF"}, "high");
    expect("Flintshire", {"admin2:GB.WLS.F"}, "high");
}

// A text that names a country gives no candidate outside it.
TEST_F(RegionsAndCounties, ANamedCountryHoldsTheAnswer) {
    expect("Madrid, Madrid, Madrid, Spain", {"g:madrid-es"}, "high");
    expect("Madrid, Spain", {"g:madrid-es"}, "high");
    expect("Madrid, Colombia", {"g:madrid-co"}, "high");
    expect("Burton, Spain", {"country:ES"}, its_area);
}

namespace {

using brevanty::testing::TestPlace;

TestPlace with_people(TestPlace place, int64_t people) {
    place.population = people;
    return place;
}

TestPlace holding(TestPlace place, std::vector<std::string> today, std::vector<std::string> then = {}) {
    place.holds = std::move(today);
    place.holds_then = std::move(then);
    return place;
}

// A town found by its name, at a point of its own.
TestPlace town_at(std::string id, std::string name, std::string country, std::string parent, double latitude,
                  double longitude) {
    auto normalized = normalize_place_text(name);
    return TestPlace{std::move(id),     "locality",   std::move(name), std::move(country),
                     std::move(parent), {normalized}, longitude,       latitude};
}

// The place with further names of its own.
TestPlace with_names(TestPlace place, std::vector<std::string> names) {
    place.names.insert(place.names.end(), names.begin(), names.end());
    return place;
}

struct RuleCase {
    const char* text;
    std::vector<std::string> ids;
    std::string_view confidence;
};

void expect_cases(const TestGazetteer& fixture, std::initializer_list<RuleCase> cases) {
    for (const auto& c : cases) expect_candidates(fixture, c.text, c.ids, c.confidence);
}

}  // namespace

// A historic county of a county of today's name widens it as a qualifier; one without is a place
// of its own; "Ireland" in an old record is the whole island.
TEST(HistoricAreas, CountiesAndTheIslandOfIreland) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin1:GB.NIR", "region", "Northern Ireland", "GB", "country:GB", {"northern ireland"}},
        holding({"admin2:GB.ENG.LAN", "county", "Lancashire", "GB", "admin1:GB.ENG", {"lancashire", "lancs"}},
                {"admin2:GB.ENG.LIV"}),
        {"admin2:GB.ENG.LIV", "county", "Liverpool", "GB", "admin1:GB.ENG", {"liverpool"}},
        {"g:liverpool", "locality", "Liverpool", "GB", "admin2:GB.ENG.LIV", {"liverpool"}, -2.98, 53.41},
        {"g:preston", "locality", "Preston", "GB", "admin2:GB.ENG.LAN", {"preston"}, -2.70, 53.76},
        holding({"historic:GB.ENG.yorkshire", "county", "Yorkshire", "GB", "admin1:GB.ENG", {"yorkshire", "yorks"}},
                {"admin2:GB.ENG.LDS"}),
        {"admin2:GB.ENG.LDS", "county", "City and Borough of Leeds", "GB", "admin1:GB.ENG", {"leeds"}},
        {"g:leeds", "locality", "Leeds", "GB", "admin2:GB.ENG.LDS", {"leeds"}, -1.55, 53.80},
        {"admin2:GB.NIR.NMD", "county", "Newry Mourne and Down", "GB", "admin1:GB.NIR", {"newry mourne and down"}},
        {"g:newry", "locality", "Newry", "GB", "admin2:GB.NIR.NMD", {"newry"}},
        {"g:newtown-ni", "locality", "Newtown", "GB", "admin2:GB.NIR.NMD", {"newtown"}},
        holding({"historic:GB.NIR.county-down",
                 "county",
                 "County Down",
                 "GB",
                 "admin1:GB.NIR",
                 {"county down", "down", "co down"}},
                {"admin2:GB.NIR.NMD"}),
        holding({"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}}, {"admin1:GB.NIR"}),
        {"admin1:IE.L", "region", "Leinster", "IE", "country:IE", {"leinster"}},
        holding({"admin1:IE.U", "region", "Ulster", "IE", "country:IE", {"ulster"}}, {"admin1:GB.NIR"}),
        {"g:dublin", "locality", "Dublin", "IE", "admin1:IE.L", {"dublin"}},
        {"g:newtown-ie", "locality", "Newtown", "IE", "admin1:IE.L", {"newtown"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"g:preston-us", "locality", "Preston", "US", "country:US", {"preston"}},
    }};
    expect_cases(fixture, {
                              {"Liverpool, Lancashire, England", {"g:liverpool"}, "high"},
                              {"Liverpool, Lancs", {"g:liverpool"}, "high"},
                              {"Preston, Lancashire", {"g:preston"}, "high"},
                              {"Lancashire", {"admin2:GB.ENG.LAN"}, "high"},  // no second Lancashire
                              {"Leeds, Yorkshire, England", {"g:leeds"}, "high"},
                              {"Yorkshire, England", {"historic:GB.ENG.yorkshire"}, "high"},
                              {"Hunslet, Yorks", {"historic:GB.ENG.yorkshire"}, its_area},
                              {"Liverpool, Yorkshire", {"historic:GB.ENG.yorkshire"}, its_area},
                              {"Newry, Down, Ireland", {"g:newry"}, "high"},
                              {"Newry, Ireland", {"g:newry"}, "high"},
                              {"Newry, Ulster", {"g:newry"}, "high"},
                              {"Co. Down, Ireland", {"historic:GB.NIR.county-down"}, "high"},
                              {"Dublin, Ireland", {"g:dublin"}, "high"},
                              {"Newtown, Ireland", {"g:newtown-ie", "g:newtown-ni"}, "medium"},
                              {"Newtown, Co. Down, Ireland", {"g:newtown-ni"}, "high"},
                              {"Ireland", {"country:IE"}, "high"},
                          });
}

// Lands of central Europe are places of their own; a country of its time holds the places of its
// lands only where today's country of that name holds none of the text's name.
TEST(HistoricAreas, LandsAndCountriesOfTheirTime) {
    TestGazetteer fixture{{
        {"country:CZ", "country", "Czechia", "CZ", std::nullopt, {"czechia"}},
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"country:UA", "country", "Ukraine", "UA", std::nullopt, {"ukraine"}},
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        holding({"country:AT", "country", "Austria", "AT", std::nullopt, {"austria", "austria hungary"}}, {},
                {"historic:CZ.bohemia", "admin1:CZ.87", "historic:UA.galicia", "admin1:UA.15"}),
        holding({"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}}, {},
                {"historic:PL.west-prussia", "admin1:PL.82"}),
        {"admin1:AT.04", "region", "Upper Austria", "AT", "country:AT", {"upper austria"}},
        {"g:linz", "locality", "Linz", "AT", "admin1:AT.04", {"linz"}},
        {"g:vienna", "locality", "Vienna", "AT", "country:AT", {"vienna", "wien"}},
        {"admin1:CZ.87", "region", "Plzeň Region", "CZ", "country:CZ", {"plzeň region", "pilsen"}},
        {"g:pilsen", "locality", "Pilsen", "CZ", "admin1:CZ.87", {"pilsen", "plzeň"}},
        {"g:linz-cz", "locality", "Linz", "CZ", "admin1:CZ.87", {"linz"}},
        holding({"historic:CZ.bohemia", "region", "Bohemia", "CZ", "country:CZ", {"bohemia", "böhmen"}},
                {"admin1:CZ.87"}),
        {"g:bohemia-ny", "locality", "Bohemia", "US", "country:US", {"bohemia"}},
        {"admin1:ES.58", "region", "Galicia", "ES", "country:ES", {"galicia"}},
        {"admin1:UA.15", "region", "Lviv", "UA", "country:UA", {"lviv"}},
        {"g:lviv", "locality", "Lviv", "UA", "admin1:UA.15", {"lviv", "lemberg"}},
        holding({"historic:UA.galicia", "region", "Galicia", "UA", "country:UA", {"galicia", "galizien"}},
                {"admin1:UA.15"}),
        {"admin1:PL.82", "region", "Pomerania", "PL", "country:PL", {"pomerania"}},
        {"g:gdansk", "locality", "Gdańsk", "PL", "admin1:PL.82", {"gdańsk", "danzig"}},
        holding({"historic:PL.west-prussia", "region", "West Prussia", "PL", "country:PL", {"west prussia"}},
                {"admin1:PL.82"}),
        {"g:neustadt-pl", "locality", "Neustadt", "PL", "admin1:PL.82", {"neustadt"}},
        {"admin1:DE.10", "region", "Schleswig-Holstein", "DE", "country:DE", {"schleswig holstein"}},
        {"g:neustadt-de", "locality", "Neustadt", "DE", "admin1:DE.10", {"neustadt"}},
        holding({"historic:DE.prussia", "region", "Prussia", "DE", "country:DE", {"prussia"}},
                {"admin1:DE.10", "admin1:PL.82"}),
    }};
    expect_cases(fixture, {
                              {"Pilsen, Bohemia, Austria", {"g:pilsen"}, "high"},
                              {"Pilsen, Austria-Hungary", {"g:pilsen"}, "high"},
                              {"Bohemia", {"historic:CZ.bohemia"}, "high"},
                              {"Böhmen, Austria", {"historic:CZ.bohemia"}, "high"},
                              {"Galicia", {"admin1:ES.58", "historic:UA.galicia"}, "medium"},
                              {"Galicia, Austria", {"historic:UA.galicia"}, "high"},
                              {"Galicia, Spain", {"admin1:ES.58"}, "high"},
                              {"Lemberg, Galicia, Austria", {"g:lviv"}, "high"},
                              {"Danzig, West Prussia, Germany", {"g:gdansk"}, "high"},
                              {"Danzig, Germany", {"g:gdansk"}, "high"},
                              {"Neustadt, Prussia", {"g:neustadt-de", "g:neustadt-pl"}, "medium"},
                              // a land lies where the places of today it held lie
                              {"Neustadt, West Prussia, Prussia", {"g:neustadt-pl"}, "high"},
                              {"Vienna, Austria", {"g:vienna"}, "high"},
                              {"Linz, Austria", {"g:linz"}, "high"},  // today's Austria holds a Linz
                              {"Atlantis, Austria", {"country:AT"}, its_area},
                          });
}

// A land of its time a qualifier keeps is the text's place before the villages of its name, while a town
// of its name stays, as does a village beside a county of its time; a village the land does not hold stays
// where the qualifier holds it alone.
TEST(HistoricAreas, ALandOfItsTimeBeforeTheVillagesOfItsName) {
    TestGazetteer fixture{{
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:DE.08", "region", "Rheinland-Pfalz", "DE", "country:DE", {"rheinland pfalz"}},
        {"admin1:DE.12", "region", "Mecklenburg-Vorpommern", "DE", "country:DE", {"mecklenburg vorpommern"}},
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"admin1:PL.87", "region", "West Pomerania", "PL", "country:PL", {"west pomerania"}},
        with_people(town_at("g:pommern", "Pommern", "DE", "admin1:DE.08", 50.17, 7.30), 484),
        with_people(town_at("g:mecklenburg", "Mecklenburg", "DE", "admin1:DE.12", 53.84, 11.46), 3088),
        with_people(town_at("g:nassau", "Nassau", "DE", "admin1:DE.08", 50.31, 7.80), 4600),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.VT", "region", "Vermont", "US", "country:US", {"vermont"}},
        with_people(town_at("g:charlotte-vt", "Charlotte", "US", "admin1:US.VT", 44.31, -73.26), 3700),
        with_people(holding({"historic:US.charlotte-county",
                             "county",
                             "Charlotte County",
                             "US",
                             "country:US",
                             {"charlotte county", "charlotte"}},
                            {"admin1:US.VT"}),
                    20000),
        with_people(holding({"historic:PL.pomerania",
                             "region",
                             "Pomerania (Prussian province)",
                             "PL",
                             std::nullopt,
                             {"pomerania prussian province", "pommern"}},
                            {"admin1:DE.12", "admin1:PL.87"}),
                    3000000),
        with_people(holding({"historic:DE.prussia", "region", "Prussia", "DE", "country:DE", {"prussia", "preussen"}},
                            {"admin1:DE.08", "admin1:DE.12", "admin1:PL.87"}),
                    40000000),
        with_people(holding({"historic:DE.mecklenburg", "region", "Mecklenburg", "DE", "country:DE", {"mecklenburg"}},
                            {"admin1:DE.12"}),
                    1600000),
        holding({"historic:DE.nassau", "region", "Duchy of Nassau", "DE", "country:DE", {"duchy of nassau", "nassau"}},
                {"admin1:DE.08"}),
    }};
    expect_cases(fixture, {
                              {"Pommern, Preussen", {"historic:PL.pomerania"}, "high"},
                              {"Mecklenburg, Germany", {"historic:DE.mecklenburg"}, "high"},
                              {"Nassau, Germany", {"g:nassau"}, "high"},
                              {"Pommern, Rheinland-Pfalz", {"g:pommern"}, "high"},
                              // a county of its time is no land
                              {"Charlotte, Vermont", {"g:charlotte-vt"}, "high"},
                          });
}

// A county and a town outside it of one name are both offered, unless one is far the larger; a
// town in a county of its name is the answer.
TEST(CountyOrTown, TheLargerOrBoth) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio", "oh"}},
        {"admin1:US.TX", "region", "Texas", "US", "country:US", {"texas", "tx"}},
        {"admin1:US.MO", "region", "Missouri", "US", "country:US", {"missouri", "mo"}},
        with_people({"admin2:US.OH.169", "county", "Wayne County", "US", "admin1:US.OH", {"wayne county", "wayne"}},
                    60000),
        with_people({"admin2:US.OH.173", "county", "Wood County", "US", "admin1:US.OH", {"wood county", "wood"}},
                    90000),
        with_people({"g:wayne-oh", "locality", "Wayne", "US", "admin2:US.OH.173", {"wayne"}}, 900),
        with_people(
            {"admin2:US.TX.225", "county", "Houston County", "US", "admin1:US.TX", {"houston county", "houston"}},
            20000),
        with_people({"g:houston", "locality", "Houston", "US", "admin1:US.TX", {"houston"}}, 2300000),
        with_people(
            {"admin2:US.OH.079", "county", "Jackson County", "US", "admin1:US.OH", {"jackson county", "jackson"}},
            30000),
        with_people({"g:jackson-oh", "locality", "Jackson", "US", "admin2:US.OH.079", {"jackson"}}, 6000),
        with_people({"admin2:US.MO.510",
                     "county",
                     "City of Saint Louis",
                     "US",
                     "admin1:US.MO",
                     {"city of saint louis", "saint louis"}},
                    300000),
        with_people({"admin2:US.MO.189",
                     "county",
                     "Saint Louis County",
                     "US",
                     "admin1:US.MO",
                     {"saint louis county", "saint louis"}},
                    900000),
        with_people({"g:st-louis", "locality", "St. Louis", "US", "admin2:US.MO.510", {"st louis"}}, 300000),
        with_people(
            {"admin2:US.OH.049", "county", "Franklin County", "US", "admin1:US.OH", {"franklin county", "franklin"}},
            50000),
        with_people({"g:franklin-oh", "locality", "Franklin", "US", "admin1:US.OH", {"franklin"}}, 12000),
    }};
    expect_cases(fixture, {
                              {"Wayne, Ohio, USA", {"admin2:US.OH.169"}, "high"},
                              {"Wayne, Wood, Ohio", {"g:wayne-oh"}, "high"},
                              {"Houston, Texas, USA", {"g:houston"}, "high"},
                              {"Jackson, Ohio, USA", {"g:jackson-oh"}, "high"},
                              {"St. Louis, Missouri, USA", {"g:st-louis"}, "high"},
                              {"Franklin, Ohio, USA", {"admin2:US.OH.049", "g:franklin-oh"}, "medium"},
                          });
}

// A place found only through another of its names gives way to places found by their own names,
// unless it is far the larger; a country's codes are its own names.
TEST(OwnNamesFirst, OtherNamesGiveWay) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people({"g:london", "locality", "London", "GB", "admin1:GB.ENG", {"london"}}, 9000000),
        with_people({"g:city", "locality", "City of London", "GB", "admin1:GB.ENG", {"city of london", "london"}},
                    8000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa", "u s"}},
        {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio", "oh"}},
        with_people({"admin2:US.OH.115", "county", "Morgan County", "US", "admin1:US.OH", {"morgan county", "morgan"}},
                    15000),
        with_people({"g:rock-creek", "locality", "Rock Creek", "US", "admin1:US.OH", {"rock creek", "morgan"}}, 500),
        {"country:JP", "country", "Japan", "JP", std::nullopt, {"japan"}},
        {"g:usa-jp", "locality", "Usa", "JP", "country:JP", {"usa"}},
        {"country:NO", "country", "Norway", "NO", std::nullopt, {"norway"}},
        {"g:oslo", "locality", "Oslo", "NO", "country:NO", {"oslo", "christiania"}},
        {"country:IN", "country", "India", "IN", std::nullopt, {"india"}},
        with_people({"g:mumbai", "locality", "Mumbai", "IN", "country:IN", {"mumbai", "bombay"}}, 12000000),
        with_people({"g:bombay-ny", "locality", "Bombay", "US", "country:US", {"bombay"}}, 1000),
        {"g:ronne", "locality", "Rønne", "DK", std::nullopt, {"rønne", "ronne"}},
        {"g:ronne-other", "locality", "Ronneby", "SE", std::nullopt, {"ronneby", "ronne"}},
    }};
    expect_cases(fixture, {
                              {"London, England", {"g:london"}, "high"},
                              {"Morgan, Ohio, USA", {"admin2:US.OH.115"}, "high"},
                              {"Christiania, Norway", {"g:oslo"}, "high"},
                              {"USA", {"country:US"}, "high"},
                              {"U.S.", {"country:US"}, "high"},
                              {"Bombay", {"g:mumbai", "g:bombay-ny"}, "medium"},  // Mumbai is far the larger
                              {"Ronne", {"g:ronne"}, "high"},                     // its own name without the accent
                          });
}

// "New York, NY" names the state twice: the first part is the city of that name within it.
TEST(OwnNamesFirst, ATownNamedLikeTheRegionTheTextNames) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.NY", "region", "New York", "US", "country:US", {"new york", "ny"}},
        {"admin1:US.KS", "region", "Kansas", "US", "country:US", {"kansas", "ks"}},
        [] {
            auto city = with_people(
                {"g:nyc", "locality", "New York City", "US", "admin1:US.NY", {"new york city", "manhattan"}}, 8800000);
            city.region_names = {"new york"};
            return city;
        }(),
        [] {
            TestPlace county{"admin2:US.NY.061", "county",           "New York County", "US",
                             "admin1:US.NY",     {"new york county"}};
            county.region_names = {"new york"};
            return with_people(county, 1600000);
        }(),
        with_people({"g:manhattan", "locality", "Manhattan", "US", "admin2:US.NY.061", {"manhattan"}}, 1600000),
        with_people({"g:manhattan-ks", "locality", "Manhattan", "US", "admin1:US.KS", {"manhattan"}}, 55000),
    }};
    expect_cases(fixture, {
                              {"New York, NY, USA", {"g:nyc"}, "high"},
                              {"New York, New York, USA", {"g:nyc"}, "high"},
                              {"New York, New York, New York, USA", {"g:nyc"}, "high"},
                              {"New York, USA", {"admin1:US.NY"}, "high"},
                              {"New York", {"admin1:US.NY"}, "high"},
                              {"Manhattan, New York, New York, USA", {"g:manhattan"}, "high"},
                          });
}

// A named county that holds none of the towns: a town within its towns or at their edge is the
// answer, one near them is offered beside the county (before it where no state is named and counties of
// several states bear the name), one far off leaves the county. In Canada, whose
// cities stand apart from their counties, a town near a county the text names by its kind is the town.
TEST(CountyOrTown, ATownBesideTheNamedCounty) {
    auto town = [](std::string id, std::string name, std::string county, double latitude, double longitude) {
        return town_at(std::move(id), std::move(name), "US", std::move(county), latitude, longitude);
    };
    auto clay = [](std::string id, std::string state) {
        TestPlace county{std::move(id), "county", "Clay County", "US", "admin1:US." + state, {"clay county", "clay"}};
        county.admin1_code = std::move(state);
        return county;
    };
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia", "va"}},
        {"admin1:US.MO", "region", "Missouri", "US", "country:US", {"missouri", "mo"}},
        {"admin2:US.VA.003", "county", "Albemarle County", "US", "admin1:US.VA", {"albemarle county", "albemarle"}},
        town("g:crozet", "Crozet", "admin2:US.VA.003", 38.070, -78.701),
        town("g:hollymead", "Hollymead", "admin2:US.VA.003", 38.117, -78.442),
        town("g:scottsville", "Scottsville", "admin2:US.VA.003", 37.799, -78.496),
        town("g:pantops", "Pantops", "admin2:US.VA.003", 38.034, -78.455),
        {"admin2:US.VA.540", "county", "City of Charlottesville", "US", "admin1:US.VA", {"charlottesville"}},
        town("g:charlottesville", "Charlottesville", "admin2:US.VA.540", 38.029, -78.477),
        clay("admin2:US.MO.047", "MO"),
        town("g:liberty", "Liberty", "admin2:US.MO.047", 39.246, -94.419),
        town("g:gladstone", "Gladstone", "admin2:US.MO.047", 39.204, -94.555),
        town("g:north-kc", "North Kansas City", "admin2:US.MO.047", 39.130, -94.562),
        town("g:excelsior", "Excelsior Springs", "admin2:US.MO.047", 39.339, -94.226),
        {"admin2:US.MO.095", "county", "Jackson County", "US", "admin1:US.MO", {"jackson county", "jackson"}},
        town("g:kc", "Kansas City", "admin2:US.MO.095", 39.100, -94.579),
        {"admin2:US.MO.159", "county", "Pettis County", "US", "admin1:US.MO", {"pettis county", "pettis"}},
        town("g:sedalia", "Sedalia", "admin2:US.MO.159", 38.704, -93.228),
        {"admin1:US.KS", "region", "Kansas", "US", "country:US", {"kansas", "ks"}},
        clay("admin2:US.KS.027", "KS"),
        town("g:clay-center", "Clay Center", "admin2:US.KS.027", 39.377, -97.125),
        {"admin2:US.KS.209", "county", "Wyandotte County", "US", "admin1:US.KS", {"wyandotte county", "wyandotte"}},
        town("g:kc-ks", "Kansas City", "admin2:US.KS.209", 39.114, -94.627),
        // Canada's cities stand apart from the counties around them
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}},
        {"admin2:CA.08.37", "county", "Essex County", "CA", "admin1:CA.08", {"essex county", "essex"}},
        town_at("g:amherstburg", "Amherstburg", "CA", "admin2:CA.08.37", 42.10, -83.11),
        town_at("g:kingsville", "Kingsville", "CA", "admin2:CA.08.37", 42.04, -82.74),
        town_at("g:leamington", "Leamington", "CA", "admin2:CA.08.37", 42.05, -82.60),
        town_at("g:essex-on", "Essex", "CA", "admin2:CA.08.37", 42.17, -82.82),
        town_at("g:windsor-on", "Windsor", "CA", "admin1:CA.08", 42.30, -83.02),
    }};
    expect_cases(fixture, {
                              {"Windsor, Essex County, Ontario", {"g:windsor-on"}, "high"},
                              {"Windsor, Essex, Ontario", {"admin2:CA.08.37", "g:windsor-on"}, "medium"},
                              {"Charlottesville, Albemarle, Virginia", {"g:charlottesville"}, "high"},
                              {"Kansas City, Clay, Missouri", {"admin2:US.MO.047", "g:kc"}, "medium"},
                              // no state named, and Clay names counties of two: the town first
                              {"Kansas City, Clay", {"g:kc", "g:kc-ks", "admin2:US.MO.047"}, "medium"},
                              {"Sedalia, Clay, Missouri", {"admin2:US.MO.047"}, its_area},
                          });
}

// "Mt." and "Ft." are read as Mount and Fort, "St." as Saint; "Co.", "Cnty." and "Cty." after a
// name as County, "Par." as Parish.
TEST(PlaceCandidatesReadings, AbbreviatedWordsAreWrittenOut) {
    TestGazetteer fixture{{
        {"g:mount-kisco", "locality", "Mount Kisco", "US", std::nullopt, {"mount kisco"}},
        {"g:fort-wayne", "locality", "Fort Wayne", "US", std::nullopt, {"fort wayne"}},
        {"g:saint-paul", "locality", "Saint Paul", "US", std::nullopt, {"saint paul"}},
        {"g:mt-hope", "locality", "Mt Hope", "US", std::nullopt, {"mt hope"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio", "oh"}},
        {"admin1:US.LA", "region", "Louisiana", "US", "country:US", {"louisiana", "la"}},
        {"admin2:US.PA.125",
         "county",
         "Washington County",
         "US",
         "admin1:US.PA",
         {"washington county", "washington"},
         -80.25,
         40.19},
        {"g:washington-pa", "locality", "Washington", "US", "admin2:US.PA.125", {"washington"}, -80.25, 40.17},
        {"admin2:US.OH.167", "county", "Washington County", "US", "admin1:US.OH", {"washington county", "washington"}},
        {"admin2:US.LA.071", "county", "Orleans Parish", "US", "admin1:US.LA", {"orleans parish", "orleans"}},
    }};
    expect_cases(fixture, {
                              {"Mt. Kisco", {"g:mount-kisco"}, "high"},
                              {"Ft. Wayne", {"g:fort-wayne"}, "high"},
                              {"St. Paul", {"g:saint-paul"}, "high"},
                              {"Mt. Hope", {"g:mt-hope"}, "high"},  // as written, too
                              {"Washington Co., PA", {"admin2:US.PA.125"}, "high"},
                              {"Washington Cnty, PA", {"admin2:US.PA.125"}, "high"},
                              {"Washington Cty, PA", {"admin2:US.PA.125"}, "high"},
                              {"Washington Co., Ohio", {"admin2:US.OH.167"}, "high"},
                              {"Orleans Par., Louisiana", {"admin2:US.LA.071"}, "high"},
                          });
}

namespace {

// The place with the forms of one of the builder's tables of short forms.
TestPlace with_forms(TestPlace place, std::vector<std::string> TestPlace::*table, std::vector<std::string> forms) {
    place.*table = std::move(forms);
    return place;
}

TestPlace abbreviated(TestPlace place, std::vector<std::string> forms) {
    return with_forms(std::move(place), &TestPlace::abbreviations, std::move(forms));
}

TestPlace coded(TestPlace place, std::vector<std::string> codes) {
    return with_forms(std::move(place), &TestPlace::division_codes, std::move(codes));
}

}  // namespace

// A form records abbreviate a place by stands for it only after the first part, and there for it
// alone: "Man." after a town is Manitoba, not the Isle of Man, which carries "man" as a name.
TEST(Abbreviations, StandForTheirPlaceOnlyAsAQualifier) {
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        abbreviated({"admin1:CA.03", "region", "Manitoba", "CA", "country:CA", {"manitoba", "mb"}}, {"man"}),
        {"g:winnipeg", "locality", "Winnipeg", "CA", "admin1:CA.03", {"winnipeg"}, -97.14, 49.90},
        {"country:IM", "country", "Isle of Man", "IM", std::nullopt, {"isle of man", "man"}},
        // (a language's initials of its name among the data's names of it)
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa", "s a"}},
        abbreviated({"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}}, {"penna"}),
        {"g:pittsburgh", "locality", "Pittsburgh", "US", "admin1:US.PA", {"pittsburgh"}, -80.00, 40.44},
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        {"g:penna", "locality", "Penna", "IT", "country:IT", {"penna"}, 13.92, 42.62},
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        abbreviated({"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}}, {"eng"}),
        abbreviated(holding({"historic:GB.ENG.yorkshire", "county", "Yorkshire", "GB", "admin1:GB.ENG", {"yorkshire"}},
                            {"admin2:GB.ENG.LDS"}),
                    {"yks"}),
        {"admin2:GB.ENG.LDS", "county", "City and Borough of Leeds", "GB", "admin1:GB.ENG", {"leeds"}},
        {"g:leeds", "locality", "Leeds", "GB", "admin2:GB.ENG.LDS", {"leeds"}, -1.55, 53.80},
        {"g:leeds-us", "locality", "Leeds", "US", "country:US", {"leeds"}, -86.55, 33.55},
        // "WA" is the code of a state and of an Australian state.
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        abbreviated({"admin1:US.WA", "region", "Washington", "US", "country:US", {"washington"}}, {"wa"}),
        abbreviated({"admin1:AU.08", "region", "Western Australia", "AU", "country:AU", {"western australia"}}, {"wa"}),
        abbreviated({"admin1:AU.05", "region", "South Australia", "AU", "country:AU", {"south australia"}},
                    {"s australia", "s a"}),
        abbreviated({"country:ZA", "country", "South Africa", "ZA", std::nullopt, {"south africa"}}, {"s a"}),
        {"g:perth-au", "locality", "Perth", "AU", "admin1:AU.08", {"perth"}, 115.86, -31.95},
        {"g:perth-gb", "locality", "Perth", "GB", "country:GB", {"perth"}, -3.43, 56.40},
        {"g:spokane", "locality", "Spokane", "US", "admin1:US.WA", {"spokane"}, -117.43, 47.66},
        {"g:albany-au", "locality", "Albany", "AU", "admin1:AU.08", {"albany"}, 117.88, -35.02},
        {"g:albany-wa", "locality", "Albany", "US", "admin1:US.WA", {"albany"}, -122.0, 47.0},
    }};
    expect_cases(fixture, {
                              {"Winnipeg, Man.", {"g:winnipeg"}, "high"},
                              {"Man.", {"country:IM"}, "high"},  // first, a form is only a name
                              // but written as one, it stands for the place it abbreviates
                              {"Penna.", {"admin1:US.PA"}, "high"},
                              {"Pittsburgh, Penna.", {"g:pittsburgh"}, "high"},
                              {"Penna", {"g:penna"}, "high"},
                              {"Penna, Italy", {"g:penna"}, "high"},
                              // a Chapman code, of a historic county and of a nation
                              {"Leeds, YKS", {"g:leeds"}, "high"},
                              {"Leeds, YKS, ENG", {"g:leeds"}, "high"},
                              {"Hunslet, YKS", {"historic:GB.ENG.yorkshire"}, its_area},
                              // alone, written in capitals, a code is its county
                              {"YKS", {"historic:GB.ENG.yorkshire"}, "high"},
                              {"Yks", {}, "medium"},
                              // a land's form of several words, one of them written short, that names no place
                              {"S. Australia", {"admin1:AU.05"}, "high"},
                              // initials stand for the lands they abbreviate, no country that a language
                              // names by them
                              {"S.A.", {"admin1:AU.05", "country:ZA"}, "medium"},
                              // a code of two countries' places: the country the text names decides
                              {"Perth, WA, Australia", {"g:perth-au"}, "high"},
                              {"Albany, WA, Australia", {"g:albany-au"}, "high"},
                              {"Albany, WA, USA", {"g:albany-wa"}, "high"},
                              // else the town's namesakes that lie in either
                              {"Albany, WA", {"g:albany-au", "g:albany-wa"}, "medium"},
                              {"Perth, WA", {"g:perth-au"}, "high"},
                              {"Spokane, WA", {"g:spokane"}, "high"},
                          });
}

namespace {

struct UnsureCase {
    const char* text;
    std::vector<std::string> ids;
};

// Candidates of medium confidence, off the map, for the reason that the record is unsure.
void expect_unsure(const TestGazetteer& fixture, std::initializer_list<UnsureCase> cases) {
    for (const auto& c : cases) {
        expect_candidates(fixture, c.text, c.ids, "medium");
        auto candidates = match_place_candidates(fixture.file(), c.text);
        ASSERT_TRUE(candidates) << c.text;
        for (const auto& candidate : *candidates) EXPECT_EQ(candidate.rationale, unsure_record_rationale) << c.text;
    }
}

}  // namespace

// Words of doubt keep the place but not its certainty; a person's tie to a place ("of", "at") says
// nothing of it.
TEST(WordsAroundPlaces, DoubtKeepsThePlaceButNotItsCertainty) {
    TestGazetteer fixture{{
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"g:dublin", "locality", "Dublin", "IE", "country:IE", {"dublin"}, -6.26, 53.35},
        {"g:cork", "locality", "Cork", "IE", "country:IE", {"cork"}, -8.47, 51.90},
        {"g:newtown-1", "locality", "Newtown", "IE", "country:IE", {"newtown"}, -7.11, 52.33},
        {"g:newtown-2", "locality", "Newtown", "IE", "country:IE", {"newtown"}, -6.80, 53.52},
    }};
    expect_unsure(fixture, {
                               {"near Dublin, Ireland", {"g:dublin"}},
                               {"prob. Cork, Ireland", {"g:cork"}},
                               {"Cork?, Ireland", {"g:cork"}},
                               {"Cork (?), Ireland", {"g:cork"}},
                               {"abt. Cork", {"g:cork"}},
                               {"prob. Newtown", {"g:newtown-1", "g:newtown-2"}},  // unsure before several
                           });
    expect_cases(fixture, {
                              {"of Dublin, Ireland", {"g:dublin"}, "high"},
                              {"at Dublin", {"g:dublin"}, "high"},
                          });
}

// "Thornton, Nr. Bradford": the Thornton within about 30 km of Bradford; with none there, Bradford
// itself, the largest Bradford where one has ten times the people of the others, the record unsure.
TEST(WordsAroundPlaces, APlaceNearATown) {
    std::vector<TestPlace> places{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        with_people({"g:bradford", "locality", "Bradford", "GB", "admin1:GB.ENG", {"bradford"}, -1.75, 53.79}, 350000),
        with_people({"g:bradford-pa", "locality", "Bradford", "US", "country:US", {"bradford"}, -78.64, 41.96}, 8000),
        {"g:thornton-lan", "locality", "Thornton", "GB", "admin1:GB.ENG", {"thornton"}, -3.00, 53.87},
        {"g:thornton-co", "locality", "Thornton", "US", "country:US", {"thornton"}, -104.97, 39.87},
    };
    TestGazetteer far_only(places);
    places.push_back({"g:thornton-yks", "locality", "Thornton", "GB", "admin1:GB.ENG", {"thornton"}, -1.85, 53.79});
    TestGazetteer one_near(places);
    expect_cases(one_near, {{"Thornton, Nr. Bradford", {"g:thornton-yks"}, "high"}});
    expect_unsure(far_only, {{"Thornton, Nr. Bradford", {"g:bradford"}}});
}

// A note of what the place is now, in brackets or not, is a further qualifier where it narrows the
// answer.
TEST(WordsAroundPlaces, ANoteOfWhatThePlaceIsNow) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        holding({"historic:GB.ENG.merseyside", "county", "Merseyside", "GB", "admin1:GB.ENG", {"merseyside"}},
                {"admin2:GB.ENG.LIV"}),
        {"admin2:GB.ENG.LIV", "county", "Liverpool", "GB", "admin1:GB.ENG", {"liverpool"}, -2.98, 53.41},
        {"g:liverpool", "locality", "Liverpool", "GB", "admin2:GB.ENG.LIV", {"liverpool"}, -2.98, 53.41},
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales"}},
        {"g:liverpool-au", "locality", "Liverpool", "AU", "admin1:AU.02", {"liverpool"}, 150.92, -33.92},
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland", "polen"}},
        {"g:neustadt-de", "locality", "Neustadt", "DE", "country:DE", {"neustadt"}, 10.82, 54.11},
        {"g:neustadt-pl", "locality", "Neustadt", "PL", "country:PL", {"neustadt"}, 18.40, 54.60},
        holding({"admin2:GB.ENG.LAN", "county", "Lancashire", "GB", "admin1:GB.ENG", {"lancashire"}, -2.6, 53.9},
                {"admin2:GB.ENG.LIV"}),
        {"g:lancaster", "locality", "Lancaster", "GB", "admin2:GB.ENG.LAN", {"lancaster"}, -2.80, 54.05},
    }};
    expect_cases(fixture, {
                              // a note that would be the answer itself is set aside
                              {"Lancaster, Lancashire now Merseyside", {"g:lancaster"}, "high"},
                              {"Lancaster, England (now Merseyside)", {"g:lancaster"}, "high"},
                              {"Liverpool, England (now Merseyside)", {"g:liverpool"}, "high"},
                              {"Liverpool (now Merseyside)", {"g:liverpool"}, "high"},
                              {"Liverpool, England now Merseyside", {"g:liverpool"}, "high"},
                              {"Neustadt [now Poland]", {"g:neustadt-pl"}, "high"},
                              {"Neustadt (thans Polen)", {"g:neustadt-pl"}, "high"},
                              {"Neustadt (nu Polen)", {"g:neustadt-pl"}, "high"},
                          });
}

// A part that is only a site word says where in a town the part before it names: that town, where
// the parts after it hold it or it lies near the town they name, else that town; alone it says
// nothing.
TEST(WordsAroundPlaces, ASiteWordSaysWhereInTheTownBeforeIt) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        holding({"historic:GB.ENG.berkshire", "county", "Berkshire", "GB", "admin1:GB.ENG", {"berkshire"}},
                {"admin2:GB.ENG.P9"}),
        {"admin2:GB.ENG.P9", "county", "Windsor and Maidenhead", "GB", "admin1:GB.ENG", {"windsor and maidenhead"}},
        town_at("g:windsor", "Windsor", "GB", "admin2:GB.ENG.P9", 51.48, -0.61),
        town_at("g:windsor-ca", "Windsor", "CA", "country:CA", 42.30, -83.02),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        town_at("g:london", "London", "GB", "admin1:GB.ENG", 51.51, -0.13),
        town_at("g:buckingham", "Buckingham", "GB", "admin1:GB.ENG", 52.00, -0.99),
        town_at("g:westminster", "Westminster", "GB", "admin1:GB.ENG", 51.50, -0.14),
        {"country:NZ", "country", "New Zealand", "NZ", std::nullopt, {"new zealand"}},
        {"admin1:NZ.MA", "region", "Marlborough", "NZ", "country:NZ", {"marlborough"}},
        town_at("g:marlborough", "Marlborough", "GB", "admin1:GB.ENG", 51.42, -1.73),
    }};
    expect_cases(fixture, {
                              {"Windsor, Castle, Berkshire, England", {"g:windsor"}, "high"},
                              {"Westminster, Abbey, London, England", {"g:westminster"}, "high"},
                              // Buckingham lies far from London: the palace stands in London
                              {"Buckingham,Palace,London,England", {"g:london"}, "high"},
                              // the place before a site word is a town, not a region of its name
                              {"Marlborough, Castle", {"g:marlborough"}, "high"},
                              {"Castle, London, England", {"g:london"}, "high"},
                          });
}

// A town that a later part names holds the places within about 30 km of it, as a county would; a
// place of the first part that lies farther off leaves the town as the answer. After a first part
// the gazetteer does not know, the answer is the town, of medium confidence where the record may
// name a place near it, of high where it names a church or a building within it. A town far
// smaller than the place says nothing of it, and leaves it asked.
TEST(TownsAsQualifiers, ATownHoldsThePlacesNearIt) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people(town_at("g:london", "London", "GB", "admin1:GB.ENG", 51.51, -0.13), 9000000),
        with_people(town_at("g:spitalfields", "Spitalfields", "GB", "admin1:GB.ENG", 51.52, -0.07), 10000),
        with_people(town_at("g:st-marys", "St Mary's", "GB", "admin1:GB.ENG", 49.91, -6.31), 1600),
        {"country:BB", "country", "Barbados", "BB", std::nullopt, {"barbados"}},
        with_people({"admin1:BB.01", "region", "Christ Church", "BB", "country:BB", {"christ church"}, -59.5, 13.1},
                    2000),
        // Manchester names a county of its own, and a parish of Jamaica
        {"admin2:GB.ENG.I2", "county", "Manchester", "GB", "admin1:GB.ENG", {"manchester"}, -2.24, 53.48},
        with_people(town_at("g:manchester", "Manchester", "GB", "admin2:GB.ENG.I2", 53.48, -2.24), 400000),
        with_people(town_at("g:salford", "Salford", "GB", "admin1:GB.ENG", 53.49, -2.29), 130000),
        {"country:JM", "country", "Jamaica", "JM", std::nullopt, {"jamaica"}},
        {"admin1:JM.04", "region", "Manchester", "JM", "country:JM", {"manchester"}, -77.5, 18.05},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        with_people(town_at("g:nyc", "New York City", "US", "country:US", 40.71, -74.01), 8800000),
        with_people(town_at("g:manhattan", "Manhattan", "US", "country:US", 40.78, -73.97), 1600000),
        with_people(town_at("g:manhattan-ks", "Manhattan", "US", "country:US", 39.18, -96.57), 55000),
        {"country:TN", "country", "Tunisia", "TN", std::nullopt, {"tunisia"}},
        with_people(town_at("g:tunis", "Tunis", "TN", "country:TN", 36.80, 10.18), 700000),
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        with_people(town_at("g:africa", "Africa", "MX", "country:MX", 19.0, -97.9), 500),
    }};
    expect_cases(fixture, {
                              {"St Mary's, London, England", {"g:london"}, "high"},
                              {"Christ Church, Spitalfields, London", {"g:spitalfields"}, "high"},
                              // the Manchester that is a town near Salford, not the parish abroad
                              {"Salford, Manchester", {"g:salford"}, "high"},
                              // a district within its city stays
                              {"Manhattan, New York City", {"g:manhattan"}, "high"},
                              {"Lathom, London", {"g:london"}, "medium"},
                              {"St Giles, Cripplegate, London, England", {"g:london"}, "high"},
                              {"17 Bruton St., London", {"g:london"}, "high"},
                              // a town far smaller says nothing of the place, and is not understood
                              {"Tunis, Africa", {"g:tunis"}, "medium"},
                          });
}

// A later part that names both an area and a town of its name is the area where that holds the
// places before it ("Tuchow, Krakow, Poland": the voivodeship of Kraków held Tuchów); an
// abbreviation of our table gives way to a place that bears the text as its own name in the country
// the later parts name ("Berks, Pennsylvania" is Berks County, not Berkshire).
TEST(AreaOrTown, TheReadingThatHoldsThePlacesBeforeIt) {
    std::vector<TestPlace> places{
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"admin1:PL.77", "region", "Lesser Poland", "PL", "country:PL", {"lesser poland"}},
        {"admin2:PL.77.KRK", "county", "Kraków", "PL", "admin1:PL.77", {"kraków", "krakow"}, 19.94, 50.06},
        {"admin2:PL.77.TAR", "county", "Powiat tarnowski", "PL", "admin1:PL.77", {"powiat tarnowski"}, 20.99, 50.01},
        with_names(town_at("g:krakow", "Kraków", "PL", "admin2:PL.77.KRK", 50.06, 19.94), {"krakow"}),
        with_names(town_at("g:tuchow", "Tuchów", "PL", "admin2:PL.77.TAR", 49.89, 21.05), {"tuchow"}),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        {"admin2:US.PA.011", "county", "Berks County", "US", "admin1:US.PA", {"berks county", "berks"}, -75.9, 40.4},
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        abbreviated({"historic:GB.ENG.berkshire", "county", "Berkshire", "GB", "admin1:GB.ENG", {"berkshire", "berks"}},
                    {"berks"}),
        town_at("g:reading", "Reading", "GB", "historic:GB.ENG.berkshire", 51.45, -0.97),
    };
    TestGazetteer without_voivodeship(places);
    places.push_back(holding({"historic:PL.krakow-voivodeship",
                              "region",
                              "Kraków Voivodeship",
                              "PL",
                              "country:PL",
                              {"kraków voivodeship", "krakow"},
                              19.94,
                              50.06},
                             {"admin2:PL.77.KRK", "admin2:PL.77.TAR"}));
    TestGazetteer fixture(places);
    expect_cases(fixture, {
                              {"Tuchow, Krakow, Poland", {"g:tuchow"}, "high"},
                              {"Krakow, Poland", {"g:krakow"}, "high"},
                              {"Amity, Berks, Pennsylvania", {"admin2:US.PA.011"}, its_area},
                              {"Reading, Berks", {"g:reading"}, "high"},
                          });
    // Where no area of the name holds it and the town lies far off, the part is that town's.
    expect_cases(without_voivodeship, {{"Tuchow, Krakow, Poland", {"admin2:PL.77.KRK"}, its_area}});
}

// "Mill Farm, near Paris, Kentucky": the parts after the town the record names a place near
// qualify that town; where they name an area that holds no town of that name, the place lies in
// the area.
TEST(WordsAroundPlaces, ThePartsAfterATownNearbyQualifyIt) {
    TestGazetteer fixture{{
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        with_people(town_at("g:paris-fr", "Paris", "FR", "country:FR", 48.86, 2.35), 2100000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky", "ky"}},
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia", "va"}},
        {"admin1:US.WV", "region", "West Virginia", "US", "country:US", {"west virginia", "wv"}},
        with_people(town_at("g:paris-ky", "Paris", "US", "admin1:US.KY", 38.21, -84.25), 10000),
        town_at("g:charles-town", "Charles Town", "US", "admin1:US.WV", 39.29, -77.86),
    }};
    expect_unsure(fixture, {
                               {"Mill Farm, near Paris, Kentucky", {"g:paris-ky"}},
                               {"Mill Farm, near Paris", {"g:paris-fr"}},
                           });
    expect_cases(fixture, {{"Harewood, Nr Charles Town, Virginia", {"admin1:US.VA"}, its_area}});
}

// The words records write for what a place was to them are set aside: the name they wrap is the
// place, in the countries whose records write the words where it has a place of the name there, by
// the gazetteer's township where it knows one (a township's name alone only in Canada); a lot of a township names no
// place, and a barracks named after no town the later parts hold is a site of the town they name. A
// saint's name after a church's parish words is the church, in the town the later parts name.
TEST(WordsAroundPlaces, WhatAPlaceWasToTheRecords) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin2:GB.ENG.WOR", "county", "Worcestershire", "GB", "admin1:GB.ENG", {"worcestershire"}},
        town_at("g:dudley", "Dudley", "GB", "admin2:GB.ENG.WOR", 52.51, -2.09),
        town_at("g:pickering-gb", "Pickering", "GB", "admin1:GB.ENG", 54.25, -0.78),
        town_at("g:london", "London", "GB", "admin1:GB.ENG", 51.51, -0.13),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.MA", "region", "Massachusetts", "US", "country:US", {"massachusetts"}},
        {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio"}},
        town_at("g:dudley-ma", "Dudley", "US", "admin1:US.MA", 42.05, -71.93),
        town_at("g:mora-us", "Mora", "US", "admin1:US.OH", 40.10, -82.90),
        town_at("g:wayne", "Wayne", "US", "admin1:US.OH", 41.30, -83.50),
        town_at("g:wayne-twp", "Wayne Township", "US", "admin1:US.OH", 40.00, -84.00),
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        town_at("g:mora-se", "Mora", "SE", "country:SE", 61.00, 14.54),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}},
        town_at("g:pickering-ca", "Pickering", "CA", "admin1:CA.08", 43.84, -79.09),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        town_at("g:fermoy", "Fermoy", "IE", "country:IE", 52.14, -8.28),
        {"country:NZ", "country", "New Zealand", "NZ", std::nullopt, {"new zealand"}},
        town_at("g:wellington", "Wellington", "NZ", "country:NZ", -41.29, 174.78),
        {"country:CL", "country", "Chile", "CL", std::nullopt, {"chile"}},
        with_people(town_at("g:santiago-cl", "Santiago", "CL", "country:CL", -33.46, -70.65), 4800000),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        with_people(town_at("g:bilbao", "Bilbao", "ES", "country:ES", 43.26, -2.93), 350000),
        {"country:BR", "country", "Brazil", "BR", std::nullopt, {"brazil"}},
        town_at("g:guarulhos", "Guarulhos", "BR", "country:BR", -23.46, -46.53),
    }};
    expect_cases(fixture, {
                              // a saint's name after a church's parish words is its dedication
                              {"Parroquia de Santiago, Bilbao", {"g:bilbao"}, "high"},
                              {"Paróquia de Guarulhos", {"g:guarulhos"}, "high"},
                              {"Dudley R.D.", {"g:dudley"}, "high"},
                              {"Dudley Reg. Dist., Worcestershire", {"g:dudley"}, "high"},
                              {"Registration District of Dudley", {"g:dudley"}, "high"},
                              {"Mora sn", {"g:mora-se"}, "high"},
                              {"Mora landsförsamling", {"g:mora-se"}, "high"},
                              {"Pickering Township, Ontario", {"g:pickering-ca"}, "high"},
                              {"Township of Pickering, Canada", {"g:pickering-ca"}, "high"},
                              {"Lot 5, Con. 3, Pickering Twp., Ontario", {"g:pickering-ca"}, "high"},
                              {"Wayne Twp., Ohio", {"g:wayne-twp"}, "high"},
                              {"Township of Wayne, Ohio", {"g:wayne-twp"}, "high"},
                              {"Fermoy Barracks, Ireland", {"g:fermoy"}, "high"},
                              {"Wellington Barracks, London", {"g:london"}, "high"},
                          });
}

// A church of the Nordic languages names the parish or town before its word, which is the answer,
// the name written in the genitive or not ("Rättviks kyrka"), a municipality named like its parish
// too ("Ringsaker kirke"); a parish the later parts hold none of leaves their area, medium. A town of Ireland written
// with its word ("Wexford Town") is the town, not the county of its name, where the gazetteer knows it; a
// superintendent registrar's district is its town; a parish the gazetteer does not know, with its town
// in brackets, is that town, medium.
TEST(WordsAroundPlaces, NordicChurchesIrishTownsAndRegistrarsDistrictsNameTheirTown) {
    TestGazetteer fixture{{
        {"country:NO", "country", "Norway", "NO", std::nullopt, {"norway"}},
        {"admin1:NO.04", "region", "Buskerud", "NO", "country:NO", {"buskerud"}, 9.5, 60.2},
        town_at("g:hol", "Hol", "NO", "admin1:NO.04", 60.62, 8.30),
        {"admin1:NO.34", "region", "Innlandet", "NO", "country:NO", {"innlandet"}, 10.5, 61.5},
        town_at("g:lom", "Lom", "NO", "admin1:NO.34", 61.84, 8.57),
        {"admin2:NO.34.3411", "county", "Ringsaker", "NO", "admin1:NO.34", {"ringsaker"}, 10.75, 60.9},
        town_at("g:vang-valdres", "Vang", "NO", "admin1:NO.34", 61.12, 8.57),
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        {"admin1:SE.08", "region", "Jönköping", "SE", "country:SE", {"jönköping", "jönköpings län"}, 14.4, 57.5},
        with_people(town_at("g:jonkoping", "Jönköping", "SE", "admin1:SE.08", 57.78, 14.16), 90000),
        town_at("g:nassjo", "Nässjö", "SE", "admin1:SE.08", 57.65, 14.70),
        {"admin1:SE.10", "region", "Dalarna", "SE", "country:SE", {"dalarna"}, 14.5, 61.0},
        town_at("g:rattvik", "Rättvik", "SE", "admin1:SE.10", 60.89, 15.12),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        with_people(
            {"admin2:IE.L.30", "county", "Wexford", "IE", "country:IE", {"wexford", "county wexford"}, -6.6, 52.5},
            150000),
        with_people(town_at("g:wexford", "Wexford", "IE", "admin2:IE.L.30", 52.33, -6.46), 20000),
        {"admin2:IE.M.03", "county", "Clare", "IE", "country:IE", {"clare", "county clare", "co clare"}, -9.0, 52.9},
        town_at("g:ennistymon", "Ennistymon", "IE", "admin2:IE.M.03", 52.94, -9.29),
        {"admin2:IE.C.20", "county", "Mayo", "IE", "country:IE", {"mayo", "county mayo", "co mayo"}, -9.3, 53.9},
        town_at("g:swinford", "Swinford", "IE", "admin2:IE.C.20", 53.94, -8.95),
    }};
    expect_cases(fixture, {
                              {"Hol kirke, Buskerud", {"g:hol"}, "high"},
                              {"Lom stavkyrkje", {"g:lom"}, "high"},
                              {"Rättviks kyrka, Dalarna", {"g:rattvik"}, "high"},
                              {"Nässjö kyrka, Jönköpings län", {"g:nassjo"}, "high"},
                              {"Ringsaker kirke, Innlandet", {"admin2:NO.34.3411"}, "high"},
                              {"Fjellby kirke, Buskerud", {"admin1:NO.04"}, its_area},
                              {"Vang kirke, Buskerud", {"admin1:NO.04"}, its_area},
                              {"Wexford Town", {"g:wexford"}, "high"},
                              // a town the gazetteer does not know is no site of the county's town
                              {"Ballyhack Town, Co. Wexford", {"admin2:IE.L.30"}, its_area},
                              {"Ennistymon SRD", {"g:ennistymon"}, "high"},
                              {"Ennistymon S.R.D., Co. Clare", {"g:ennistymon"}, "high"},
                              // a parish with its town in brackets lies at or near the town
                              {"Kilconduff (Swinford), Co. Mayo", {"g:swinford"}, "medium"},
                          });
}

// A name written in letters beyond the plain ones is the place that bears it so, before the places of
// other countries that bear only its plain letters, after a parish the gazetteer does not know too, and an
// added place that bears it so before a counted town that bears only its plain letters.
TEST(WordsAroundPlaces, ANameInItsOwnLettersIsThePlaceThatBearsItSo) {
    TestGazetteer fixture{{
        {"country:IS", "country", "Iceland", "IS", std::nullopt, {"iceland", "ísland"}},
        {.id = "country:US",
         .level = "country",
         .name = "United States",
         .country_code = "US",
         .names = {"united states"}},
        {.id = "admin2:US.WA.029",
         .level = "county",
         .name = "Island County",
         .country_code = "US",
         .parent_id = "country:US",
         .names = {"island county", "island"}},
        {"country:DK", "country", "Denmark", "DK", std::nullopt, {"denmark"}},
        {"historic:DK.mon", "region", "Møn", "DK", "country:DK", {"møn"}, 12.3, 54.95},
        {.id = "country:IM",
         .level = "country",
         .name = "Isle of Man",
         .country_code = "IM",
         .names = {"isle of man", "mön"},
         .plain_names = {"mon"}},
        // a parish our tables add, which a counted town bears only in plain letters
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        town_at("town:SE:parish:58.99:12.71:Tösse", "Tösse", "SE", "country:SE", 58.99, 12.71),
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        town_at("g:tosse", "Tosse", "FR", "country:FR", 43.69, -1.33),
    }};
    expect_cases(fixture, {
                              {"Tösse", {"town:SE:parish:58.99:12.71:Tösse"}, "high"},
                              {"Tosse", {"g:tosse"}, "high"},
                              {"Ísland", {"country:IS"}, "high"},
                              {"Møn", {"historic:DK.mon"}, "high"},
                              {"Keldby Sogn, Møn", {"historic:DK.mon"}, its_area},
                          });
}

// A parish or municipality of its time our tables place by its church holds only the towns of the
// municipality of today that took it in: a namesake 30 km off in another municipality is no answer, and
// the parish is, asked; a town of the data holds what lies near it.
TEST(WordsAroundPlaces, AParishOfItsTimeHoldsOnlyTheTownsOfItsMunicipalityOfToday) {
    const std::string solum = "town:NO:parish:59.19:9.58:Solum";
    TestGazetteer fixture{{
        {"country:NO", "country", "Norway", "NO", std::nullopt, {"norway"}},
        {"admin1:NO.17", "region", "Telemark", "NO", "country:NO", {"telemark"}, 9.0, 59.4},
        {"admin2:NO.17.4003", "county", "Skien", "NO", "admin1:NO.17", {"skien"}, 9.61, 59.21},
        {"admin2:NO.17.4018", "county", "Nome", "NO", "admin1:NO.17", {"nome"}, 9.10, 59.30},
        {"admin2:NO.17.4020", "county", "Midt-Telemark", "NO", "admin1:NO.17", {"midt telemark"}, 9.07, 59.41},
        town_at("g:skien", "Skien", "NO", "admin2:NO.17.4003", 59.21, 9.61),
        town_at("g:gulset", "Gulset", "NO", "admin2:NO.17.4003", 59.21, 9.57),
        town_at("g:lunde", "Lunde", "NO", "admin2:NO.17.4018", 59.298, 9.103),
        town_at("g:bo", "Bø", "NO", "admin2:NO.17.4020", 59.41, 9.07),
        town_at(solum, "Solum", "NO", "admin2:NO.17.4003", 59.19, 9.58),
    }};
    for (const auto& [text, ids, confidence] : std::vector<MatchCase>{
             {"Lunde, Solum", {solum}, "medium"},
             {"Lunde, Solum, Telemark", {solum}, "medium"},
             {"Gulset, Solum", {"g:gulset"}, "high"},
             {"Lunde, Bø", {"g:lunde"}, "high"},
         })
        expect_candidates(fixture, text, ids, confidence);
}

// Texts that say where a person was without naming a place have no candidate; a word before a place
// is read off only where what follows is no word of everyday speech; a note in brackets is read off.
TEST(WordsAroundPlaces, TextsThatNameNoPlaceAndNotesInBrackets) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.WA", "region", "Washington", "US", "country:US", {"washington", "wa"}},
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia", "va"}},
        town_at("g:home", "Home", "US", "admin1:US.WA", 47.27, -122.76),
        town_at("g:sea-town", "Sea", "US", "admin1:US.WA", 47.0, -122.0),
        town_at("g:richmond", "Richmond", "US", "admin1:US.VA", 37.54, -77.44),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
        town_at("g:liverpool", "Liverpool", "GB", "country:GB", 53.41, -2.98),
    }};
    expect_cases(fixture, {
                              {"At sea", {}, "medium"},
                              {"At Sea, Atlantic Ocean", {}, "medium"},
                              {"Lost at sea", {}, "medium"},
                              {"On board the SS Bremen, en route to New York", {}, "medium"},
                              {"At home", {}, "medium"},
                              {"At home, Liverpool", {"g:liverpool"}, "high"},
                              {"Home", {"g:home"}, "high"},
                              {"Richmond (Independent City), Virginia, United States", {"g:richmond"}, "high"},
                          });
}

// A town our table names by a name of its time, where a country of its time the text names held
// it, goes before a place of today of that name ("Pola, Italy": Pula, not Polla); a land of its time
// named after its capital is the capital where the text names the country ("Lwow, Poland").
TEST(HistoricAreas, NamesAndCapitalsOfTheirTime) {
    TestGazetteer fixture{{
        holding({"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}}, {}, {"admin1:HR.04"}),
        {"country:HR", "country", "Croatia", "HR", std::nullopt, {"croatia"}},
        {"admin1:HR.04", "region", "Istria", "HR", "country:HR", {"istria"}},
        [] {
            auto pula = with_names(town_at("g:pula", "Pula", "HR", "admin1:HR.04", 44.87, 13.85), {"pola"});
            pula.period_names = {"pola"};
            return pula;
        }(),
        with_names(town_at("g:polla", "Polla", "IT", "country:IT", 40.52, 15.50), {"pola"}),
        holding({"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}}, {}, {"admin1:UA.15"}),
        {"country:UA", "country", "Ukraine", "UA", std::nullopt, {"ukraine"}},
        {"admin1:UA.15", "region", "Lviv", "UA", "country:UA", {"lviv", "lwow"}, 24.03, 49.84},
        {"admin1:PL.80", "region", "Subcarpathia", "PL", "country:PL", {"subcarpathia"}},
        holding({"historic:UA.lwow-voivodeship",
                 "region",
                 "Lwów Voivodeship",
                 "UA",
                 "country:UA",
                 {"lwów voivodeship", "lwow"},
                 24.03,
                 49.84},
                {"admin1:UA.15", "admin1:PL.80"}),
        with_people(with_names(town_at("g:lviv", "Lviv", "UA", "admin1:UA.15", 49.84, 24.03), {"lwow"}), 720000),
        with_names(town_at("g:przemysl", "Przemyśl", "PL", "admin1:PL.80", 49.78, 22.77), {"przemysl"}),
    }};
    expect_cases(fixture, {
                              {"Pola, Italy", {"g:pula"}, "high"},
                              {"Pola, Croatia", {"g:pula"}, "high"},
                              {"Lwow, Poland", {"g:lviv"}, "high"},
                              {"Przemysl, Lwow, Poland", {"g:przemysl"}, "high"},
                          });
}

// A country of its time of its own holds the places of today's countries it held; an old name of a
// country that a town of today bears as its own name offers both, the town that bears it first.
TEST(CountriesOfTheirTime, ACountryOfItsOwnAndAnOldName) {
    TestGazetteer fixture{{
        {"country:UA", "country", "Ukraine", "UA", std::nullopt, {"ukraine"}},
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        holding({"historic:RU.soviet-union", "region", "Soviet Union", "RU", "country:RU", {"soviet union", "ussr"}},
                {"country:UA", "country:RU"}),
        {"admin1:UA.12", "region", "Kyiv City", "UA", "country:UA", {"kyiv city"}},
        {"g:kyiv", "locality", "Kyiv", "UA", "admin1:UA.12", {"kyiv", "kiev"}, 30.52, 50.45},
        {"g:kiev-us", "locality", "Kiev", "US", "country:US", {"kiev"}, -90.0, 40.0},
        with_people({"country:GH", "country", "Ghana", "GH", std::nullopt, {"ghana", "gold coast"}}, 7000000),
        with_people({"g:accra", "locality", "Accra", "GH", "country:GH", {"accra"}, -0.19, 5.56}, 2000000),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.04", "region", "Queensland", "AU", "country:AU", {"queensland"}},
        with_people({"g:gold-coast", "locality", "Gold Coast", "AU", "admin1:AU.04", {"gold coast"}, 153.43, -28.00},
                    640000),
    }};
    expect_cases(fixture, {
                              {"Kyiv, USSR", {"g:kyiv"}, "high"},
                              {"Kiev, USSR", {"g:kyiv"}, "high"},
                              {"Gold Coast", {"g:gold-coast", "country:GH"}, "medium"},
                              {"Accra, Gold Coast", {"g:accra"}, "high"},
                              {"Gold Coast, Queensland", {"g:gold-coast"}, "high"},
                          });
}

// A region found by the short name of the city it is named after, with fewer people than the city
// and not holding it, gives way to the city; a region named in full, or by its two letters, stays.
TEST(RegionsNamedAfterTheirCity, TheCityGoesBeforeTheRegion) {
    // The city carries the old name as a name the look-up leaves out, of a region elsewhere or of
    // its own region.
    for (auto left_out : {&TestPlace::left_out_names, &TestPlace::region_names}) {
        TestPlace saint_petersburg = with_people({"g:spb",
                                                  "locality",
                                                  "Saint Petersburg",
                                                  "RU",
                                                  "admin1:RU.66",
                                                  {"saint petersburg", "petrograd"},
                                                  30.32,
                                                  59.94},
                                                 5400000);
        saint_petersburg.*left_out = {"leningrad"};
        auto los_angeles = with_people(town_at("g:la", "Los Angeles", "US", "admin1:US.CA", 34.05, -118.24), 9000000);
        los_angeles.*left_out = {"la"};
        TestGazetteer fixture{{
            {"country:UA", "country", "Ukraine", "UA", std::nullopt, {"ukraine"}},
            with_people({"admin1:UA.13", "region", "Kyiv Oblast", "UA", "country:UA", {"kyiv oblast", "kyiv"}},
                        1700000),
            {"admin1:UA.12", "region", "Kyiv City", "UA", "country:UA", {"kyiv city"}},
            with_people({"g:kyiv", "locality", "Kyiv", "UA", "admin1:UA.12", {"kyiv", "kiev"}, 30.52, 50.45}, 2900000),
            {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
            with_people(
                {"admin1:RU.42", "region", "Leningrad Oblast", "RU", "country:RU", {"leningrad oblast", "leningrad"}},
                2000000),
            {"admin1:RU.66", "region", "Saint Petersburg", "RU", "country:RU", {"saint petersburg"}},
            saint_petersburg,
            {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
            with_people({"admin1:US.LA", "region", "Louisiana", "US", "country:US", {"louisiana", "la"}}, 4600000),
            {"admin1:US.CA", "region", "California", "US", "country:US", {"california"}},
            los_angeles,
        }};
        expect_cases(fixture, {
                                  {"Kyiv, Ukraine", {"g:kyiv"}, "high"},
                                  {"Kyiv", {"g:kyiv"}, "high"},
                                  {"Kyiv Oblast, Ukraine", {"admin1:UA.13"}, "high"},
                                  {"Leningrad, Russia", {"g:spb"}, "high"},
                                  {"Leningrad Oblast", {"admin1:RU.42"}, "high"},
                                  {"LA, United States", {"admin1:US.LA"}, "high"},
                                  {"LA", {"admin1:US.LA"}, "high"},
                              });
    }
}

// A town that lies in a county of its name is the answer, found by another name or in plain
// letters, and lying in the county by its parent or within the county's towns.
TEST(CountyOrTown, ATownInTheCountyOfItsName) {
    auto town = [](std::string id, std::string name, std::string parent, double latitude, double longitude) {
        return town_at(std::move(id), std::move(name), "CA", std::move(parent), latitude, longitude);
    };
    TestGazetteer fixture{{
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy", "italia"}},
        {"admin1:IT.12", "region", "Piedmont", "IT", "country:IT", {"piedmont", "piemonte"}},
        with_people({"admin2:IT.12.TO", "county", "Torino", "IT", "admin1:IT.12", {"torino"}}, 2200000),
        with_people({"g:turin", "locality", "Turin", "IT", "admin2:IT.12.TO", {"turin", "torino"}, 7.69, 45.07},
                    870000),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        {"admin1:ES.51", "region", "Andalusia", "ES", "country:ES", {"andalusia"}},
        {"admin2:ES.51.CA", "county", "Provincia de Cádiz", "ES", "admin1:ES.51", {"provincia de cádiz", "cádiz"}},
        {"g:cadiz", "locality", "Cadiz", "ES", "admin2:ES.51.CA", {"cadiz"}, -6.29, 36.53},
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}},
        {"admin2:CA.08.3520", "county", "Toronto", "CA", "admin1:CA.08", {"toronto"}},
        town("g:toronto", "Toronto", "admin1:CA.08", 43.653, -79.383),
        town("g:etobicoke", "Etobicoke", "admin2:CA.08.3520", 43.62, -79.52),
        town("g:mimico", "Mimico", "admin2:CA.08.3520", 43.61, -79.50),
        town("g:north-york", "North York", "admin2:CA.08.3520", 43.77, -79.41),
        town("g:scarborough", "Scarborough", "admin2:CA.08.3520", 43.77, -79.23),
        town("g:leslieville", "Leslieville", "admin2:CA.08.3520", 43.66, -79.33),
    }};
    expect_cases(fixture, {
                              {"Torino, Italy", {"g:turin"}, "high"},
                              {"Torino, Piemonte, Italia", {"g:turin"}, "high"},
                              {"Cádiz, Spain", {"g:cadiz"}, "high"},
                              {"Toronto, Ontario, Canada", {"g:toronto"}, "high"},
                          });
}

// A name without its accents finds the place through its names in plain letters; a place that
// bears the name as written goes before one of its kind found only in plain letters.
TEST(OwnNamesFirst, NamesWithoutTheirAccents) {
    auto with_plain = [](TestPlace place, std::vector<std::string> plain) {
        place.plain_names = std::move(plain);
        return place;
    };
    TestGazetteer fixture{{
        {"country:FI", "country", "Finland", "FI", std::nullopt, {"finland"}},
        with_plain({"g:jyvaskyla", "locality", "Jyväskylä", "FI", "country:FI", {"jyväskylä"}}, {"jyvaskyla"}),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        with_plain({"g:cadiz", "locality", "Cádiz", "ES", "country:ES", {"cádiz"}}, {"cadiz"}),
        {"country:NO", "country", "Norway", "NO", std::nullopt, {"norway"}},
        with_plain({"g:as-no", "locality", "Ås", "NO", "country:NO", {"ås"}}, {"as"}),
        {"country:BE", "country", "Belgium", "BE", std::nullopt, {"belgium"}},
        {"g:as-be", "locality", "As", "BE", "country:BE", {"as"}},
    }};
    expect_cases(fixture, {
                              {"Jyvaskyla, Finland", {"g:jyvaskyla"}, "high"},
                              {"Jyvaskyla", {"g:jyvaskyla"}, "high"},
                              {"Cadiz", {"g:cadiz"}, "high"},
                              {"Ås", {"g:as-no"}, "high"},
                              {"As", {"g:as-be"}, "high"},
                              {"As, Norway", {"g:as-no"}, "high"},  // the only one the country leaves
                          });
}

// "Washington, Washington, Pennsylvania": the second part is the county, for the state of that name
// lies in no Pennsylvania.
TEST(OwnNamesFirst, ATownNamedLikeARegionTheLaterPartsRuleOut) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.WA", "region", "Washington", "US", "country:US", {"washington", "wa"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        [] {
            auto town = with_people(
                {"g:washington-wa", "locality", "Washington", "US", "admin1:US.WA", {}, -122.0, 47.5}, 500000);
            town.region_names = {"washington"};
            return town;
        }(),
        with_people({"admin2:US.PA.125",
                     "county",
                     "Washington County",
                     "US",
                     "admin1:US.PA",
                     {"washington county", "washington"},
                     -80.25,
                     40.19},
                    210000),
        with_people(
            {"g:washington-pa", "locality", "Washington", "US", "admin2:US.PA.125", {"washington"}, -80.25, 40.17},
            13000),
    }};
    expect_cases(fixture, {
                              {"Washington, Washington, Pennsylvania, USA", {"g:washington-pa"}, "high"},
                              {"Washington, Pennsylvania, USA", {"g:washington-pa"}, "high"},
                              {"Washington, Washington, USA", {"g:washington-wa"}, "high"},
                          });
}

// Of places found only through other names, one with ten times the people of every other is the
// answer; a town that carries a land's name as a name the look-up leaves out is that land's town.
TEST(OwnNamesFirst, TheFarLargestOfOtherNames) {
    TestGazetteer fixture{{
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"country:RO", "country", "Romania", "RO", std::nullopt, {"romania"}},
        holding({"historic:DE.prussia", "region", "Prussia", "DE", "country:DE", {"prussia"}},
                {"admin1:RU.23", "admin1:PL.ZP", "admin1:PL.PM", "admin1:PL.WP"}),
        {"admin1:RU.23", "region", "Kaliningrad Oblast", "RU", "country:RU", {"kaliningrad oblast"}},
        {"admin1:PL.ZP", "region", "West Pomerania", "PL", "country:PL", {"west pomerania"}},
        {"admin1:PL.PM", "region", "Pomerania", "PL", "country:PL", {"pomerania"}},
        {"admin1:PL.WP", "region", "Greater Poland", "PL", "country:PL", {"greater poland"}},
        with_people({"g:kaliningrad",
                     "locality",
                     "Kaliningrad",
                     "RU",
                     "admin1:RU.23",
                     {"kaliningrad", "königsberg"},
                     20.51,
                     54.71},
                    490000),
        with_people({"g:chojna", "locality", "Chojna", "PL", "admin1:PL.ZP", {"chojna", "königsberg"}, 14.43, 52.96},
                    7000),
        with_people({"g:malbork", "locality", "Malbork", "PL", "admin1:PL.PM", {"malbork", "marienburg"}, 19.03, 54.04},
                    38000),
        with_people(
            {"g:feldioara", "locality", "Feldioara", "RO", "country:RO", {"feldioara", "marienburg"}, 25.59, 45.82},
            5000),
        holding({"historic:PL.posen", "region", "Posen", "PL", "country:PL", {"posen"}, 16.93, 52.41},
                {"admin1:PL.WP"}),
        [] {
            auto town =
                with_people({"g:poznan", "locality", "Poznań", "PL", "admin1:PL.WP", {"poznań"}, 16.93, 52.41}, 540000);
            town.left_out_names = {"posen"};
            return town;
        }(),
    }};
    expect_cases(fixture, {
                              {"Königsberg, Prussia", {"g:kaliningrad"}, "high"},
                              {"Königsberg", {"g:kaliningrad"}, "high"},
                              {"Marienburg", {"g:malbork", "g:feldioara"}, "medium"},  // not ten times
                              {"Marienburg, Prussia", {"g:malbork"}, "high"},
                              {"Posen, Posen, Prussia", {"g:poznan"}, "high"},
                          });
}

// A comune named short under a province of today or of its time, or under Italy: the comuni of the area whose
// names begin so, the largest first, a guess where several do; a quarter or hamlet of the name gives way to
// the comune, and stands where no comune of the area bears the name.
TEST(ItalianComuni, AShortNameIsTheComuneWhoseNameBeginsSo) {
    auto seat = [](TestPlace town, int64_t people, std::string code) {
        town.feature_code = std::move(code);
        return with_people(std::move(town), people);
    };
    TestGazetteer fixture{{
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy", "italia"}},
        {"admin1:IT.04", "region", "Campania", "IT", "country:IT", {"campania"}},
        {"admin1:IT.07", "region", "Lazio", "IT", "country:IT", {"lazio"}},
        {"admin1:IT.09", "region", "Lombardy", "IT", "country:IT", {"lombardy"}},
        {"admin1:IT.13", "region", "Apulia", "IT", "country:IT", {"apulia", "puglia"}},
        {"admin1:IT.03", "region", "Calabria", "IT", "country:IT", {"calabria"}},
        {"admin2:IT.04.NA", "county", "Città metropolitana di Napoli", "IT", "admin1:IT.04", {"napoli"}},
        {"admin2:IT.07.FR", "county", "Provincia di Frosinone", "IT", "admin1:IT.07", {"frosinone"}},
        {"admin2:IT.09.PV", "county", "Provincia di Pavia", "IT", "admin1:IT.09", {"pavia"}},
        {"admin2:IT.13.FG", "county", "Provincia di Foggia", "IT", "admin1:IT.13", {"foggia"}},
        {"admin2:IT.03.VV", "county", "Provincia di Vibo Valentia", "IT", "admin1:IT.03", {"vibo valentia"}},
        holding({"historic:IT.terra-di-lavoro", "region", "Terra di Lavoro", "IT", "country:IT", {"terra di lavoro"}},
                {"admin2:IT.04.NA", "admin2:IT.07.FR"}),
        // a quarter of Casoria and the comune
        seat(town_at("g:arpino-na", "Arpino", "IT", "admin2:IT.04.NA", 40.89, 14.32), 19988, "PPL"),
        seat(town_at("g:arpino-fr", "Arpino", "IT", "admin2:IT.07.FR", 41.65, 13.61), 7000, "PPLA3"),
        seat(town_at("g:monteleone-pv", "Monteleone", "IT", "admin2:IT.09.PV", 45.19, 9.41), 588, "PPL"),
        seat(town_at("g:monteleone-fg", "Monteleone di Puglia", "IT", "admin2:IT.13.FG", 41.17, 15.26), 903, "PPLA3"),
        seat(with_names(town_at("g:vibo", "Vibo Valentia", "IT", "admin2:IT.03.VV", 38.68, 16.1),
                        {"monteleone di calabria"}),
             33000, "PPLA2"),
    }};
    expect_cases(fixture, {
                              {"Arpino, Terra di Lavoro", {"g:arpino-fr"}, "high"},
                              {"Arpino, Frosinone", {"g:arpino-fr"}, "high"},
                              {"Arpino, Napoli", {"g:arpino-na"}, "high"},
                              {"Monteleone, Foggia", {"g:monteleone-fg"}, "high"},
                              {"Monteleone, Calabria", {"g:vibo"}, "high"},
                              {"Monteleone, Italy", {"g:vibo", "g:monteleone-fg"}, "medium"},
                              {"Monteleone, Pavia", {"g:monteleone-pv"}, "high"},
                          });
}

// A comune named by its name before a renaming stands beside the places of today that bear the name, by its
// people: a village abroad or a hamlet of the name is asked beside it, neither the only answer nor put
// before it; a comune the data gives the name among its others stays beside it too.
TEST(ItalianComuni, AComuneByItsNameOfItsTimeStandsBesideThePlacesOfThatName) {
    auto named_then = [](TestPlace town, std::string name, int64_t people) {
        town.names.push_back(name);
        town.period_names.push_back(std::move(name));
        return with_people(std::move(town), people);
    };
    TestGazetteer fixture{{
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy", "italia"}},
        {"admin1:IT.04", "region", "Campania", "IT", "country:IT", {"campania"}},
        {"admin1:IT.09", "region", "Lombardy", "IT", "country:IT", {"lombardy"}},
        {"admin1:IT.12", "region", "Piedmont", "IT", "country:IT", {"piedmont"}},
        {"admin1:IT.13", "region", "Apulia", "IT", "country:IT", {"apulia", "puglia"}},
        {"admin1:IT.15", "region", "Sicily", "IT", "country:IT", {"sicily", "sicilia"}},
        {"admin2:IT.13.BA", "county", "Bari", "IT", "admin1:IT.13", {"bari"}},
        named_then(town_at("g:noicattaro", "Noicattaro", "IT", "admin2:IT.13.BA", 41.03, 16.98), "noja", 26000),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        with_people(town_at("g:noja", "Noja", "ES", "country:ES", 43.49, -3.53), 2600),
        named_then(town_at("g:piazza-armerina", "Piazza Armerina", "IT", "admin1:IT.15", 37.38, 14.37), "piazza",
                   22000),
        // hamlets of the name, no comune's seat
        with_people(town_at("g:piazza-gussago", "Piazza", "IT", "admin1:IT.09", 45.59, 10.15), 600),
        with_people(town_at("g:piazza-bedizzole", "Piazza", "IT", "admin1:IT.09", 45.51, 10.42), 500),
        named_then(town_at("g:teggiano", "Teggiano", "IT", "admin1:IT.04", 40.38, 15.54), "diano", 8000),
        with_people(with_names(town_at("g:diano-d-alba", "Diano d'Alba", "IT", "admin1:IT.12", 44.65, 8.03), {"diano"}),
                    3500),
    }};
    expect_cases(fixture, {
                              {"Noja", {"g:noicattaro", "g:noja"}, "medium"},
                              {"Noja, Bari", {"g:noicattaro"}, "high"},
                              {"Noja, Spain", {"g:noja"}, "high"},
                              {"Piazza", {"g:piazza-armerina", "g:piazza-gussago", "g:piazza-bedizzole"}, "medium"},
                              {"Piazza, Sicily", {"g:piazza-armerina"}, "high"},
                              {"Diano", {"g:teggiano", "g:diano-d-alba"}, "medium"},
                          });
}

// A name alone that towns bear as their own and one bears a letter apart, as another language spells
// its name ("Odessa" for Odesa): the largest first, all asked; a far larger city found by another
// name of its own stays after the towns that bear the name ("York": not Toronto first).
TEST(NamesAlone, ASpellingALetterApartIsTheTownsOwnName) {
    TestGazetteer fixture{{
        {"country:UA", "country", "Ukraine", "UA", std::nullopt, {"ukraine"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:US.TX", "region", "Texas", "US", "country:US", {"texas"}},
        {"admin1:US.MO", "region", "Missouri", "US", "country:US", {"missouri"}},
        with_people(with_names(town_at("g:odesa", "Odesa", "UA", "country:UA", 46.48, 30.73), {"odessa"}), 1015826),
        with_people(town_at("g:odessa-tx", "Odessa", "US", "admin1:US.TX", 31.85, -102.37), 118968),
        with_people(town_at("g:odessa-mo", "Odessa", "US", "admin1:US.MO", 38.99, -93.95), 5178),
        with_people(town_at("g:york", "York", "GB", "country:GB", 53.96, -1.08), 153717),
        with_people(with_names(town_at("g:toronto", "Toronto", "CA", "country:CA", 43.7, -79.42), {"york"}), 2600000),
        with_people(town_at("g:york-pa", "York", "US", "country:US", 39.96, -76.73), 44000),
    }};
    expect_cases(fixture, {
                              {"Odessa", {"g:odesa", "g:odessa-tx", "g:odessa-mo"}, "medium"},
                              {"Odessa, Texas", {"g:odessa-tx"}, "high"},
                              {"York", {"g:york", "g:york-pa", "g:toronto"}, "medium"},
                          });
}

// A German town with its river or land after a slash is read as "a. d." and "i. d." write them: the town
// of that whole name, or the town of the land named, not a namesake of its first word.
TEST(GermanQualifiers, ARiverOrLandAfterASlash) {
    TestGazetteer fixture{{
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        with_people(with_names(town_at("g:gorzow", "Gorzów Wielkopolski", "PL", "country:PL", 52.73, 15.24),
                               {"landsberg an der warthe", "landsberg"}),
                    124000),
        with_people(with_names(town_at("g:landsberg-lech", "Landsberg am Lech", "DE", "country:DE", 48.05, 10.88),
                               {"landsberg"}),
                    28000),
        {"admin1:PL.ZP", "region", "West Pomerania", "PL", "country:PL", {"west pomerania"}},
        [] {
            auto land = holding({"historic:PL.neumark", "region", "Neumark", "PL", std::nullopt, {"nowa marchia"}},
                                {"admin1:PL.ZP"});
            land.qualifier_names = {"neumark"};
            return land;
        }(),
        with_people(with_names(town_at("g:chojna", "Chojna", "PL", "admin1:PL.ZP", 52.96, 14.43),
                               {"königsberg in neumark", "königsberg"}),
                    7000),
        with_people(
            with_names(town_at("g:kaliningrad", "Kaliningrad", "RU", "country:RU", 54.71, 20.51), {"königsberg"}),
            490000),
    }};
    expect_cases(fixture, {
                              {"Landsberg/Warthe", {"g:gorzow"}, "high"},
                              {"Landsberg a. d. Warthe", {"g:gorzow"}, "high"},
                              {"Königsberg/Neumark", {"g:chojna"}, "high"},
                              {"Königsberg i. d. Neumark", {"g:chojna"}, "high"},
                              {"Königsberg", {"g:kaliningrad"}, "high"},
                          });
}

// "Orsha, Mogilev, Russia": today's Russia holds an Orsha, but none in Mogilev; the Orsha that the
// Russian Empire held there is the answer.
TEST(HistoricAreas, ATownACountryOfItsTimeHeld) {
    TestGazetteer fixture{{
        holding({"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}}, {}, {"country:BY"}),
        {"country:BY", "country", "Belarus", "BY", std::nullopt, {"belarus"}},
        {"admin1:BY.MOG", "region", "Mogilev Region", "BY", "country:BY", {"mogilev region", "mogilev"}},
        {"admin1:RU.77", "region", "Tver Oblast", "RU", "country:RU", {"tver oblast"}},
        {"g:orsha-by", "locality", "Orsha", "BY", "admin1:BY.MOG", {"orsha"}, 30.42, 54.51},
        {"g:orsha-ru", "locality", "Orsha", "RU", "admin1:RU.77", {"orsha"}, 35.0, 56.9},
    }};
    expect_cases(fixture, {
                              {"Orsha, Mogilev, Russia", {"g:orsha-by"}, "high"},
                              {"Orsha, Russia", {"g:orsha-ru"}, "high"},
                              {"Orsha, Mogilev", {"g:orsha-by"}, "high"},
                          });
}

// A land of its time named alone after its capital, which stands at the land's point, is the
// capital; a land whose town of that name lies elsewhere in it stays the land.
TEST(HistoricAreas, ALandNamedAfterItsCapital) {
    TestGazetteer fixture{{
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"admin1:PL.MZ", "region", "Masovia", "PL", "country:PL", {"masovia"}},
        holding({"historic:PL.warsaw", "region", "Warsaw", "PL", "country:PL", {"warsaw"}, 21.01, 52.23},
                {"admin1:PL.MZ"}),
        {"g:warsaw", "locality", "Warsaw", "PL", "admin1:PL.MZ", {"warsaw", "warszawa"}, 21.01, 52.23},
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:DE.MV", "region", "Mecklenburg-Vorpommern", "DE", "country:DE", {"mecklenburg vorpommern"}},
        holding({"historic:DE.mecklenburg", "region", "Mecklenburg", "DE", "country:DE", {"mecklenburg"}, 11.41, 53.63},
                {"admin1:DE.MV"}),
        {"g:mecklenburg", "locality", "Mecklenburg", "DE", "admin1:DE.MV", {"mecklenburg"}, 11.46, 53.84},
    }};
    expect_cases(fixture, {
                              {"Warsaw", {"g:warsaw"}, "high"},
                              {"Mecklenburg", {"historic:DE.mecklenburg"}, "high"},
                          });
}

namespace {

TestPlace with_qualifier_names(TestPlace place, std::vector<std::string> names) {
    place.qualifier_names = std::move(names);
    return place;
}

// Places of Westphalia: the Regierungsbezirk Arnsberg, and its towns Arnsberg and Lippstadt, which
// lie some 36 km apart.
std::vector<TestPlace> westphalia(bool district_by_seat) {
    TestPlace district{"admin2:DE.07.059",
                       "county",
                       "Regierungsbezirk Arnsberg",
                       "DE",
                       "admin1:DE.07",
                       {"regierungsbezirk arnsberg"},
                       8.0,
                       51.4};
    if (district_by_seat) district = with_qualifier_names(district, {"arnsberg"});
    return {
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:DE.07", "region", "North Rhine-Westphalia", "DE", "country:DE", {"north rhine westphalia"}},
        holding({"historic:DE.westphalia", "region", "Westphalia", "DE", "country:DE", {"westphalia", "westfalen"}},
                {"admin1:DE.07"}),
        district,
        with_people(town_at("g:arnsberg", "Arnsberg", "DE", "admin2:DE.07.059", 51.38, 8.08), 73000),
        with_people(town_at("g:lippstadt", "Lippstadt", "DE", "admin2:DE.07.059", 51.67, 8.35), 67000),
        with_people(town_at("g:meschede", "Meschede", "DE", "admin2:DE.07.059", 51.35, 8.28), 30000),
    };
}

}  // namespace

// A later part that names only a town, where an area named after it holds the first part's town,
// is read as that area: the district of its time named by its seat. Named so in our table, the
// district holds its towns for certain; without it, the first part's town is offered first and the
// seat beside it. A town within about 30 km of the seat stays as certain as before, and the seat's
// name alone or first is the town.
TEST(DistrictsByTheirSeat, TheDistrictHoldsItsTowns) {
    TestGazetteer named(westphalia(true));
    expect_cases(named, {
                            {"Lippstadt, Arnsberg, Westfalen", {"g:lippstadt"}, "high"},
                            {"Meschede, Arnsberg, Westfalen", {"g:meschede"}, "high"},
                            {"Arnsberg", {"g:arnsberg"}, "high"},
                            {"Arnsberg, Germany", {"g:arnsberg"}, "high"},
                        });
    // A province the data names by its capital with its generic word is the area the capital's name
    // names, an area following or not.
    TestGazetteer italy{{
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        {"admin1:IT.01", "region", "Abruzzo", "IT", "country:IT", {"abruzzo"}},
        {"admin2:IT.01.AQ",
         "county",
         "Provincia dell' Aquila",
         "IT",
         "admin1:IT.01",
         {"provincia dell aquila"},
         13.4,
         42.35},
        with_people(town_at("g:l-aquila", "L'Aquila", "IT", "admin2:IT.01.AQ", 42.35, 13.40), 70000),
        with_people(town_at("g:avezzano", "Avezzano", "IT", "admin2:IT.01.AQ", 42.03, 13.43), 42000),
    }};
    expect_cases(italy, {
                            {"Avezzano, L'Aquila", {"g:avezzano"}, "high"},
                            {"Avezzano, L'Aquila, Italy", {"g:avezzano"}, "high"},
                        });
    TestGazetteer unnamed(westphalia(false));
    expect_cases(unnamed, {
                              {"Lippstadt, Arnsberg, Westfalen", {"g:lippstadt", "g:arnsberg"}, "medium"},
                              {"Meschede, Arnsberg, Westfalen", {"g:meschede"}, "high"},
                              // no area follows: the town the record names, where the place is not
                              // near, asked
                              {"Lippstadt, Arnsberg", {"g:arnsberg"}, "medium"},
                          });
}

// After a village the gazetteer lacks, a governorate named after its city is the region, not the city, as
// it is before its country ("Norka, Saratov"); a town it knows stays, and so does a region of the name
// that holds no town of it, the town of the name elsewhere beside it (Victoria of Australia, and the town
// and council of Gozo).
TEST(DistrictsByTheirSeat, AGovernorateNamedAfterItsCityAfterAVillageTheGazetteerLacks) {
    TestGazetteer fixture{{
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        with_people({"admin1:RU.67",
                     "region",
                     "Saratov Oblast",
                     "RU",
                     "country:RU",
                     {"saratov oblast", "saratov", "saratov governorate"}},
                    2400000),
        with_people(town_at("g:saratov", "Saratov", "RU", "admin1:RU.67", 51.54, 46.01), 840000),
        with_people(town_at("g:engels", "Engels", "RU", "admin1:RU.67", 51.50, 46.12), 200000),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        with_people({"admin1:AU.07", "region", "Victoria", "AU", "country:AU", {"victoria"}}, 6000000),
        {"country:MT", "country", "Malta", "MT", std::nullopt, {"malta"}},
        with_people({"admin1:MT.45", "region", "Victoria", "MT", "country:MT", {"victoria"}}, 7000),
        with_people(town_at("g:victoria", "Victoria", "MT", "admin1:MT.45", 36.04, 14.24), 7000),
    }};
    expect_cases(fixture, {
                              {"Norka, Saratov", {"admin1:RU.67"}, its_area},
                              {"Norka, Saratov, Russia", {"admin1:RU.67"}, its_area},
                              {"Engels, Saratov", {"g:engels"}, "high"},
                              {"Saratov", {"g:saratov"}, "high"},
                          });
    auto victoria = match_place_candidates(fixture.file(), "Norka, Victoria");
    ASSERT_TRUE(victoria) << victoria.error().message;
    auto ids = ids_of(*victoria);
    EXPECT_NE(std::ranges::find(ids, "g:victoria"), ids.end()) << "Norka, Victoria";
}

// A colony district of its time that records name by its seat's other name (Chortitza, the old name of
// a quarter of Zaporizhzhia) holds the colonies the gazetteer lacks: "Rosenthal, Chortitza" is the
// district, asked, never a Rosenthal abroad; the name alone or first stays the city.
TEST(DistrictsByTheirSeat, AColonyDistrictNamedByItsSeatsOtherName) {
    TestGazetteer fixture{{
        {"country:UA", "country", "Ukraine", "UA", std::nullopt, {"ukraine"}},
        {"admin1:UA.26", "region", "Zaporizhzhia Oblast", "UA", "country:UA", {"zaporizhzhia oblast"}},
        {"admin2:UA.26.2306", "county", "Zaporizhzhya Raion", "UA", "admin1:UA.26", {"zaporizhzhya raion"}},
        with_qualifier_names(holding({"historic:UA.chortitza-colony",
                                      "region",
                                      "Chortitza Colony",
                                      "UA",
                                      "country:UA",
                                      {"chortitza colony"}},
                                     {"admin2:UA.26.2306"}),
                             {"chortitza"}),
        holding({"historic:UA.yekaterinoslav", "region", "Yekaterinoslav", "UA", "country:UA", {"jekaterinoslaw"}},
                {"admin1:UA.26"}),
        with_people(with_names(town_at("g:zaporizhzhia", "Zaporizhzhia", "UA", "admin2:UA.26.2306", 47.85, 35.12),
                               {"chortitza"}),
                    710000),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        with_people(town_at("g:rosenthal-berlin", "Rosenthal", "DE", "country:DE", 52.60, 13.38), 9000),
        with_people(town_at("g:rosenthal-hesse", "Rosenthal", "DE", "country:DE", 51.00, 8.87), 2000),
    }};
    expect_cases(fixture, {
                              {"Rosenthal, Chortitza", {"historic:UA.chortitza-colony"}, its_area},
                              {"Chortitza", {"g:zaporizhzhia"}, "high"},
                              {"Chortitza, Jekaterinoslaw", {"g:zaporizhzhia"}, "high"},
                              {"Rosenthal", {"g:rosenthal-berlin", "g:rosenthal-hesse"}, "medium"},
                          });
}

// A county a later part names holds the towns in it or at its edge; a town near its edge is offered
// beside it, the county first, though it lies within 30 km of the county's own town; a county that
// is its city's own reads as the city.
TEST(CountiesAndTheirTowns, NearnessToTheCountyTownCarriesNoAnswerAcrossItsEdge) {
    TestGazetteer fixture{{
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin1:IE.L", "region", "Leinster", "IE", "country:IE", {"leinster"}},
        with_people({"admin2:IE.L.12", "county", "Kildare", "IE", "admin1:IE.L", {"kildare"}, -6.8, 53.15}, 180000),
        with_people({"admin2:IE.L.15", "county", "Laois", "IE", "admin1:IE.L", {"laois"}, -7.3, 53.0}, 90000),
        with_people(town_at("g:kildare", "Kildare", "IE", "admin2:IE.L.12", 53.16, -6.91), 8000),
        with_people(town_at("g:naas", "Naas", "IE", "admin2:IE.L.12", 53.22, -6.66), 22000),
        with_people(town_at("g:athy", "Athy", "IE", "admin2:IE.L.12", 52.99, -6.98), 10000),
        with_people(town_at("g:timahoe", "Timahoe", "IE", "admin2:IE.L.15", 52.96, -7.20), 600),
        with_people(town_at("g:clifden", "Clifden", "IE", "country:IE", 53.49, -10.02), 2000),
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"admin1:PL.77", "region", "Lesser Poland", "PL", "country:PL", {"lesser poland"}},
        with_people({"admin2:PL.77.TAR", "county", "Tarnów", "PL", "admin1:PL.77", {"tarnów", "tarnow"}, 20.99, 50.01},
                    110000),
        with_people(with_names(town_at("g:tarnow", "Tarnów", "PL", "admin2:PL.77.TAR", 50.01, 20.99), {"tarnow"}),
                    110000),
        with_people(with_names(town_at("g:tuchow", "Tuchów", "PL", "admin1:PL.77", 49.89, 21.05), {"tuchow"}), 6000),
    }};
    expect_cases(fixture, {
                              {"Timahoe, Kildare, Ireland", {"admin2:IE.L.12", "g:timahoe"}, "medium"},
                              {"Clifden, Kildare, Ireland", {"admin2:IE.L.12"}, its_area},
                              {"Athy, Kildare, Ireland", {"g:athy"}, "high"},
                              {"Tuchow, Tarnow, Poland", {"g:tuchow"}, "high"},
                          });
}

// A suburb beyond the bounds of a county named like its city, within the city's streets, is the
// answer and the city beside it, whether or not the city lies in that county; a suburb the county
// holds answers alone, and so does an Australian council named after the suburb it holds. A town of its
// own farther out and a town by a county of Ireland named bare stay after the county; a suburb the
// gazetteer lacks leaves the city, and a council far out the county named like the city.
TEST(CountiesAndTheirTowns, SuburbBeyondTheCountyOfItsCityComesFirst) {
    TestGazetteer fixture{{
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales", "nsw"}},
        {"admin1:AU.05", "region", "South Australia", "AU", "country:AU", {"south australia"}},
        // the City of Sydney, around the city's heart; the data puts the city itself in the state
        with_people({"admin2:AU.02.SYD", "county", "Sydney", "AU", "admin1:AU.02", {"sydney"}, 151.189, -33.851},
                    246000),
        with_people(town_at("g:sydney", "Sydney", "AU", "admin1:AU.02", -33.868, 151.207), 5231000),
        with_people(town_at("g:surry-hills", "Surry Hills", "AU", "admin2:AU.02.SYD", -33.884, 151.213), 16000),
        with_people(town_at("g:glebe", "Glebe", "AU", "admin2:AU.02.SYD", -33.879, 151.184), 11000),
        with_people(town_at("g:pymble", "Pymble", "AU", "admin2:AU.02.SYD", -33.744, 151.142), 11000),
        with_people(town_at("g:randwick", "Randwick", "AU", "admin1:AU.02", -33.914, 151.249), 29000),
        with_people(town_at("g:manly", "Manly", "AU", "admin1:AU.02", -33.798, 151.288), 16000),
        with_people(town_at("g:parramatta", "Parramatta", "AU", "admin1:AU.02", -33.815, 151.003), 30000),
        // a council named after the suburb it holds, for which the gazetteer has no town; and one farther out
        with_people({"admin2:AU.02.WAV", "county", "Waverley", "AU", "admin1:AU.02", {"waverley"}, 151.267, -33.892},
                    55000),
        with_people({"admin2:AU.02.PEN", "county", "Penrith", "AU", "admin1:AU.02", {"penrith"}, 150.694, -33.751},
                    210000),
        // Adelaide lies in the county of its name, which reaches the coast
        with_people({"admin2:AU.05.ADL", "county", "Adelaide", "AU", "admin1:AU.05", {"adelaide"}, 138.537, -35.007},
                    1433000),
        with_people(town_at("g:adelaide", "Adelaide", "AU", "admin2:AU.05.ADL", -34.929, 138.599), 1387000),
        with_people(town_at("g:north-adelaide", "North Adelaide", "AU", "admin2:AU.05.ADL", -34.907, 138.591), 7800),
        with_people(town_at("g:glenelg", "Glenelg", "AU", "admin2:AU.05.ADL", -34.981, 138.515), 3600),
        with_people(town_at("g:christies-beach", "Christies Beach", "AU", "admin2:AU.05.ADL", -35.139, 138.472), 5400),
        with_people(town_at("g:norwood", "Norwood", "AU", "admin1:AU.05", -34.927, 138.628), 5800),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin1:IE.M", "region", "Munster", "IE", "country:IE", {"munster"}},
        {"admin1:IE.L", "region", "Leinster", "IE", "country:IE", {"leinster"}},
        with_people({"admin2:IE.M.44",
                     "county",
                     "County Waterford",
                     "IE",
                     "admin1:IE.M",
                     {"county waterford", "waterford"},
                     -7.6,
                     52.2},
                    78000),
        with_people(town_at("g:waterford", "Waterford", "IE", "admin2:IE.M.44", 52.259, -7.110), 53500),
        with_people(town_at("g:dungarvan", "Dungarvan", "IE", "admin2:IE.M.44", 52.088, -7.625), 9000),
        with_people(town_at("g:lismore", "Lismore", "IE", "admin2:IE.M.44", 52.137, -7.930), 1300),
        with_people(town_at("g:kilmacow", "Kilmacow", "IE", "admin1:IE.L", 52.303, -7.174), 900),
    }};
    expect_cases(fixture, {
                              {"Randwick, Sydney", {"g:randwick", "g:sydney"}, "medium"},
                              {"Manly, Sydney, New South Wales", {"g:manly", "g:sydney"}, "medium"},
                              {"St Jude's Church, Randwick, Sydney", {"g:randwick", "g:sydney"}, "medium"},
                              {"Norwood, Adelaide", {"g:norwood", "g:adelaide"}, "medium"},
                              {"Surry Hills, Sydney", {"g:surry-hills"}, "high"},
                              {"Glenelg, Adelaide", {"g:glenelg"}, "high"},
                              // 20 km out: a town of its own
                              {"Parramatta, Sydney", {"admin2:AU.02.SYD", "g:parramatta"}, "medium"},
                              {"Waterloo, Sydney", {"g:sydney"}, "medium"},
                              // the council of the suburb, within the city's streets
                              {"Waverley, Sydney", {"admin2:AU.02.WAV", "g:sydney"}, "medium"},
                              {"Waverley, Sydney, N.S.W.", {"admin2:AU.02.WAV", "g:sydney"}, "medium"},
                              {"Penrith, Sydney", {"admin2:AU.02.SYD"}, its_area},
                              {"Kilmacow, Waterford", {"admin2:IE.M.44", "g:kilmacow"}, "medium"},
                          });
}

// The likeliest reading across countries: a qualifier's reading that holds the first part's town
// beats one that does not, whatever kinds of place it names, and of readings that hold one, the one
// far the largest stands alone; a name alone that a region of one country and a far larger town of
// another bear stays medium, the larger first; the later parts leave the far largest of the towns of
// the name, but not where a part the gazetteer does not know stands between.
TEST(LikeliestReading, AcrossCountriesAndKinds) {
    TestGazetteer fixture{{
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        {"admin1:ES.AN", "region", "Andalusia", "ES", "country:ES", {"andalusia"}},
        with_people({"admin2:ES.AN.GR",
                     "county",
                     "Provincia de Granada",
                     "ES",
                     "admin1:ES.AN",
                     {"provincia de granada", "granada"},
                     -3.6,
                     37.2},
                    900000),
        with_people(town_at("g:granada", "Granada", "ES", "admin2:ES.AN.GR", 37.18, -3.60), 230000),
        with_people(town_at("g:guadix", "Guadix", "ES", "admin2:ES.AN.GR", 37.30, -3.14), 19000),
        {"country:NI", "country", "Nicaragua", "NI", std::nullopt, {"nicaragua"}},
        with_people({"admin1:NI.06", "region", "Granada", "NI", "country:NI", {"granada"}, -86.0, 11.9}, 200000),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_names(
            with_people(town_at("g:newcastle-gb", "Newcastle upon Tyne", "GB", "admin1:GB.ENG", 54.97, -1.61), 300000),
            {"newcastle"}),
        with_people(town_at("g:gateshead-gb", "Gateshead", "GB", "admin1:GB.ENG", 54.96, -1.60), 120000),
        with_people(town_at("g:newcastle-down", "Newcastle", "GB", "country:GB", 54.21, -5.89), 7000),
        with_people(town_at("g:manchester-gb", "Manchester", "GB", "admin1:GB.ENG", 53.48, -2.24), 550000),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales"}},
        {"admin2:AU.02.NC", "county", "Newcastle", "AU", "admin1:AU.02", {"newcastle"}, 151.75, -32.93},
        with_people(town_at("g:newcastle-au", "Newcastle", "AU", "admin2:AU.02.NC", -32.93, 151.78), 300000),
        with_people(town_at("g:gateshead-au", "Gateshead", "AU", "admin2:AU.02.NC", -32.98, 151.69), 11000),
        {"country:JM", "country", "Jamaica", "JM", std::nullopt, {"jamaica"}},
        with_people({"admin1:JM.04", "region", "Manchester", "JM", "country:JM", {"manchester"}, -77.5, 18.05}, 60000),
        {"country:JP", "country", "Japan", "JP", std::nullopt, {"japan"}},
        with_people(town_at("g:yokohama", "Yokohama", "JP", "country:JP", 35.44, 139.64), 3700000),
        with_people(town_at("g:yokohama-village", "Yokohama", "JP", "country:JP", 41.08, 141.25), 4000),
    }};
    expect_cases(fixture, {
                              {"Guadix, Granada", {"g:guadix"}, "high"},
                              {"Gateshead, Newcastle", {"g:gateshead-gb"}, "high"},
                              {"Manchester", {"g:manchester-gb", "admin1:JM.04"}, "medium"},
                              {"Yokohama, Japan", {"g:yokohama"}, "high"},
                              {"Yokohama, Kanto, Japan", {"g:yokohama", "g:yokohama-village"}, "medium"},
                          });
}

// An abbreviation of our table read as a land that holds none of the first part's towns is still that
// land, as the area of a place the gazetteer lacks, though towns of the name lie elsewhere in its
// country: the record asks and the map places it there, unless a part between names places the land
// does not hold; another reading of the abbreviation that holds the town goes first, and where none
// holds it, the reading in the town's country. A region's own code, after a town the
// gazetteer knows elsewhere, goes before another country's region that our table alone abbreviates so.
TEST(LikeliestReading, AnAbbreviationThatHoldsNoneOfTheTowns) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        abbreviated({"admin1:US.CO", "region", "Colorado", "US", "country:US", {"colorado", "co"}}, {"col"}),
        abbreviated({"admin1:US.NH", "region", "New Hampshire", "US", "country:US", {"new hampshire", "nh"}},
                    {"nh", "n h"}),
        abbreviated({"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania"}}, {"pa"}),
        town_at("g:lebanon-pa", "Lebanon", "US", "admin1:US.PA", 40.34, -76.41),
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        {"admin1:MX.08", "region", "Chihuahua", "MX", "country:MX", {"chihuahua"}},
        town_at("g:colima", "Colima", "MX", "admin1:MX.08", 19.24, -103.72),
        {"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}},
        abbreviated({"admin1:NL.07", "region", "North Holland", "NL", "country:NL", {"north holland"}}, {"nh", "n h"}),
        town_at("g:zaandam", "Zaandam", "NL", "admin1:NL.07", 52.44, 4.83),
        {"admin1:NL.16", "region", "Flevoland", "NL", "country:NL", {"flevoland"}},
        town_at("g:urk", "Urk", "NL", "admin1:NL.16", 52.66, 5.60),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        abbreviated({"admin1:CA.07", "region", "Nova Scotia", "CA", "country:CA", {"nova scotia", "ns"}}, {"n s"}),
        abbreviated({"admin1:CA.04", "region", "New Brunswick", "CA", "country:CA", {"new brunswick", "nb"}}, {"n b"}),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        town_at("g:liverpool", "Liverpool", "GB", "country:GB", 53.41, -2.98),
        town_at("g:woodstock-gb", "Woodstock", "GB", "country:GB", 51.85, -1.35),
    }};
    expect_cases(fixture, {
                              {"Colima, Col.", {"admin1:US.CO"}, its_area},
                              // a town of the name elsewhere in the land's country is no answer
                              {"Lebanon, Col.", {"admin1:US.CO"}, its_area},
                              {"Urk, N.H.", {"admin1:NL.07"}, its_area},
                              {"Liverpool, N.S.", {"admin1:CA.07"}, its_area},
                              {"Woodstock, N.B.", {"admin1:CA.04"}, its_area},
                              // a place named between that the land does not hold: a guess
                              {"Liverpool, Woodstock, N.S.", {"admin1:CA.07"}, "medium"},
                              {"Halifax, N.S.", {"admin1:CA.07"}, its_area},
                              {"Zaandam, N.H.", {"g:zaandam"}, "high"},
                              {"Lebanon, NH", {"admin1:US.NH"}, its_area},
                          });
}

// Where the gazetteer does not know the place the text names first, the area a later part names is
// the answer, but not a certain one: the review asks, though the map places the text there. Words
// set aside before the place (a church) leave the area the place the text names; a place found
// elsewhere than in the area counts as not found; a town a later part names stays a guess of
// several, and a record unsure of its place says so.
TEST(ThePlaceItselfMissing, TheAreaALaterPartNamesIsAsked) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.SCT", "region", "Scotland", "GB", "country:GB", {"scotland"}},
        {"historic:GB.SCT.lanark", "county", "Lanarkshire", "GB", "admin1:GB.SCT", {"lanarkshire"}},
        town_at("g:glasgow", "Glasgow", "GB", "historic:GB.SCT.lanark", 55.86, -4.25),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}},
        town_at("g:paisley-on", "Paisley", "CA", "admin1:CA.08", 44.30, -81.27),
    }};
    expect_cases(fixture, {
                              {"Govan, Lanarkshire", {"historic:GB.SCT.lanark"}, its_area},
                              {"Govan, Lanarkshire, Scotland", {"historic:GB.SCT.lanark"}, its_area},
                              {"Govan, Scotland", {"admin1:GB.SCT"}, its_area},
                              {"Paisley, Scotland", {"admin1:GB.SCT"}, its_area},
                              {"Lanarkshire", {"historic:GB.SCT.lanark"}, "high"},
                              {"Lanarkshire, Scotland", {"historic:GB.SCT.lanark"}, "high"},
                              {"St Mary's Church, Lanarkshire", {"historic:GB.SCT.lanark"}, its_area},
                              {"Mill Farm, Govan, Lanarkshire", {"historic:GB.SCT.lanark"}, its_area},
                              {"Glasgow, Lanarkshire", {"g:glasgow"}, "high"},
                              {"Paisley, Ontario", {"g:paisley-on"}, "high"},
                              {"Govan, Glasgow", {"g:glasgow"}, "medium"},
                          });
    expect_unsure(fixture, {{"prob. Govan, Lanarkshire", {"historic:GB.SCT.lanark"}}});
}

// A place the gazetteer does not know, or knows only abroad, before a city of the United States named
// like its county lies in the city: the city first, the county of its name in its state that does not
// hold it beside, and where the county holds the city, the city alone as the area the place lies in. A
// town the county holds stays the answer, the county named with its word stays the county, and a village
// named like its county is no city.
TEST(ThePlaceItselfMissing, APlaceBeforeACityNamedLikeItsCountyLiesInTheCity) {
    auto in_state = [](TestPlace place, const char* code, int64_t people) {
        place.admin1_code = code;
        place.population = people;
        return place;
    };
    auto county = [&](std::string id, std::string name, const char* state, std::vector<std::string> names,
                      int64_t people) {
        return in_state(
            {std::move(id), "county", std::move(name), "US", std::string("admin1:US.") + state, std::move(names)},
            state, people);
    };
    auto town = [&](std::string id, std::string name, const char* state, std::string parent, double latitude,
                    double longitude, int64_t people) {
        return in_state(town_at(std::move(id), std::move(name), "US", std::move(parent), latitude, longitude), state,
                        people);
    };
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.MD", "region", "Maryland", "US", "country:US", {"maryland"}},
        {"admin1:US.MO", "region", "Missouri", "US", "country:US", {"missouri"}},
        {"admin1:US.RI", "region", "Rhode Island", "US", "country:US", {"rhode island"}},
        {"admin1:US.MA", "region", "Massachusetts", "US", "country:US", {"massachusetts"}},
        county("admin2:US.MD.005", "Baltimore County", "MD", {"baltimore county", "baltimore"}, 741000),
        county("admin2:US.MD.510", "City of Baltimore", "MD", {"city of baltimore", "baltimore"}, 656000),
        town("g:baltimore", "Baltimore", "MD", "admin2:US.MD.510", 39.29, -76.61, 576000),
        town("g:towson", "Towson", "MD", "admin2:US.MD.005", 39.40, -76.60, 55000),
        county("admin2:US.MO.189", "Saint Louis County", "MO", {"saint louis county", "saint louis", "st louis"},
               858000),
        county("admin2:US.MO.510", "City of Saint Louis", "MO", {"city of saint louis", "saint louis", "st louis"},
               316000),
        with_names(town("g:st-louis", "St. Louis", "MO", "admin2:US.MO.510", 38.63, -90.20, 315000), {"saint louis"}),
        town("g:clayton", "Clayton", "MO", "admin2:US.MO.189", 38.64, -90.32, 16000),
        county("admin2:US.RI.007", "Providence County", "RI", {"providence county", "providence"}, 657000),
        town("g:providence", "Providence", "RI", "admin2:US.RI.007", 41.82, -71.41, 190000),
        county("admin2:US.MA.009", "Essex County", "MA", {"essex county", "essex"}, 790000),
        town("g:essex-ma", "Essex", "MA", "admin2:US.MA.009", 42.63, -70.78, 3500),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        town_at("g:the-hill", "The Hill", "AU", "country:AU", -32.93, 151.77),
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania"}},
        county("admin2:US.PA.079", "Luzerne County", "PA", {"luzerne county", "luzerne"}, 325000),
        town("g:white-haven", "White Haven", "PA", "admin2:US.PA.079", 41.06, -75.77, 1100),
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy", "italia"}},
        in_state({"admin1:IT.15", "region", "Sicily", "IT", "country:IT", {"sicily", "sicilia"}}, "15", 5000000),
        in_state({"admin2:IT.15.PA",
                  "county",
                  "Città metropolitana di Palermo",
                  "IT",
                  "admin1:IT.15",
                  {"citta metropolitana di palermo", "palermo"}},
                 "15", 1200000),
        in_state(town_at("g:palermo", "Palermo", "IT", "admin2:IT.15.PA", 38.12, 13.36), "15", 650000),
        in_state(town_at("g:bagheria", "Bagheria", "IT", "admin2:IT.15.PA", 38.08, 13.51), "15", 55000),
    }};
    expect_cases(fixture, {
                              {"Little Italy, Baltimore", {"g:baltimore", "admin2:US.MD.005"}, "medium"},
                              {"Little Italy, Baltimore, Maryland", {"g:baltimore", "admin2:US.MD.005"}, "medium"},
                              {"The Hill, St. Louis", {"g:st-louis", "admin2:US.MO.189"}, "medium"},
                              {"The Hill, St. Louis, Missouri", {"g:st-louis", "admin2:US.MO.189"}, "medium"},
                              {"Federal Hill, Providence", {"g:providence"}, its_area},
                              {"Clayton, St. Louis", {"g:clayton"}, "high"},
                              {"Towson, Baltimore", {"g:towson"}, "high"},
                              {"Little Italy, Baltimore Co.", {"admin2:US.MD.005"}, its_area},
                              {"Nahant, Essex", {"admin2:US.MA.009", "g:essex-ma"}, "medium"},
                              // a town of the name elsewhere in the country may be the one meant, as a
                              // farm of the county may be: the county first, as before
                              {"White Haven, St. Louis", {"admin2:US.MO.189", "admin2:US.MO.510"}, "medium"},
                              // a quarter of an Italian city: the city, its metropolitan city beside
                              {"Kalsa, Palermo", {"g:palermo", "admin2:IT.15.PA"}, "medium"},
                              {"Bagheria, Palermo", {"g:bagheria"}, "high"},
                          });
}

// The city before the area named after it: a county or region whose seat is the town of its name
// gives way to the town, alone or before the parts that place it, but not where the text names it in
// full by its kind, as the area a later part names around another town, or after a place the
// gazetteer does not know. A town that only shares a
// county's name, holding few of its people, is no seat: both stay.
TEST(TheCityBeforeItsArea, TheSeatAnswersForTheAreaNamedAfterIt) {
    TestGazetteer fixture{{
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        // the data names the län by the city's name, as records name it with its word
        with_people({"admin1:SE.26", "region", "Stockholm", "SE", "country:SE", {"stockholm", "stockholms län"}},
                    1100000),
        with_people(town_at("g:stockholm", "Stockholm", "SE", "admin1:SE.26", 59.33, 18.07), 975000),
        with_people(town_at("g:sodertalje", "Södertälje", "SE", "admin1:SE.26", 59.20, 17.63), 70000),
        {"country:AT", "country", "Austria", "AT", std::nullopt, {"austria"}},
        with_people({"admin1:AT.09", "region", "Vienna", "AT", "country:AT", {"vienna", "wien"}}, 1900000),
        with_people(with_names(town_at("g:vienna", "Vienna", "AT", "admin1:AT.09", 48.21, 16.37), {"wien"}), 1900000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia"}},
        with_people(town_at("g:vienna-va", "Vienna", "US", "admin1:US.VA", 38.90, -77.26), 16000),
        {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio"}},
        with_people({"admin2:US.OH.101", "county", "Marion County", "US", "admin1:US.OH", {"marion county", "marion"}},
                    65000),
        with_people(town_at("g:marion-oh", "Marion", "US", "admin2:US.OH.101", 40.59, -83.13), 6500),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        with_people({"admin2:IE.C.10", "county", "County Galway", "IE", "country:IE", {"county galway", "galway"}},
                    120000),
        with_people(town_at("g:galway", "Galway", "IE", "admin2:IE.C.10", 53.27, -9.05), 80000),
        with_people(town_at("g:tuam", "Tuam", "IE", "admin2:IE.C.10", 53.51, -8.85), 8000),
    }};
    expect_cases(fixture, {
                              {"Stockholm", {"g:stockholm"}, "high"},
                              {"Stockholm, Sweden", {"g:stockholm"}, "high"},
                              {"Stockholms län", {"admin1:SE.26"}, "high"},
                              {"Stockholms län, Sweden", {"admin1:SE.26"}, "high"},
                              {"Södertälje, Stockholm", {"g:sodertalje"}, "high"},
                              {"Vienna", {"g:vienna"}, "high"},
                              {"Wien, Austria", {"g:vienna"}, "high"},
                              {"Vienna, Virginia", {"g:vienna-va"}, "high"},
                              {"Galway", {"g:galway"}, "high"},
                              {"Galway, Ireland", {"g:galway"}, "high"},
                              {"County Galway", {"admin2:IE.C.10"}, "high"},
                              {"County Galway, Ireland", {"admin2:IE.C.10"}, "high"},
                              {"Tuam, Galway", {"g:tuam"}, "high"},
                              // after a place the gazetteer does not know, the name may stand for the area
                              {"Oughterard, Galway", {"admin2:IE.C.10", "g:galway"}, "medium"},
                              {"Marion", {"admin2:US.OH.101", "g:marion-oh"}, "medium"},
                          });
}

// The seat the gazetteer knows by a longer name than the area's ("Tarlac City" of the province of
// Tarlac), or two levels down in a region, answers for the area named alone after it; not where the
// text names the area in full, as the area a later part names around another town, where the part
// names a town of its own in the area, where the area's seat bears another name, or where the seat
// holds few of the area's people.
TEST(TheCityBeforeItsArea, TheSeatKnownByALongerNameAnswersForTheArea) {
    auto seat = [](TestPlace town) {
        town.feature_code = "PPLA2";
        return town;
    };
    TestGazetteer fixture{{
        {"country:PH", "country", "Philippines", "PH", std::nullopt, {"philippines"}},
        with_people({"admin1:PH.03", "region", "Central Luzon", "PH", "country:PH", {"central luzon"}}, 9000000),
        with_people(
            {"admin2:PH.03.63", "county", "Province of Tarlac", "PH", "admin1:PH.03", {"province of tarlac", "tarlac"}},
            870000),
        seat(with_people(town_at("g:tarlac-city", "Tarlac City", "PH", "admin2:PH.03.63", 15.49, 120.59), 184000)),
        with_people(town_at("g:concepcion", "Concepcion", "PH", "admin2:PH.03.63", 15.32, 120.66), 150000),
        with_people(
            {"admin2:PH.03.54", "county", "Province of Bataan", "PH", "admin1:PH.03", {"province of bataan", "bataan"}},
            760000),
        with_people(town_at("g:balanga", "Balanga", "PH", "admin2:PH.03.54", 14.68, 120.54), 100000),
        with_people(town_at("g:bataan-heights", "Bataan Heights", "PH", "admin2:PH.03.54", 14.60, 120.50), 3000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia"}},
        with_people({"admin2:US.VA.073",
                     "county",
                     "Gloucester County",
                     "US",
                     "admin1:US.VA",
                     {"gloucester county", "gloucester"}},
                    37000),
        // the seat, holding few of the county's people; a larger town of its name that is no seat
        seat(with_people(town_at("g:gloucester-ch", "Gloucester Courthouse", "US", "admin2:US.VA.073", 37.41, -76.53),
                         2900)),
        with_people(town_at("g:gloucester-pt", "Gloucester Point", "US", "admin2:US.VA.073", 37.25, -76.50), 9400),
        {"country:PT", "country", "Portugal", "PT", std::nullopt, {"portugal"}},
        with_people({"admin1:PT.21",
                     "region",
                     "Vila Real District",
                     "PT",
                     "country:PT",
                     {"vila real district", "vila real", "villa real"}},
                    80000),
        with_people(
            {"admin2:PT.21.1714", "county", "Vila Real Municipality", "PT", "admin1:PT.21", {"vila real municipality"}},
            50000),
        seat(with_people(town_at("g:vila-real", "Vila Real", "PT", "admin2:PT.21.1714", 41.30, -7.74), 17000)),
        with_people({"admin2:PT.21.1703", "county", "Chaves", "PT", "admin1:PT.21", {"chaves"}}, 40000),
        seat(with_people(town_at("g:chaves", "Chaves", "PT", "admin2:PT.21.1703", 41.74, -7.47), 12000)),
    }};
    expect_cases(fixture, {
                              {"Tarlac", {"g:tarlac-city"}, "high"},
                              {"Tarlac, Philippines", {"g:tarlac-city"}, "high"},
                              {"Tarlac, Tarlac, Philippines", {"g:tarlac-city"}, "high"},
                              {"Villa Real, Portugal", {"g:vila-real"}, "high"},
                              {"Province of Tarlac, Philippines", {"admin2:PH.03.63"}, "high"},
                              {"Concepcion, Tarlac", {"g:concepcion"}, "high"},
                              {"Chaves, Villa Real", {"g:chaves"}, "high"},
                              {"Bataan, Philippines", {"admin2:PH.03.54"}, "high"},
                              {"Gloucester, Virginia", {"admin2:US.VA.073"}, "high"},
                          });
}

// A town the data marks as a region's seat answers for the region named like it, however few of its
// people it holds; one the data does not mark keeps to the rule of size ("Braga": the region).
TEST(TheCityBeforeItsArea, TheSeatTheDataMarksAnswersForTheRegionOfItsName) {
    auto marked = [](TestPlace town) {
        town.feature_code = "PPLA";
        return town;
    };
    TestGazetteer fixture{{
        {"country:PT", "country", "Portugal", "PT", std::nullopt, {"portugal"}},
        with_people({"admin1:PT.13", "region", "Leiria", "PT", "country:PT", {"leiria"}}, 470000),
        marked(with_people(town_at("g:leiria", "Leiria", "PT", "admin1:PT.13", 39.74, -8.81), 50000)),
        with_people(town_at("g:batalha", "Batalha", "PT", "admin1:PT.13", 39.66, -8.82), 15000),
        with_people({"admin1:PT.04", "region", "Braga", "PT", "country:PT", {"braga"}}, 850000),
        with_people(town_at("g:braga", "Braga", "PT", "admin1:PT.04", 41.55, -8.42), 20000),
    }};
    expect_cases(fixture, {
                              {"Leiria", {"g:leiria"}, "high"},
                              {"Leiria, Portugal", {"g:leiria"}, "high"},
                              {"Batalha, Leiria", {"g:batalha"}, "high"},
                              {"Braga", {"admin1:PT.04"}, "high"},
                          });
}

// "Cavite, Cavite": a first part named like the county the next part names, where the gazetteer
// knows towns of that name but none in the county's region, names a town in the county that it
// does not know; a town of the name in the county, or a part that names no town at all, is read as
// before.
TEST(UnderstoodWhole, ATownNamedLikeItsCountyThatTheGazetteerLacksLeavesTheCountyAsked) {
    auto in_region = [](TestPlace place, const char* code) {
        place.admin1_code = code;
        return place;
    };
    TestGazetteer fixture{{
        {"country:PH", "country", "Philippines", "PH", std::nullopt, {"philippines"}},
        {"admin1:PH.40", "region", "Calabarzon", "PH", "country:PH", {"calabarzon"}},
        {"admin1:PH.03", "region", "Central Luzon", "PH", "country:PH", {"central luzon"}},
        in_region(with_people({"admin2:PH.40.20",
                               "county",
                               "Province of Cavite",
                               "PH",
                               "admin1:PH.40",
                               {"province of cavite", "cavite"}},
                              2000000),
                  "40"),
        in_region(with_people(town_at("g:cavite-city", "Cavite City", "PH", "admin2:PH.40.20", 14.48, 120.90), 100000),
                  "40"),
        in_region(with_people(town_at("g:cavite", "Cavite", "PH", "admin1:PH.03", 15.60, 120.80), 2400), "03"),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        in_region(with_people({"admin2:US.PA.071",
                               "county",
                               "Lancaster County",
                               "US",
                               "admin1:US.PA",
                               {"lancaster county", "lancaster"}},
                              550000),
                  "PA"),
        in_region(with_people(town_at("g:lancaster-pa", "Lancaster", "US", "admin2:US.PA.071", 40.04, -76.31), 59000),
                  "PA"),
        {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio"}},
        in_region(with_people(town_at("g:lancaster-oh", "Lancaster", "US", "admin1:US.OH", 39.71, -82.60), 40000),
                  "OH"),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.WLS", "region", "Wales", "GB", "country:GB", {"wales"}},
        with_people({"admin2:GB.WLS.X7", "county", "Anglesey", "GB", "admin1:GB.WLS", {"anglesey"}}, 69000),
    }};
    expect_cases(fixture, {
                              {"Cavite, Cavite, Philippines", {"admin2:PH.40.20"}, its_area},
                              {"Lancaster, Lancaster, Pennsylvania", {"g:lancaster-pa"}, "high"},
                              {"Anglesey, Anglesey, Wales", {"admin2:GB.WLS.X7"}, "high"},
                          });
}

// A compass point written short after a suburb's name is the Australian indexes' form ("Brunswick E":
// Brunswick East): the suburb so named goes before the larger town abroad that turning the point before the
// name finds, which stays beside it; written before the name, the point reads as written first. "Melb" is
// Melbourne as only Victoria's registers shorten it: the Australian suburb alone.
TEST(PlaceCandidatesReadings, ACompassPointWrittenShortAfterASuburb) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        with_people(town_at("g:east-brunswick", "East Brunswick", "US", "country:US", 40.43, -74.42), 47000),
        with_people(town_at("g:brunswick-east", "Brunswick East", "AU", "country:AU", -37.77, 144.98), 12000),
        with_people(town_at("g:west-melbourne-fl", "West Melbourne", "US", "country:US", 28.07, -80.65), 18000),
        with_people(town_at("g:west-melbourne", "West Melbourne", "AU", "country:AU", -37.81, 144.94), 5000),
        with_people(town_at("g:fitzroy-north", "Fitzroy North", "AU", "country:AU", -37.78, 144.98), 12000),
    }};
    expect_cases(fixture, {
                              {"Brunswick E", {"g:brunswick-east", "g:east-brunswick"}, "medium"},
                              {"Brunswick East", {"g:brunswick-east"}, "high"},
                              {"Est Brunswick", {"g:east-brunswick", "g:brunswick-east"}, "medium"},
                              {"Melb W", {"g:west-melbourne"}, "high"},
                              {"West Melbourne", {"g:west-melbourne-fl", "g:west-melbourne"}, "medium"},
                              {"Fitzroy Nth", {"g:fitzroy-north"}, "high"},
                              {"Nth Fitzroy", {"g:fitzroy-north"}, "high"},
                          });
}

// The towns added from a list without counted people answer only where no counted town does: after
// every counted town of their name, and never for a text that names an area of their name.
TEST(AddedTowns, AnswerWhereNoCountedTownDoes) {
    auto added = [](std::string name, std::string country, std::string parent, double latitude, double longitude) {
        auto id = std::string(added_town_prefix) + country + ":" + std::to_string(latitude) + ":" +
                  std::to_string(longitude) + ":" + name;
        return town_at(std::move(id), std::move(name), std::move(country), std::move(parent), latitude, longitude);
    };
    auto toxteth = added("Toxteth", "GB", "admin2:GB.ENG.H2", 53.39, -2.97);
    auto greenwich = added("Greenwich", "GB", "admin1:GB.ENG", 51.48, -0.01);
    auto liverpool_ns = added("Liverpool", "CA", "admin1:CA.07", 44.04, -64.72);
    auto kent_hamlet = added("Kent", "GB", "admin2:GB.ENG.G5", 51.2, 0.7);
    auto alexandria_on = added("Alexandria", "CA", "admin1:CA.08", 45.31, -74.64);
    auto brick = added("Brick", "US", "admin1:US.NJ", 40.06, -74.11);
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        with_people({"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}}, 600000),
        with_people({"admin2:GB.ENG.H2", "county", "Lancashire", "GB", "admin1:GB.ENG", {"lancashire"}}, 500000),
        with_people({"admin2:GB.ENG.G5", "county", "Kent", "GB", "admin1:GB.ENG", {"kent"}, 0.7, 51.2}, 100000),
        with_people({"admin1:US.CT", "region", "Connecticut", "US", "country:US", {"connecticut", "ct"}}, 60000),
        {"admin1:CA.07", "region", "Nova Scotia", "CA", "country:CA", {"nova scotia", "n s"}},
        abbreviated({"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}}, {"ont"}),
        with_people({"admin1:US.NJ", "region", "New Jersey", "US", "country:US", {"new jersey", "nj"}}, 9000),
        {"country:EG", "country", "Egypt", "EG", std::nullopt, {"egypt"}},
        with_people(town_at("g:alexandria-eg", "Alexandria", "EG", "country:EG", 31.2, 29.9), 3800000),
        with_people(town_at("g:liverpool", "Liverpool", "GB", "admin2:GB.ENG.H2", 53.41, -2.98), 500000),
        with_people(town_at("g:greenwich-ct", "Greenwich", "US", "admin1:US.CT", 41.03, -73.63), 60000),
        with_people(town_at("g:ashford", "Ashford", "GB", "admin2:GB.ENG.G5", 51.15, 0.87), 0),
        toxteth,
        greenwich,
        liverpool_ns,
        kent_hamlet,
        alexandria_on,
        brick,
    }};
    expect_cases(fixture, {
                              // no counted town bears the name
                              {"Toxteth", {toxteth.id}, "high"},
                              {"Toxteth, Lancashire", {toxteth.id}, "high"},
                              {"Toxteth, England", {toxteth.id}, "high"},
                              {"Toxteth, Liverpool, Lancashire", {toxteth.id}, "high"},
                              // it lies in no area the text names, which keeps the answer
                              {"Toxteth, Kent", {"admin2:GB.ENG.G5"}, its_area},
                              // named after the text's own place, which lies elsewhere, it is no answer
                              {"Brick, Toxteth, England", {"admin1:GB.ENG"}, its_area},
                              // counted towns of the name come first, and alone
                              {"Greenwich", {"g:greenwich-ct"}, "high"},
                              {"Liverpool", {"g:liverpool"}, "high"},
                              // where the text's areas hold no counted town of the name
                              {"Greenwich, England", {greenwich.id}, "high"},
                              {"Liverpool, Nova Scotia", {liverpool_ns.id}, "high"},
                              {"Liverpool, N.S., Canada", {liverpool_ns.id}, "high"},
                              // an abbreviated area that holds no counted town of the name holds this one
                              {"Alexandria, Ont.", {alexandria_on.id}, "high"},
                              {"Alexandria", {"g:alexandria-eg"}, "high"},
                              // a site named like it is no site in it
                              {"Brick Church, New Jersey", {"admin1:US.NJ"}, its_area},
                              {"Brick, New Jersey", {brick.id}, "high"},
                              // an area named alone, or with its own area, keeps it
                              {"Kent", {"admin2:GB.ENG.G5"}, "high"},
                              {"Kent, England", {"admin2:GB.ENG.G5"}, "high"},
                          });
}

// An added town lies in the county a later part names by a name that counties and towns elsewhere bear,
// or by the short name it answers to only after a first part, though a counted town of the first part's
// name drew the reading to the counties of its own country: the Maritimes' counties.
TEST(AddedTowns, AnswerInTheCountyALaterPartNames) {
    auto added = [](std::string name, std::string parent, double latitude, double longitude) {
        auto id = std::string(added_town_prefix) + "CA:" + std::to_string(latitude) + ":" + name;
        return town_at(std::move(id), std::move(name), "CA", std::move(parent), latitude, longitude);
    };
    auto beresford_nb = added("Beresford", "admin2:CA.04.1315", 47.69, -65.70);
    auto arichat = added("Arichat", "admin2:CA.07.1216", 45.51, -61.03);
    auto richmond_county_ns = TestPlace{
        "admin2:CA.07.1216", "county", "Richmond County", "CA", "admin1:CA.07", {"richmond county"}, -61.0, 45.6};
    richmond_county_ns.qualifier_names = {"richmond"};
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        with_people({"admin1:US.SD", "region", "South Dakota", "US", "country:US", {"south dakota"}}, 800000),
        with_people({"admin1:US.NJ", "region", "New Jersey", "US", "country:US", {"new jersey"}}, 9000000),
        with_people({"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia"}}, 8000000),
        with_people({"admin2:US.NJ.015",
                     "county",
                     "Gloucester County",
                     "US",
                     "admin1:US.NJ",
                     {"gloucester county", "gloucester"},
                     -75.1,
                     39.7},
                    290000),
        with_people(town_at("g:beresford-sd", "Beresford", "US", "admin1:US.SD", 43.08, -96.77), 2000),
        with_people(town_at("g:richmond-va", "Richmond", "US", "admin1:US.VA", 37.55, -77.46), 220000),
        with_people({"admin1:CA.04", "region", "New Brunswick", "CA", "country:CA", {"new brunswick"}}, 750000),
        {"admin1:CA.07", "region", "Nova Scotia", "CA", "country:CA", {"nova scotia"}},
        with_people({"admin2:CA.04.1315",
                     "county",
                     "Gloucester County",
                     "CA",
                     "admin1:CA.04",
                     {"gloucester county", "gloucester"},
                     -65.18,
                     47.69},
                    12000),
        with_people(town_at("g:bathurst", "Bathurst", "CA", "admin2:CA.04.1315", 47.62, -65.65), 12000),
        richmond_county_ns,
        beresford_nb,
        arichat,
    }};
    expect_cases(fixture, {
                              {"Beresford, Gloucester", {beresford_nb.id}, "high"},
                              {"Arichat, Richmond", {arichat.id}, "high"},
                              // the counted town where the county holds it, or the text names its land
                              {"Beresford, South Dakota", {"g:beresford-sd"}, "high"},
                              {"Richmond, Virginia", {"g:richmond-va"}, "high"},
                          });
}

// French records of Acadia, New France and Saint-Pierre: a name of its time of an Acadian town written the
// French way, with hyphens or after a saint's parish so written, is that town first, the English-speaking
// namesakes of today beside it; "N.-F." after a town of New France is Nouvelle-France, not Newfoundland's
// N.F.; a land in brackets named after its saint's town settles the town; a county of the Maritimes named
// bare before its province is the county.
TEST(FrenchRecords, AcadiaNewFranceAndTheIslands) {
    auto annapolis_royal = town_at(std::string(added_town_prefix) + "CA:town:44.74:-65.52:Annapolis Royal",
                                   "Annapolis Royal", "CA", "admin1:CA.07", 44.74, -65.52);
    annapolis_royal.names.emplace_back("port royal");
    annapolis_royal.period_names = {"port royal"};
    auto victoria_county_nb = TestPlace{
        "admin2:CA.04.1312", "county", "Victoria County", "CA", "admin1:CA.04", {"victoria county"}, -67.5, 47.0};
    victoria_county_nb.admin1_code = "04";
    victoria_county_nb.qualifier_names = {"victoria"};
    auto new_brunswick = TestPlace{"admin1:CA.04", "region", "New Brunswick", "CA", "country:CA", {"new brunswick"}};
    new_brunswick.admin1_code = "04";
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.SC", "region", "South Carolina", "US", "country:US", {"south carolina"}},
        {"country:JM", "country", "Jamaica", "JM", std::nullopt, {"jamaica"}},
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.07", "region", "Nova Scotia", "CA", "country:CA", {"nova scotia"}},
        new_brunswick,
        {"admin1:CA.02", "region", "British Columbia", "CA", "country:CA", {"british columbia"}},
        abbreviated(
            {"admin1:CA.05", "region", "Newfoundland and Labrador", "CA", "country:CA", {"newfoundland and labrador"}},
            {"n f"}),
        {"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}},
        holding(
            {"historic:CA.new-france", "region", "New France", "CA", "country:CA", {"new france", "nouvelle france"}},
            {"admin1:CA.10", "admin1:CA.07"}),
        with_people(town_at("g:port-royal-sc", "Port Royal", "US", "admin1:US.SC", 32.38, -80.69), 14000),
        with_people(town_at("g:port-royal-jm", "Port Royal", "JM", "country:JM", 17.94, -76.84), 1500),
        annapolis_royal,
        with_people(town_at("g:charlesbourg", "Charlesbourg", "CA", "admin1:CA.10", 46.86, -71.27), 80000),
        with_people(town_at("g:st-johns", "St. John's", "CA", "admin1:CA.05", 47.56, -52.71), 110000),
        {"country:PM",
         "country",
         "Saint Pierre and Miquelon",
         "PM",
         std::nullopt,
         {"saint pierre and miquelon", "saint pierre et miquelon"}},
        with_people(town_at("g:saint-pierre-pm", "Saint-Pierre", "PM", "country:PM", 46.78, -56.18), 6000),
        {"country:RE", "country", "Réunion", "RE", std::nullopt, {"reunion"}},
        with_people(town_at("g:saint-pierre-re", "Saint-Pierre", "RE", "country:RE", -21.34, 55.48), 80000),
        victoria_county_nb,
        with_people(town_at("g:victoria-bc", "Victoria", "CA", "admin1:CA.02", 48.43, -123.37), 290000),
    }};
    expect_cases(
        fixture,
        {
            {"Port-Royal", {annapolis_royal.id, "g:port-royal-sc", "g:port-royal-jm"}, "medium"},
            {"St-Jean-Baptiste, Port-Royal", {annapolis_royal.id, "g:port-royal-sc", "g:port-royal-jm"}, "medium"},
            // an English text names the places of today
            {"Port Royal", {"g:port-royal-sc", "g:port-royal-jm"}, "medium"},
            {"Port Royal, South Carolina", {"g:port-royal-sc"}, "high"},
            {"Charlesbourg, N.-F.", {"g:charlesbourg"}, "high"},
            {"St. John's, N.-F.", {"g:st-johns"}, "high"},
            {"St. John's, N.F.", {"g:st-johns"}, "high"},
            {"N.-F.", {"admin1:CA.05"}, "high"},
            {"Saint-Pierre (Saint-Pierre-et-Miquelon)", {"g:saint-pierre-pm"}, "high"},
            {"Victoria, New Brunswick", {"admin2:CA.04.1312"}, "high"},
            {"Victoria", {"g:victoria-bc"}, "high"},
        });
}

// A province's, state's, canton's or département's code after a town, after a comma, in brackets or
// after a space, is that area where it holds a town of the first part's name: it chooses among the
// town's namesakes and goes before a state of the same letters that holds no such town. Where it
// holds none, it says nothing: the state stays, and a number changes nothing.
TEST(DivisionCodes, ReadAfterATownTheyHold) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.MT", "region", "Montana", "US", "country:US", {"montana", "mt"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        {"admin1:US.TX", "region", "Texas", "US", "country:US", {"texas", "tx"}},
        town_at("g:helena", "Helena", "US", "admin1:US.MT", 46.59, -112.04),
        town_at("g:lebanon-pa", "Lebanon", "US", "admin1:US.PA", 40.34, -76.41),
        with_people(town_at("g:gray-tx", "Gray", "US", "admin1:US.TX", 32.5, -94.5), 9000),
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        {"admin1:IT.02", "region", "Basilicata", "IT", "country:IT", {"basilicata"}},
        coded({"admin2:IT.02.MT", "county", "Provincia di Matera", "IT", "admin1:IT.02", {"provincia di matera"}},
              {"mt"}),
        town_at("g:matera", "Matera", "IT", "admin2:IT.02.MT", 40.67, 16.60),
        coded({"admin2:IT.15.PA", "county", "Palermo", "IT", "country:IT", {"palermo"}}, {"pa"}),
        town_at("g:palermo", "Palermo", "IT", "admin2:IT.15.PA", 38.12, 13.36),
        coded({"admin2:IT.16.LU", "county", "Provincia di Lucca", "IT", "country:IT", {"provincia di lucca"}}, {"lu"}),
        town_at("g:barga", "Barga", "IT", "admin2:IT.16.LU", 44.07, 10.48),
        coded({"admin2:IT.12.CN", "county", "Provincia di Cuneo", "IT", "country:IT", {"provincia di cuneo"}}, {"cn"}),
        town_at("g:alba-it", "Alba", "IT", "admin2:IT.12.CN", 44.70, 8.03),
        // Cagliari's code stands for today's South Sardinia too, which its province held.
        coded({"admin2:IT.14.CA", "county", "Provincia di Cagliari", "IT", "country:IT", {"provincia di cagliari"}},
              {"ca"}),
        coded({"admin2:IT.14.SU", "county", "Provincia del Sud Sardegna", "IT", "country:IT", {"sud sardegna"}},
              {"su", "ca"}),
        town_at("g:sant-antioco", "Sant'Antioco", "IT", "admin2:IT.14.SU", 39.07, 8.45),
        {"admin1:US.CA", "region", "California", "US", "country:US", {"california", "ca"}},
        {"country:RO", "country", "Romania", "RO", std::nullopt, {"romania"}},
        {"admin1:RO.01", "region", "Alba", "RO", "country:RO", {"alba"}},
        {"country:CN", "country", "China", "CN", std::nullopt, {"china"}},
        with_names(town_at("g:luzhou", "Luzhou", "CN", "country:CN", 28.87, 105.44), {"lu"}),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        town_at("g:city-au", "City", "AU", "country:AU", -35.28, 149.13),
        with_names(town_at("g:ans", "Ans", "BE", "country:BE", 50.66, 5.52), {"an"}),
        {"country:BR", "country", "Brazil", "BR", std::nullopt, {"brazil"}},
        coded({"admin1:BR.16", "region", "Pará", "BR", "country:BR", {"pará", "para"}}, {"pa"}),
        coded({"admin1:BR.17", "region", "Paraíba", "BR", "country:BR", {"paraíba", "paraiba"}}, {"pb"}),
        with_people(town_at("g:belem-pa", "Belém", "BR", "admin1:BR.16", -1.46, -48.50), 1500000),
        with_people(town_at("g:belem-pb", "Belém", "BR", "admin1:BR.17", -6.69, -35.53), 15000),
        {"country:CH", "country", "Switzerland", "CH", std::nullopt, {"switzerland", "schweiz"}},
        coded({"admin1:CH.VD", "region", "Vaud", "CH", "country:CH", {"vaud"}}, {"vd"}),
        coded({"admin1:CH.BE", "region", "Bern", "CH", "country:CH", {"bern"}}, {"be"}),
        town_at("g:lausanne", "Lausanne", "CH", "admin1:CH.VD", 46.52, 6.63),
        town_at("g:bern", "Bern", "CH", "admin1:CH.BE", 46.95, 7.45),
        abbreviated({"country:BE", "country", "Belgium", "BE", std::nullopt, {"belgium", "be"}}, {"bel"}),
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        coded({"admin2:FR.53.29", "county", "Finistère", "FR", "country:FR", {"finistère"}}, {"29"}),
        coded({"admin2:FR.27.70", "county", "Haute-Saône", "FR", "country:FR", {"haute saône"}}, {"70"}),
        with_people(town_at("g:brest-fr", "Brest", "FR", "admin2:FR.53.29", 48.39, -4.49), 140000),
        with_people(town_at("g:gray-fr", "Gray", "FR", "admin2:FR.27.70", 47.44, 5.59), 5000),
        {"country:BY", "country", "Belarus", "BY", std::nullopt, {"belarus"}},
        with_people(town_at("g:brest-by", "Brest", "BY", "country:BY", 52.10, 23.70), 360000),
    }};
    expect_cases(fixture, {
                              {"Matera, MT", {"g:matera"}, "high"},
                              {"Helena, MT", {"g:helena"}, "high"},
                              {"Palermo, PA", {"g:palermo"}, "high"},
                              {"Lebanon, PA", {"g:lebanon-pa"}, "high"},
                              {"Barga, LU", {"g:barga"}, "high"},
                              // a code names no town by another name, nor holds Matera: not understood
                              {"Matera, LU", {"g:matera"}, "medium"},
                              {"City, AN, BEL", {"country:BE"}, its_area},  // but in the country named
                              {"Alba (CN)", {"g:alba-it"}, "high"},
                              {"Alba", {"admin1:RO.01"}, "high"},
                              {"Sant'Antioco, CA", {"g:sant-antioco"}, "high"},
                              {"Belém, PA", {"g:belem-pa"}, "high"},
                              {"Belém, PB", {"g:belem-pb"}, "high"},
                              {"Lausanne VD", {"g:lausanne"}, "high"},
                              {"Lausanne, VD", {"g:lausanne"}, "high"},
                              {"Bern BE", {"g:bern"}, "high"},
                              {"Brest (29)", {"g:brest-fr"}, "high"},
                              {"Brest, 29, France", {"g:brest-fr"}, "high"},
                              {"Gray (70)", {"g:gray-fr"}, "high"},
                          });
    // A number that holds no town of the name says nothing of it.
    for (auto [with_number, without] : {std::pair{"Gray (29)", "Gray"}, {"Brest, 70", "Brest"}}) {
        auto numbered = match_place_candidates(fixture.file(), with_number);
        auto plain = match_place_candidates(fixture.file(), without);
        ASSERT_TRUE(numbered && plain) << with_number;
        EXPECT_EQ(ids_of(*numbered), ids_of(*plain)) << with_number;
    }
}

// A code that names a province holding the town by its own name is that province: another reading
// of the letters, a country that holds only a village the data also calls so, goes ("Sora (FR)":
// Frosinone, not France); where no coded area holds the town, the code reads as before.
TEST(DivisionCodes, ATownsOwnNameBeforeAnotherReadingOfTheCode) {
    TestGazetteer fixture{{
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        coded({"admin2:IT.07.FR", "county", "Provincia di Frosinone", "IT", "country:IT", {"provincia di frosinone"}},
              {"fr"}),
        with_people(town_at("g:sora-it", "Sora", "IT", "admin2:IT.07.FR", 41.72, 13.61), 24000),
        abbreviated({"country:FR", "country", "France", "FR", std::nullopt, {"france"}}, {"fr"}),
        with_people(with_names(town_at("g:saurat", "Saurat", "FR", "country:FR", 42.88, 1.53), {"sora"}), 600),
    }};
    expect_cases(fixture, {
                              {"Sora (FR)", {"g:sora-it"}, "high"},
                              {"Sora, FR", {"g:sora-it"}, "high"},
                              {"Saurat (FR)", {"g:saurat"}, "high"},
                          });
}

// A country's code of ISO 3166, two letters or three, written last after a town the country holds is
// that country, and the parts between read in it; where the letters are also a state's or province's
// code, the reading that holds the town wins, the state where both do ("Salem, IN"). Before the last
// part, or after a town the country does not hold, the code reads as before. "UK" and "EIRE" are codes too.
TEST(DivisionCodes, ACountrysCodeLastAfterATownItHolds) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        abbreviated({"admin1:US.DE", "region", "Delaware", "US", "country:US", {"delaware", "de"}}, {"de", "del"}),
        {"admin1:US.CA", "region", "California", "US", "country:US", {"california", "ca"}},
        {"admin1:US.IN", "region", "Indiana", "US", "country:US", {"indiana", "in"}},
        with_people(town_at("g:dover-us", "Dover", "US", "admin1:US.DE", 39.16, -75.52), 39000),
        with_people(town_at("g:delhi-us", "Delhi", "US", "admin1:US.CA", 37.43, -120.78), 11000),
        with_people(town_at("g:salem-us", "Salem", "US", "admin1:US.IN", 38.61, -86.10), 6000),
        coded({"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}}, {"de", "deu"}),
        {"admin1:DE.11", "region", "Brandenburg", "DE", "country:DE", {"brandenburg"}},
        with_people(town_at("g:mainz", "Mainz", "DE", "country:DE", 50.0, 8.27), 217000),
        coded({"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}}, {"nl", "nld"}),
        abbreviated({"admin1:NL.11", "region", "South Holland", "NL", "country:NL", {"south holland"}}, {"z h", "zh"}),
        with_people(town_at("g:delft", "Delft", "NL", "admin1:NL.11", 52.01, 4.36), 100000),
        with_people(town_at("g:vlaardingen", "Vlaardingen", "NL", "admin1:NL.11", 51.91, 4.34), 72000),
        abbreviated({"admin1:NL.06", "region", "North Brabant", "NL", "country:NL", {"north brabant"}}, {"n b", "nb"}),
        with_people(town_at("g:breda", "Breda", "NL", "admin1:NL.06", 51.59, 4.78), 180000),
        coded({"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}}, {"ca", "can"}),
        abbreviated({"admin1:CA.05", "region", "Newfoundland and Labrador", "CA", "country:CA", {"newfoundland"}},
                    {"nl"}),
        {"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}},
        abbreviated({"admin1:CA.04", "region", "New Brunswick", "CA", "country:CA", {"new brunswick"}}, {"n b", "nb"}),
        with_people(town_at("g:st-johns", "St. John's", "CA", "admin1:CA.05", 47.56, -52.71), 110000),
        with_people(town_at("g:toronto", "Toronto", "CA", "admin1:CA.08", 43.70, -79.42), 2600000),
        with_people(town_at("g:delhi-ca", "Delhi", "CA", "admin1:CA.08", 42.85, -80.50), 4000),
        coded({"country:IN", "country", "India", "IN", std::nullopt, {"india"}}, {"in", "ind"}),
        with_people(town_at("g:salem-in", "Salem", "IN", "country:IN", 11.65, 78.16), 900000),
        with_people(town_at("g:mumbai", "Mumbai", "IN", "country:IN", 19.07, 72.88), 12000000),
        coded({"country:BE", "country", "Belgium", "BE", std::nullopt, {"belgium"}}, {"be", "bel"}),
        with_people(town_at("g:gent", "Gent", "BE", "country:BE", 51.05, 3.72), 260000),
        {"country:CH", "country", "Switzerland", "CH", std::nullopt, {"switzerland"}},
        coded({"admin1:CH.BE", "region", "Bern", "CH", "country:CH", {"bern"}}, {"be"}),
        with_people(town_at("g:bern", "Bern", "CH", "admin1:CH.BE", 46.95, 7.45), 130000),
        coded({"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom", "uk"}},
              {"gb", "gbr", "uk"}),
        with_people(town_at("g:london", "London", "GB", "country:GB", 51.51, -0.13), 8900000),
        coded({"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland", "eire"}}, {"ie", "irl", "eire"}),
        with_people(town_at("g:cork-ie", "Cork", "IE", "country:IE", 51.90, -8.47), 210000),
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        town_at("g:uk-ru", "Uk", "RU", "country:RU", 55.06, 98.82),
    }};
    expect_cases(fixture, {
                              {"Mainz, DE", {"g:mainz"}, "high"},
                              {"Mainz, DEU", {"g:mainz"}, "high"},
                              {"Delft, NL", {"g:delft"}, "high"},
                              {"Delft, NLD", {"g:delft"}, "high"},
                              {"Vlaardingen, Z-H, NL", {"g:vlaardingen"}, "high"},
                              {"Breda, N.B., NL", {"g:breda"}, "high"},
                              {"Gent, BE", {"g:gent"}, "high"},
                              {"Gent BE", {"g:gent"}, "high"},
                              {"Toronto, CA", {"g:toronto"}, "high"},
                              {"Mumbai, IN", {"g:mumbai"}, "high"},
                              {"London, UK", {"g:london"}, "high"},
                              {"Cork, EIRE", {"g:cork-ie"}, "high"},
                              // the state's or province's reading holds the town
                              {"Dover, DE", {"g:dover-us"}, "high"},
                              {"St. John's, NL", {"g:st-johns"}, "high"},
                              {"Bern, BE", {"g:bern"}, "high"},
                              // both hold one: the state's
                              {"Delhi, CA", {"g:delhi-us"}, "high"},
                              {"Salem, IN", {"g:salem-us"}, "high"},
                              // a country's code is the last part only
                              {"Mainz, DE, USA", {"admin1:US.DE"}, its_area},
                              // a country holding no town of the name: the letters read as before
                              {"Mainz, NL", {"admin1:CA.05"}, its_area},
                          });
}

// An abbreviation that reads as a land of a country, after a part that names another land of that
// country, is the country: "Jalisco, Méx." is Jalisco, not the State of México, which "Méx." stands
// for after a town.
TEST(LikeliestReading, AnAbbreviationAfterALandOfItsCountry) {
    TestGazetteer fixture{{
        abbreviated({"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}}, {"mex"}),
        {"admin1:MX.14", "region", "Jalisco", "MX", "country:MX", {"jalisco"}},
        abbreviated({"admin1:MX.15", "region", "México", "MX", "country:MX", {"méxico"}}, {"méx", "edo méx"}),
        town_at("g:guadalajara", "Guadalajara", "MX", "admin1:MX.14", 20.67, -103.35),
        town_at("g:toluca", "Toluca", "MX", "admin1:MX.15", 19.29, -99.66),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.TX", "region", "Texas", "US", "country:US", {"texas"}},
        town_at("g:jalisco-tx", "Jalisco", "US", "admin1:US.TX", 29.0, -98.0),
    }};
    expect_cases(fixture, {
                              {"Jalisco, Méx.", {"admin1:MX.14"}, "high"},
                              {"Guadalajara, Jalisco, Méx.", {"g:guadalajara"}, "high"},
                              {"Toluca, Méx.", {"g:toluca"}, "high"},
                              {"Toluca, Edo. Méx.", {"g:toluca"}, "high"},
                              {"México, Méx.", {"admin1:MX.15"}, "high"},
                          });
}

// A place found only by a name of its time or another name comes after the places that bear the name
// as their own, unless the text names the land of that time or the place has some forty times the people
// of each (a great city's name in another tongue), whatever else the text says.
TEST(HistoricAreas, NamesOfTheirTimeComeAfterOwnNames) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people(town_at("g:york", "York", "GB", "admin1:GB.ENG", 53.96, -1.08), 150000),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}},
        holding({"historic:CA.upper-canada", "region", "Upper Canada", "CA", "country:CA", {"upper canada"}},
                {"admin1:CA.08"}),
        [] {
            auto toronto = with_people(
                with_names(town_at("g:toronto", "Toronto", "CA", "admin1:CA.08", 43.70, -79.42), {"york"}), 2700000);
            toronto.period_names = {"york"};
            return toronto;
        }(),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        with_people(with_names(town_at("g:koln", "Köln", "DE", "country:DE", 50.94, 6.96), {"cologne"}), 1000000),
        with_people(town_at("g:cologne-us", "Cologne", "US", "country:US", 44.77, -93.78), 1500),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
    }};
    expect_cases(fixture, {
                              {"York", {"g:york", "g:toronto"}, "medium"},
                              {"York, Nowhereshire", {"g:york", "g:toronto"}, "medium"},
                              {"Cologne", {"g:koln", "g:cologne-us"}, "medium"},
                              {"York, Upper Canada", {"g:toronto"}, "high"},
                              {"York, Ontario", {"g:toronto"}, "high"},
                              {"York, England", {"g:york"}, "high"},
                          });
}

// A text of one name that a town of today bears and our table gives a town far off in another land as a
// name of its time offers both, the town of today first, though the other has more people ("Germanton":
// Holbrook of New South Wales beside Germanton of North Carolina; so a town our lists add, "Hochkirch":
// Tarrington beside Hochkirch of Saxony); the land named settles it. One across the river from the town of
// today ("Kostajnica") or in its own state stays out.
TEST(HistoricAreas, ANameOfItsTimeFarAwayStandsBesideTheTownOfToday) {
    auto with_period = [](TestPlace place, std::string name) {
        place.names.push_back(name);
        place.period_names.push_back(std::move(name));
        return place;
    };
    auto tarrington = with_period(town_at(std::string(added_town_prefix) + "AU:town:-37.77:142.10:Tarrington",
                                          "Tarrington", "AU", "admin1:AU.07", -37.77, 142.10),
                                  "hochkirch");
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.NC", "region", "North Carolina", "US", "country:US", {"north carolina"}},
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales"}},
        {"admin1:AU.07", "region", "Victoria", "AU", "country:AU", {"victoria"}},
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:DE.13", "region", "Saxony", "DE", "country:DE", {"saxony"}},
        {"country:BA", "country", "Bosnia and Herzegovina", "BA", std::nullopt, {"bosnia and herzegovina"}},
        {"country:HR", "country", "Croatia", "HR", std::nullopt, {"croatia"}},
        with_people(town_at("g:germanton", "Germanton", "US", "admin1:US.NC", 36.26, -80.23), 800),
        with_people(with_period(town_at("g:holbrook", "Holbrook", "AU", "admin1:AU.02", -35.72, 147.31), "germanton"),
                    1700),
        with_people(town_at("g:salem-nc", "Salem", "US", "admin1:US.NC", 35.70, -81.70), 2200),
        with_people(
            with_period(town_at("g:winston-salem", "Winston-Salem", "US", "admin1:US.NC", 36.10, -80.24), "salem"),
            3000),
        with_people(town_at("g:hochkirch", "Hochkirch", "DE", "admin1:DE.13", 51.15, 14.57), 2500),
        tarrington,
        with_people(town_at("g:kostajnica", "Kostajnica", "BA", "country:BA", 45.22, 16.54), 2000),
        with_people(
            with_period(town_at("g:hrvatska-kostajnica", "Hrvatska Kostajnica", "HR", "country:HR", 45.23, 16.54),
                        "kostajnica"),
            2700),
    }};
    expect_cases(fixture, {
                              {"Germanton", {"g:germanton", "g:holbrook"}, "medium"},
                              {"Germanton, New South Wales", {"g:holbrook"}, "high"},
                              {"Germanton, North Carolina", {"g:germanton"}, "high"},
                              {"Hochkirch", {"g:hochkirch", tarrington.id}, "medium"},
                              {"Hochkirch, Victoria", {tarrington.id}, "high"},
                              {"Kostajnica", {"g:kostajnica"}, "high"},
                              {"Salem", {"g:salem-nc"}, "high"},
                          });
}

// A town our table names by a name of its time that the land an abbreviation names does not hold yields
// to the town of today of the name that it holds ("Salem, Oreg.": Salem of Oregon, sure, not
// Winston-Salem, Salem in North Carolina's records); where none of today lies there, the town of its
// time stays, asked ("Parrtown, N.S.": Saint John, of Nova Scotia until 1784).
TEST(HistoricAreas, ATownOfItsTimeOutsideTheAbbreviatedLandYieldsToTheTownOfTodayThere) {
    auto with_period = [](TestPlace place, std::string name) {
        place.names.push_back(name);
        place.period_names.push_back(std::move(name));
        return place;
    };
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        abbreviated({"admin1:US.MA", "region", "Massachusetts", "US", "country:US", {"massachusetts"}}, {"mass"}),
        abbreviated({"admin1:US.OR", "region", "Oregon", "US", "country:US", {"oregon"}}, {"oreg"}),
        abbreviated({"admin1:US.NC", "region", "North Carolina", "US", "country:US", {"north carolina"}}, {"n c"}),
        with_people(town_at("g:salem-ma", "Salem", "US", "admin1:US.MA", 42.52, -70.90), 44000),
        with_people(town_at("g:salem-or", "Salem", "US", "admin1:US.OR", 44.94, -123.04), 175000),
        with_people(town_at("g:salem-nc", "Salem", "US", "admin1:US.NC", 35.70, -81.70), 2200),
        with_people(
            with_period(town_at("g:winston-salem", "Winston-Salem", "US", "admin1:US.NC", 36.10, -80.24), "salem"),
            241000),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        abbreviated({"admin1:CA.07", "region", "Nova Scotia", "CA", "country:CA", {"nova scotia"}}, {"n s"}),
        {"admin1:CA.04", "region", "New Brunswick", "CA", "country:CA", {"new brunswick"}},
        with_people(with_period(town_at("g:saint-john", "Saint John", "CA", "admin1:CA.04", 45.27, -66.06), "parrtown"),
                    67000),
    }};
    expect_cases(fixture, {
                              {"Salem, Oreg.", {"g:salem-or"}, "high"},
                              {"Salem, Mass.", {"g:salem-ma"}, "high"},
                              {"Salem, N.C.", {"g:winston-salem"}, "high"},
                              {"Parrtown, N.S.", {"g:saint-john"}, "medium"},
                          });
}

// In Quebec's records a saint's name before a county of its time is a parish of the county, not a church
// of the town named like the county: the parish the gazetteer knows in the county, with the county's name
// after the saint's (counted or of our table) or by the saint's name alone, else the county, asked. A parish named by
// another dedication stays the town's church, and a saint's name before a town elsewhere its church.
TEST(CanadianParishes, ASaintsNameBeforeACountyOfItsTimeIsAParish) {
    auto county = [](std::string slug, std::string name, std::string seat_name) {
        return with_qualifier_names(
            holding({"historic:CA.10." + slug, "county", name, "CA", "admin1:CA.10", {normalize_place_text(name)}},
                    {"admin2:CA.10.16"}),
            {std::move(seat_name)});
    };
    auto added = [](std::string name, double latitude, double longitude) {
        auto id = std::string(added_town_prefix) + "CA:parish:" + name;
        return town_at(std::move(id), std::move(name), "CA", "admin2:CA.10.16", latitude, longitude);
    };
    auto philippe = added("Saint-Philippe", 45.38, -73.48);
    auto edouard = added("Saint-Édouard-de-Lotbinière", 46.57, -71.83);
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        abbreviated({"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}}, {"p q"}),
        {"admin2:CA.10.16", "county", "Montérégie", "CA", "admin1:CA.10", {"montérégie"}},
        county("comte-de-laprairie", "Comté de Laprairie", "laprairie"),
        county("comte-de-beauce", "Comté de Beauce", "beauce"),
        county("comte-de-levis", "Comté de Lévis", "lévis"),
        county("comte-de-lotbiniere", "Comté de Lotbinière", "lotbinière"),
        with_people(with_names(town_at("g:st-edouard", "Saint-Édouard", "CA", "admin2:CA.10.16", 45.23, -73.52),
                               {"saint édouard"}),
                    1300),
        edouard,
        [] {
            auto town =
                with_people(with_names(town_at("g:la-prairie", "La Prairie", "CA", "admin2:CA.10.16", 45.42, -73.50),
                                       {"laprairie"}),
                            23000);
            town.period_names = {"laprairie"};
            return town;
        }(),
        with_people(town_at("g:levis", "Lévis", "CA", "admin2:CA.10.16", 46.80, -71.18), 140000),
        with_people(town_at("g:st-joseph-beauce", "Saint-Joseph-de-Beauce", "CA", "admin2:CA.10.16", 46.30, -70.87),
                    4000),
        with_people(with_names(town_at("g:st-joseph", "Saint-Joseph", "CA", "admin2:CA.10.16", 45.20, -72.70),
                               {"saint joseph"}),
                    2000),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        with_people(town_at("g:nottingham", "Nottingham", "GB", "country:GB", 52.95, -1.15), 300000),
        philippe,
    }};
    expect_cases(fixture, {
                              {"St-Philippe, Laprairie", {philippe.id}, "high"},
                              {"St-Zotique, Laprairie", {"historic:CA.10.comte-de-laprairie"}, its_area},
                              {"St-Joseph, Beauce", {"g:st-joseph-beauce"}, "high"},
                              {"St-Joseph, Beauce, P.Q.", {"g:st-joseph-beauce"}, "high"},
                              // the county by its whole name, as the registers write it
                              {"St-Joseph, comté de Beauce", {"g:st-joseph-beauce"}, "high"},
                              // a parish of our table with the county's name, the data counting none
                              {"St-Édouard, Lotbinière", {edouard.id}, "high"},
                              {"Paroisse Notre-Dame, Lévis", {"g:levis"}, "high"},
                              // the parish word before the saint's name, with "de" or without it
                              {"Paroisse Saint-Philippe, Laprairie", {philippe.id}, "high"},
                              {"Paroisse de Saint-Philippe, Laprairie", {philippe.id}, "high"},
                              {"St Mary, Nottingham", {"g:nottingham"}, "high"},
                          });
}

// A state named with its country is that state, not a municipality of its name in a land the country
// holds; the land's places answer where the text names the land or the country itself has none of the
// name. A qualifier names the province or district the town lies in by its name without its kind, and
// "Kreis X" the district of the town's own country, where an area of that name elsewhere holds none of
// the town's places.
TEST(LikeliestReading, AreasOfTheTownsOwnCountry) {
    TestGazetteer fixture{{
        holding({"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
                {"country:PR"}),
        with_people({"admin1:US.FL", "region", "Florida", "US", "country:US", {"florida"}, -81.5, 28.0}, 16000000),
        {"country:PR", "country", "Puerto Rico", "PR", std::nullopt, {"puerto rico"}},
        with_people({"admin1:PR.054", "region", "Florida", "PR", "country:PR", {"florida"}, -66.57, 18.36}, 12000),
        town_at("g:san-juan", "San Juan", "PR", "admin1:PR.054", 18.47, -66.11),
        {"country:BE", "country", "Belgium", "BE", std::nullopt, {"belgium"}},
        {"admin1:BE.VLG", "region", "Flanders", "BE", "country:BE", {"flanders"}},
        {"admin2:BE.VLG.VLI", "county", "Provincie Limburg", "BE", "admin1:BE.VLG", {"provincie limburg"}},
        town_at("g:sint-truiden", "Sint-Truiden", "BE", "admin2:BE.VLG.VLI", 50.82, 5.19),
        {"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}},
        {"admin1:NL.05", "region", "Limburg", "NL", "country:NL", {"limburg"}},
        {"admin1:NL.03", "region", "Gelderland", "NL", "country:NL", {"gelderland", "geldern"}},
        town_at("g:maastricht", "Maastricht", "NL", "admin1:NL.05", 50.85, 5.69),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        town_at("g:geldern", "Geldern", "DE", "country:DE", 51.52, 6.32),
        town_at("g:kevelaer", "Kevelaer", "DE", "country:DE", 51.58, 6.25),
    }};
    expect_cases(fixture, {
                              {"Florida, USA", {"admin1:US.FL"}, "high"},
                              {"Florida, Puerto Rico", {"admin1:PR.054"}, "high"},
                              {"Florida, Puerto Rico, USA", {"admin1:PR.054"}, "high"},
                              {"San Juan, USA", {"g:san-juan"}, "high"},
                              {"Sint-Truiden, Limburg", {"g:sint-truiden"}, "high"},
                              {"Maastricht, Limburg", {"g:maastricht"}, "high"},
                              {"Kevelaer, Kreis Geldern", {"g:kevelaer"}, "high"},
                          });
}

// A qualifier that names a town only by another of its names, and no town by its own, still holds the
// places within about 30 km of it; a qualifier that holds none of them leaves them, not its own places.
TEST(LikeliestReading, AQualifierTownByAnotherName) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin2:GB.ENG.M3", "county", "Somerset", "GB", "admin1:GB.ENG", {"somerset"}},
        town_at("g:highbridge", "Highbridge", "GB", "admin2:GB.ENG.M3", 51.22, -2.97),
        with_names(town_at("g:burnham-on-sea", "Burnham-on-Sea", "GB", "admin2:GB.ENG.M3", 51.24, -2.99), {"burnham"}),
        town_at("g:highbridge-far", "Highbridge", "GB", "admin1:GB.ENG", 52.20, 0.10),
    }};
    expect_cases(fixture, {
                              {"Highbridge, Burnham, Somerset", {"g:highbridge"}, "high"},
                              {"Highbridge, Burnham", {"g:highbridge"}, "high"},
                          });
}

// A qualifier's towns abroad leave the first part's places that the areas the qualifiers name hold:
// those come first, the towns beside them, and the record asks. Where no qualifier names an area
// that holds them, or a country named rules them out, the qualifier's town stays the answer, asked:
// the gazetteer knows the first part's place only elsewhere.
TEST(LikeliestReading, TheFirstPartsPlacesStandBesideAQualifiersTownsAbroad) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin2:GB.ENG.M3", "county", "Somerset", "GB", "admin1:GB.ENG", {"somerset"}},
        town_at("g:highbridge", "Highbridge", "GB", "admin2:GB.ENG.M3", 51.22, -2.97),
        town_at("g:staindrop", "Staindrop", "GB", "admin1:GB.ENG", 54.58, -1.80),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.04", "region", "Queensland", "AU", "country:AU", {"queensland"}},
        {"admin2:AU.04.36580", "county", "Somerset", "AU", "admin1:AU.04", {"somerset"}},
        town_at("g:burnham-au", "Burnham", "AU", "admin2:AU.04.36580", -27.10, 152.60),
        town_at("g:raby", "Raby", "AU", "country:AU", -34.02, 150.82),
        {"country:PR", "country", "Puerto Rico", "PR", std::nullopt, {"puerto rico"}},
        town_at("g:san-juan", "San Juan", "PR", "country:PR", 18.47, -66.11),
        {"country:CO", "country", "Colombia", "CO", std::nullopt, {"colombia"}},
        town_at("g:bogota", "Bogotá", "CO", "country:CO", 4.61, -74.08),
    }};
    expect_cases(fixture, {
                              {"Highbridge, Burnham, Somerset", {"g:highbridge", "g:burnham-au"}, "medium"},
                              {"Raby, Staindrop", {"g:staindrop"}, "medium"},
                              {"San Juan, Bogotá, Colombia", {"g:bogota"}, "medium"},
                          });
}

// A province of its time that held lands now in another country reads a town there as its own
// ("Simla, Punjab": the Punjab of British India held Simla, today in India, while the Punjab of
// today is Pakistan's and India's has no Simla).
TEST(HistoricAreas, AProvinceOfItsTimeHeldLandsNowInAnotherCountry) {
    TestGazetteer fixture{{
        {"country:PK", "country", "Pakistan", "PK", std::nullopt, {"pakistan"}},
        holding({"admin1:PK.04", "region", "Punjab", "PK", "country:PK", {"punjab"}}, {}, {"admin1:IN.11"}),
        town_at("g:lahore", "Lahore", "PK", "admin1:PK.04", 31.55, 74.34),
        {"country:IN", "country", "India", "IN", std::nullopt, {"india"}},
        {"admin1:IN.23", "region", "Punjab", "IN", "country:IN", {"punjab"}},
        {"admin1:IN.11", "region", "Himachal Pradesh", "IN", "country:IN", {"himachal pradesh"}},
        with_names(town_at("g:shimla", "Shimla", "IN", "admin1:IN.11", 31.10, 77.17), {"simla"}),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        town_at("g:simla-us", "Simla", "US", "country:US", 39.14, -104.08),
    }};
    expect_cases(fixture, {
                              {"Simla, Punjab", {"g:shimla"}, "high"},
                              {"Lahore, Punjab", {"g:lahore"}, "high"},
                          });
}

// A county named first after a state of its time is the county of the lands the state held where the
// state holds none of its name today ("Ohio Co., Va.": Ohio County, West Virginia); where it holds one,
// that one ("Washington Co., Va.", not Kentucky's); after a state that held no lands, the state's own.
TEST(HistoricAreas, ACountyNamedFirstInTheLandsAStateOfItsTimeHeld) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        holding({"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia", "va"}}, {},
                {"admin1:US.WV", "admin1:US.KY"}),
        {"admin1:US.WV", "region", "West Virginia", "US", "country:US", {"west virginia"}},
        {"admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky"}},
        {"admin1:US.IN", "region", "Indiana", "US", "country:US", {"indiana", "ind"}},
        {"admin2:US.WV.069", "county", "Ohio County", "US", "admin1:US.WV", {"ohio county", "ohio"}, -80.62, 40.09},
        {"admin2:US.IN.115", "county", "Ohio County", "US", "admin1:US.IN", {"ohio county", "ohio"}, -84.96, 38.94},
        {"admin2:US.VA.191",
         "county",
         "Washington County",
         "US",
         "admin1:US.VA",
         {"washington county", "washington"},
         -81.96,
         36.72},
        {"admin2:US.KY.229",
         "county",
         "Washington County",
         "US",
         "admin1:US.KY",
         {"washington county", "washington"},
         -85.17,
         37.75},
        {"admin2:US.WV.003", "county", "Berkeley County", "US", "admin1:US.WV", {"berkeley county", "berkeley"}},
        with_people(town_at("g:berkeley-va", "Berkeley", "US", "admin1:US.VA", 37.0, -77.0), 800),
        with_people(town_at("g:hampton-va", "Hampton", "US", "admin1:US.VA", 37.03, -76.35), 130000),
    }};
    expect_cases(fixture, {
                              {"Ohio Co., Va.", {"admin2:US.WV.069"}, "high"},
                              {"Ohio County, Virginia", {"admin2:US.WV.069"}, "high"},
                              {"Washington Co., Va.", {"admin2:US.VA.191"}, "high"},
                              {"Ohio Co., Ind.", {"admin2:US.IN.115"}, "high"},
                              // a later part that names a town the state holds today is that town, not
                              // a county of the lands
                              {"Hampton, Berkeley, Va.", {"g:hampton-va"}, "high"},
                              {"Berkeley, Va.", {"g:berkeley-va"}, "high"},
                          });
}

// After a site named after the town the next part names, the towns of that name go before the areas
// of it, the most people first ("York Minster, York"); a site named otherwise stands in the county of
// England named bare, asked ("Frankton Hall, Cheshire": the county, not the town of Connecticut).
TEST(WordsAroundPlaces, ASiteNamedAfterItsTownStandsInATown) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people(town_at("g:york", "York", "GB", "admin1:GB.ENG", 53.96, -1.08), 150000),
        with_people({"admin2:GB.ENG.Z1", "county", "Cheshire", "GB", "admin1:GB.ENG", {"cheshire"}}, 1000000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania"}},
        with_people({"admin2:US.PA.133", "county", "York County", "US", "admin1:US.PA", {"york county", "york"}},
                    450000),
        with_people(town_at("g:york-pa", "York", "US", "admin2:US.PA.133", 39.96, -76.73), 44000),
        {"admin1:US.CT", "region", "Connecticut", "US", "country:US", {"connecticut"}},
        with_people(town_at("g:cheshire-ct", "Cheshire", "US", "admin1:US.CT", 41.50, -72.90), 29000),
    }};
    expect_cases(fixture, {
                              {"York Minster, York", {"g:york", "g:york-pa", "admin2:US.PA.133"}, "medium"},
                              {"York", {"admin2:US.PA.133", "g:york", "g:york-pa"}, "medium"},
                              {"Frankton Hall, Cheshire", {"admin2:GB.ENG.Z1"}, its_area},
                          });
}

// High only for a text understood whole: a part the gazetteer does not know, with no later part that
// holds the answer, leaves the largest namesake asked and off the map; an unknown part between the
// town and an area that holds it, after a county that holds it, or whose last words name a land that
// holds it, does not; after a town of no namesake it still does. A fort, or a site before an area that names a
// place in its words after its site words, names the text's own place: the area is its area, asked;
// one named before its site words after a town of that area is likely in that town, asked; a site
// named like no place is somewhere in the area, asked; a church by its dedication alone leaves a county
// settled, but not a whole region, which does not place it.
TEST(UnderstoodWhole, APartNotPlacedLeavesTheAnswerAsked) {
    TestGazetteer fixture{{
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:DE.02", "region", "Bavaria", "DE", "country:DE", {"bavaria"}},
        town_at("g:heiligenstadt", "Heiligenstadt", "DE", "admin1:DE.02", 49.86, 11.17),
        with_names(town_at("g:heilbad", "Heilbad Heiligenstadt", "DE", "country:DE", 51.38, 10.14), {"heiligenstadt"}),
        {"country:AR", "country", "Argentina", "AR", std::nullopt, {"argentina"}},
        with_people(town_at("g:guernica-ar", "Guernica", "AR", "country:AR", -34.92, -58.38), 60000),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        with_names(town_at("g:guernica-es", "Gernika-Lumo", "ES", "country:ES", 43.32, -2.68), {"guernica"}),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin2:IE.CE", "county", "County Clare", "IE", "country:IE", {"county clare", "co clare", "clare"}},
        town_at("g:kilkee", "Kilkee", "IE", "admin2:IE.CE", 52.68, -9.64),
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        {"admin1:SE.25", "region", "Västmanland", "SE", "country:SE", {"västmanland"}},
        town_at("g:koping", "Köping", "SE", "admin1:SE.25", 59.51, 15.99),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois", "ill"}},
        {"admin1:US.MI", "region", "Michigan", "US", "country:US", {"michigan"}},
        {"admin1:US.MO", "region", "Missouri", "US", "country:US", {"missouri", "mo"}},
        town_at("g:dearborn", "Dearborn", "US", "admin1:US.MI", 42.32, -83.18),
        {"admin1:US.NY", "region", "New York", "US", "country:US", {"new york", "ny"}},
        {"admin2:US.NY.059", "county", "Nassau County", "US", "admin1:US.NY", {"nassau county", "nassau"}},
        town_at("g:hempstead", "Hempstead", "US", "admin2:US.NY.059", 40.70, -73.62),
        {"country:BS", "country", "Bahamas", "BS", std::nullopt, {"bahamas"}},
        {"admin1:BS.LI", "region", "Long Island", "BS", "country:BS", {"long island"}},
        {"admin1:IT.15", "region", "Sicily", "IT", "country:IT", {"sicily"}},
        {"admin2:IT.15.PA",
         "county",
         "Provincia di Palermo",
         "IT",
         "admin1:IT.15",
         {"provincia di palermo", "palermo"}},
        town_at("g:cefalu", "Cefalù", "IT", "admin2:IT.15.PA", 38.04, 14.02),
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        town_at("g:ste-genevieve-ca", "Sainte Genevieve", "CA", "country:CA", 46.0, -72.0),
    }};
    expect_cases(fixture, {
                              {"Heiligenstadt, Eichsfeld", {"g:heiligenstadt"}, "medium"},
                              {"Heiligenstadt, Eichsfeld, Germany", {"g:heiligenstadt"}, "high"},
                              {"Heiligenstadt, Germany", {"g:heiligenstadt"}, "high"},
                              {"Heiligenstadt, Germany, Eichsfeld", {"g:heiligenstadt"}, "medium"},
                              {"Kilkee, Kilfearagh, Moyarta, Co. Clare", {"g:kilkee"}, "high"},
                              {"Köping, Västmanland", {"g:koping"}, "high"},
                              {"Hempstead, Long Island, New York", {"g:hempstead"}, "high"},
                              {"Cefalù, Palermo, Sicilia", {"g:cefalu"}, "high"},
                              {"Cefalù, Sicilia", {"g:cefalu"}, "medium"},
                              {"Guernica, Vizcaya", {"g:guernica-ar"}, "medium"},
                              {"Guernica, Republic of Argentina", {"g:guernica-ar"}, "high"},
                              {"Guernica, New Argentina", {"g:guernica-ar"}, "medium"},
                              {"Gernika-Lumo, Spain", {"g:guernica-es"}, "high"},
                              {"Fort Dearborn, Illinois", {"admin1:US.IL"}, its_area},
                              {"Ev. Kirche Dearborn, Illinois", {"admin1:US.IL"}, its_area},
                              {"Memorial Cem., Ste. Genevieve, Mo.", {"admin1:US.MO"}, its_area},
                              {"Fort Sill, Illinois", {"admin1:US.IL"}, its_area},
                              {"Dearborn Community Hospital, Michigan", {"g:dearborn"}, "medium"},
                              {"Dearborn Community Hospital, Illinois", {"admin1:US.IL"}, its_area},
                              {"Rose Hill Cem., Illinois", {"admin1:US.IL"}, its_area},
                              {"St Mary's Church, Illinois", {"admin1:US.IL"}, its_area},
                              {"Rose Hill Cem., Nassau County", {"admin2:US.NY.059"}, its_area},
                              {"St Mary's Church, Nassau, New York", {"admin2:US.NY.059"}, "high"},
                              {"Illinois", {"admin1:US.IL"}, "high"},
                          });
    // The reason names the part not understood.
    for (const auto* text : {"Heiligenstadt, Eichsfeld", "Guernica, Vizcaya"}) {
        auto candidates = match_place_candidates(fixture.file(), text);
        ASSERT_TRUE(candidates) << text;
        ASSERT_EQ(candidates->size(), 1u) << text;
        auto part = std::string_view(text).substr(std::string_view(text).find(", ") + 2);
        EXPECT_EQ(candidates->front().rationale,
                  std::string(part_not_placed_rationale) + normalize_place_text(std::string(part)))
            << text;
    }
}

// Forms records write that read as written name nothing: a text without commas that ends with a
// land, a dash between parts, a German town's short qualifier, the note in brackets that names a
// town apart from its namesakes, Norway's "paa" and "i", and the parish words of Polish records.
TEST(FormsOfRecords, ReadAsTheirPartsAndQualifiers) {
    TestGazetteer fixture{{
        {"country:NO", "country", "Norway", "NO", std::nullopt, {"norway", "norge"}},
        {"admin1:NO.46", "region", "Vestland", "NO", "country:NO", {"vestland"}},
        {"admin1:NO.32", "region", "Akershus", "NO", "country:NO", {"akershus"}},
        {"admin2:NO.32.R", "county", "Romerike", "NO", "admin1:NO.32", {"romerike"}},
        {"admin2:NO.32.S", "county", "Sigdal", "NO", "admin1:NO.32", {"sigdal"}},
        with_people(town_at("g:bergen-no", "Bergen", "NO", "admin1:NO.46", 60.39, 5.32), 280000),
        with_people(town_at("g:nes-romerike", "Nes", "NO", "admin2:NO.32.R", 60.12, 11.47), 20000),
        with_people(town_at("g:nes-vestland", "Nes", "NO", "admin1:NO.46", 61.1, 7.3), 600),
        with_people(town_at("g:rud-sigdal", "Rud", "NO", "admin2:NO.32.S", 60.1, 9.6), 600),
        {"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}},
        with_people(town_at("g:bergen-nl", "Bergen", "NL", "country:NL", 52.67, 4.70), 30000),
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        with_people(town_at("g:rud-se", "Rud", "SE", "country:SE", 59.4, 13.5), 900),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        abbreviated({"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois", "il"}}, {"ill"}),
        {"admin1:US.IN", "region", "Indiana", "US", "country:US", {"indiana", "in"}},
        {"admin1:US.NM", "region", "New Mexico", "US", "country:US", {"new mexico", "nm"}},
        with_people(town_at("g:chicago", "Chicago", "US", "admin1:US.IL", 41.85, -87.65), 2700000),
        with_people(town_at("g:indianapolis", "Indianapolis", "US", "admin1:US.IN", 39.77, -86.16), 870000),
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        {"admin1:IT.15", "region", "Sicily", "IT", "country:IT", {"sicily", "sicilia"}},
        with_people(town_at("g:termini", "Termini Imerese", "IT", "admin1:IT.15", 37.98, 13.7), 26000),
        with_people(town_at("g:messina", "Messina", "IT", "admin1:IT.15", 38.19, 15.55), 230000),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:DE.TH", "region", "Thüringen", "DE", "country:DE", {"thüringen"}},
        {"admin1:DE.BW", "region", "Baden-Württemberg", "DE", "country:DE", {"baden württemberg"}},
        with_people(with_names(town_at("g:frankfurt-main", "Frankfurt am Main", "DE", "country:DE", 50.11, 8.68),
                               {"frankfurt"}),
                    700000),
        with_people(with_names(town_at("g:frankfurt-oder", "Frankfurt (Oder)", "DE", "country:DE", 52.34, 14.55),
                               {"frankfurt"}),
                    57000),
        with_people(with_names(town_at("g:halle", "Halle (Saale)", "DE", "country:DE", 51.48, 11.97), {"halle"}),
                    230000),
        with_people(town_at("g:halle-westf", "Halle", "DE", "country:DE", 52.06, 8.36), 21000),
        with_people(town_at("g:muehlhausen-th", "Mühlhausen", "DE", "admin1:DE.TH", 51.21, 10.45), 36000),
        with_people(town_at("g:muehlhausen-bw", "Mühlhausen", "DE", "admin1:DE.BW", 49.25, 8.73), 8000),
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        with_people(town_at("g:tarnow", "Tarnów", "PL", "country:PL", 50.01, 20.99), 110000),
        with_people(town_at("g:bobowa", "Bobowa", "PL", "country:PL", 49.71, 20.95), 3000),
        with_people(with_names(town_at("g:lodz", "Łódź", "PL", "country:PL", 51.77, 19.46), {"lodz"}), 680000),
        // Yaroslavl bears Jarosław as another of its names
        with_people(town_at("g:jaroslaw", "Jarosław", "PL", "country:PL", 50.02, 22.68), 38000),
        with_people(town_at("g:radymno", "Radymno", "PL", "country:PL", 49.95, 22.82), 5000),
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        with_people(with_names(town_at("g:yaroslavl", "Yaroslavl", "RU", "country:RU", 57.63, 39.87), {"jarosław"}),
                    600000),
    }};
    expect_cases(fixture, {
                              {"Bergen Norway", {"g:bergen-no"}, "high"},
                              {"Chicago Ill", {"g:chicago"}, "high"},
                              {"Termini Imerese Sicily Italy", {"g:termini"}, "high"},
                              {"Messina Sicily", {"g:messina"}, "high"},
                              {"New Mexico", {"admin1:US.NM"}, "high"},
                              {"Crown Hill Cem - Indianapolis IN", {"g:indianapolis"}, "high"},
                              {"Frankfurt (Oder)", {"g:frankfurt-oder"}, "high"},
                              {"Frankfurt a/O", {"g:frankfurt-oder"}, "high"},
                              {"Halle a/S", {"g:halle"}, "high"},
                              {"Mühlhausen i. Th.", {"g:muehlhausen-th"}, "high"},
                              {"Nes paa Romerike", {"g:nes-romerike"}, "high"},
                              {"Rud i Sigdal", {"g:rud-sigdal"}, "high"},
                              {"par. Tarnów", {"g:tarnow"}, "high"},
                              {"parafia Bobowa", {"g:bobowa"}, "high"},
                              {"Ev.-luth. Gemeinde Lodz", {"g:lodz"}, "high"},
                              // a town near the first part's, not a larger namesake far away
                              {"Radymno, Jarosław", {"g:radymno"}, "high"},
                              {"Radymno, pow. Jarosław", {"g:radymno"}, "high"},
                          });
}

// A place named inside words the reading sets aside is found: an abbreviated word of a town's name,
// a church's or congregation's town, a comune and a frazione the gazetteer lacks, a census ward's
// or a borough's town, a district of South Carolina's county, a sentence's town (near it after a
// distance: asked); a name the gazetteer knows whole stays that place.
TEST(WordsAroundPlaces, APlaceNamedInsideWordsSetAside) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.MO", "region", "Missouri", "US", "country:US", {"missouri", "mo"}},
        {"admin1:US.WV", "region", "West Virginia", "US", "country:US", {"west virginia", "wv", "w va"}},
        {"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois", "il", "ill"}},
        {"admin1:US.MA", "region", "Massachusetts", "US", "country:US", {"massachusetts", "ma"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        {"admin1:US.SC", "region", "South Carolina", "US", "country:US", {"south carolina", "sc", "s c"}},
        {"admin1:US.WI", "region", "Wisconsin", "US", "country:US", {"wisconsin", "wi", "wis"}},
        {"admin1:US.KS", "region", "Kansas", "US", "country:US", {"kansas", "ks"}},
        {"admin2:US.KS.173", "county", "Sedgwick County", "US", "admin1:US.KS", {"sedgwick county", "sedgwick"}},
        {"admin2:US.SC.037", "county", "Edgefield County", "US", "admin1:US.SC", {"edgefield county", "edgefield"}},
        {"admin2:US.MA.025", "county", "Suffolk County", "US", "admin1:US.MA", {"suffolk county", "suffolk"}},
        town_at("g:ste-genevieve", "Sainte Genevieve", "US", "admin1:US.MO", 37.98, -90.04),
        town_at("g:point-pleasant", "Point Pleasant", "US", "admin1:US.WV", 38.84, -82.14),
        town_at("g:chicago-heights", "Chicago Heights", "US", "admin1:US.IL", 41.51, -87.64),
        town_at("g:boston", "Boston", "US", "admin2:US.MA.025", 42.36, -71.06),
        town_at("g:sellersville", "Sellersville", "US", "admin1:US.PA", 40.35, -75.30),
        town_at("g:edgefield", "Edgefield", "US", "admin2:US.SC.037", 33.79, -81.93),
        town_at("g:eau-claire", "Eau Claire", "US", "admin1:US.WI", 44.81, -91.50),
        town_at("g:wichita", "Wichita", "US", "admin2:US.KS.173", 37.69, -97.34),
        town_at("g:wichita-tx", "Wichita", "US", "country:US", 33.91, -98.49),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        town_at("g:guetersloh", "Gütersloh", "DE", "country:DE", 51.91, 8.38),
        town_at("g:potsdam", "Potsdam", "DE", "country:DE", 52.40, 13.07),
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        town_at("g:pollica", "Pollica", "IT", "country:IT", 40.19, 15.06),
        {"country:TT", "country", "Trinidad and Tobago", "TT", std::nullopt, {"trinidad and tobago"}},
        town_at("g:port-of-spain", "Port of Spain", "TT", "country:TT", 10.67, -61.52),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        // an independent city east of the county around it, which the data does not put in it
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia", "va"}},
        {"admin2:US.VA.069", "county", "Frederick County", "US", "admin1:US.VA", {"frederick county", "frederick"}},
        town_at("g:gore", "Gore", "US", "admin2:US.VA.069", 39.26, -78.33),
        town_at("g:middletown", "Middletown", "US", "admin2:US.VA.069", 39.03, -78.28),
        town_at("g:star-tannery", "Star Tannery", "US", "admin2:US.VA.069", 39.08, -78.43),
        {"admin2:US.VA.840", "county", "City of Winchester", "US", "admin1:US.VA", {"city of winchester"}},
        town_at("g:winchester", "Winchester", "US", "admin2:US.VA.840", 39.185, -78.163),
        {"admin2:US.VA.043", "county", "Clarke County", "US", "admin1:US.VA", {"clarke county", "clarke"}},
        town_at("g:berryville", "Berryville", "US", "admin2:US.VA.043", 39.15, -77.98),
    }};
    expect_cases(fixture, {
                              {"Ste. Genevieve, Mo.", {"g:ste-genevieve"}, "high"},
                              {"Pt. Pleasant, W. Va.", {"g:point-pleasant"}, "high"},
                              {"Chicago Hts., Ill.", {"g:chicago-heights"}, "high"},
                              {"Ev. Kirche Gütersloh", {"g:guetersloh"}, "high"},
                              {"Garnisonkirche Potsdam", {"g:potsdam"}, "high"},
                              {"Frazione Pioppi, Comune di Pollica", {"g:pollica"}, "high"},
                              {"Boston Ward 12, Suffolk, Massachusetts, USA", {"g:boston"}, "high"},
                              {"Borough of Sellersville, Pennsylvania", {"g:sellersville"}, "high"},
                              {"Sellersville Boro, Pa.", {"g:sellersville"}, "high"},
                              {"Edgefield District, S.C.", {"admin2:US.SC.037"}, "high"},
                              {"Died at the home of her daughter in Eau Claire, Wis.", {"g:eau-claire"}, "high"},
                              {"4 miles north of Wichita, Sedgwick Co., Kans.", {"g:wichita"}, "medium"},
                              {"Port of Spain", {"g:port-of-spain"}, "high"},
                              {"Winchester, Frederick, Virginia, USA", {"g:winchester"}, "high"},
                              // a town of a county of its own near the county named is still asked
                              {"Berryville, Frederick, Virginia", {"admin2:US.VA.069", "g:berryville"}, "medium"},
                          });
}

// A county of Britain or Ireland named bare, as the records of the British Isles name their
// counties, is that county, before those of the United States of its name: a town the gazetteer
// knows nowhere leaves the English county asked ("Wedmore, Somerset"). The American county stands
// where the text writes "Co." after it or names its state or country, or where it alone holds a town
// of the first part's name ("Bedminster, Somerset": no Bedminster of England is known here).
TEST(BritishIsles, ACountyNamedBareIsTheCountyOfBritainOrIreland) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people({"admin2:GB.ENG.M3", "county", "Somerset", "GB", "admin1:GB.ENG", {"somerset"}}, 560000),
        with_people(town_at("g:bridgwater", "Bridgwater", "GB", "admin2:GB.ENG.M3", 51.13, -3.00), 35000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.NJ", "region", "New Jersey", "US", "country:US", {"new jersey", "nj"}},
        with_people(
            {"admin2:US.NJ.035", "county", "Somerset County", "US", "admin1:US.NJ", {"somerset county", "somerset"}},
            1300000),
        with_people(town_at("g:bedminster", "Bedminster", "US", "admin2:US.NJ.035", 40.68, -74.65), 8000),
        with_people(town_at("g:somerset-nj", "Somerset", "US", "admin2:US.NJ.035", 40.50, -74.49), 25000),
    }};
    expect_cases(fixture, {
                              {"Wedmore, Somerset", {"admin2:GB.ENG.M3"}, its_area},
                              {"Bedminster, Somerset", {"g:bedminster"}, "high"},
                              {"Bridgwater, Somerset", {"g:bridgwater"}, "high"},
                              {"Bedminster, Somerset Co.", {"g:bedminster"}, "high"},
                              {"Bedminster, Somerset, NJ", {"g:bedminster"}, "high"},
                              {"Bedminster, Somerset, USA", {"g:bedminster"}, "high"},
                              // alone, the county of England first, though it has fewer people
                              {"Somerset", {"admin2:GB.ENG.M3", "admin2:US.NJ.035", "g:somerset-nj"}, "medium"},
                          });
}

// A code written in three capitals is written short, as "Penna." is: alone, or with nothing but
// codes after it, it stands for its county ("LAN", "MDX, ENG"). A text written all in capitals
// writes its names so: "AYR, SCOTLAND" names the town. After a town, a code of a county and of a
// country is the one that holds the town.
TEST(BritishIsles, AChapmanCodeInCapitalsStandsForItsCounty) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        abbreviated({"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}}, {"eng"}),
        {"admin1:GB.SCT", "region", "Scotland", "GB", "country:GB", {"scotland"}},
        abbreviated({"historic:GB.ENG.lancashire", "county", "Lancashire", "GB", "admin1:GB.ENG", {"lancashire"}},
                    {"lan"}),
        abbreviated({"historic:GB.ENG.middlesex", "county", "Middlesex", "GB", "admin1:GB.ENG", {"middlesex"}},
                    {"mdx"}),
        abbreviated({"historic:GB.SCT.ayrshire", "county", "Ayrshire", "GB", "admin1:GB.SCT", {"ayrshire"}}, {"ayr"}),
        town_at("g:ayr", "Ayr", "GB", "historic:GB.SCT.ayrshire", 55.46, -4.63),
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        with_people(with_names(town_at("g:laon", "Laon", "FR", "country:FR", 49.56, 3.62), {"laon", "lan"}), 25000),
        {"admin1:GB.WLS", "region", "Wales", "GB", "country:GB", {"wales"}},
        abbreviated({"admin2:GB.WLS.X9", "county", "Denbighshire", "GB", "admin1:GB.WLS", {"denbighshire"}}, {"den"}),
        town_at("g:wrexham", "Wrexham", "GB", "admin2:GB.WLS.X9", 53.05, -3.00),
        abbreviated({"country:DK", "country", "Denmark", "DK", std::nullopt, {"denmark"}}, {"den"}),
        town_at("g:aarhus", "Aarhus", "DK", "country:DK", 56.16, 10.21),
    }};
    expect_cases(fixture, {
                              {"LAN", {"historic:GB.ENG.lancashire"}, "high"},
                              {"Lan", {"g:laon"}, "high"},
                              {"MDX, ENG", {"historic:GB.ENG.middlesex"}, "high"},
                              {"AYR, SCOTLAND", {"g:ayr"}, "high"},
                              // a code of a county and of a country: the town tells which
                              {"Wrexham, DEN", {"g:wrexham"}, "high"},
                              {"Aarhus, DEN", {"g:aarhus"}, "high"},
                          });
}

// "Co. X" before a county's name is the county, as "County X" is, never the town of its name that
// the data marks as its seat.
TEST(BritishIsles, CoBeforeTheNameIsTheCounty) {
    TestGazetteer fixture{{
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin1:IE.U", "region", "Ulster", "IE", "country:IE", {"ulster"}},
        with_people(
            {"admin2:IE.U.22", "county", "County Monaghan", "IE", "admin1:IE.U", {"county monaghan", "monaghan"}},
            60000),
        [] {
            auto town = with_people(town_at("g:monaghan", "Monaghan", "IE", "admin2:IE.U.22", 54.25, -6.97), 7600);
            town.feature_code = "PPLA";
            return town;
        }(),
    }};
    expect_cases(fixture, {
                              {"Co. Monaghan", {"admin2:IE.U.22"}, "high"},
                              {"County Monaghan", {"admin2:IE.U.22"}, "high"},
                              {"Monaghan", {"g:monaghan"}, "high"},
                          });
}

// A text without commas that the counted towns read in parts, a town and a land, is the place of our
// tables that bears the whole name ("Auckland St Andrew": the parish of Durham, no parish of Jamaica).
TEST(BritishIsles, AnAddedPlaceKnownWholeIsNoTownAndLand) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        town_at("town:GB:parish:54.65:-1.67:Auckland St Andrew", "Auckland St Andrew", "GB", "admin1:GB.ENG", 54.65,
                -1.67),
        {"country:NZ", "country", "New Zealand", "NZ", std::nullopt, {"new zealand"}},
        with_people(town_at("g:auckland", "Auckland", "NZ", "country:NZ", -36.85, 174.76), 400000),
        {"country:JM", "country", "Jamaica", "JM", std::nullopt, {"jamaica"}},
        {"admin1:JM.02", "region", "Saint Andrew", "JM", "country:JM", {"saint andrew", "st andrew"}},
    }};
    expect_cases(fixture, {
                              {"Auckland St Andrew", {"town:GB:parish:54.65:-1.67:Auckland St Andrew"}, "high"},
                              {"Auckland", {"g:auckland"}, "high"},
                          });
}

// An area of our tables a later part names (a registration district, an island) holds its towns as a
// county does: it chooses among the counted towns of the first part's name ("Otley, Wharfedale": not
// Suffolk's Otley), reads a town the answer without it passed over ("Stornoway, Lewis": not Lewis
// County), and holds an added parish ("Barvas, Lewis"). Named alone, it is the area.
TEST(BritishIsles, AnAddedAreaHoldsItsTownsAsACountyDoes) {
    auto wharfedale = TestPlace{"town:GB:district:53.91:-1.69:Wharfedale",
                                "county",
                                "Wharfedale",
                                "GB",
                                "admin1:GB.ENG",
                                {"wharfedale"},
                                -1.69,
                                53.91};
    wharfedale.holds = {"g:otley"};
    auto lewis = TestPlace{
        "town:GB:island:58.20:-6.60:Lewis", "county", "Lewis", "GB", "admin1:GB.SCT", {"lewis"}, -6.60, 58.20};
    const std::string barvas = "town:GB:parish:58.36:-6.53:Barvas";
    lewis.holds = {"g:stornoway", barvas};
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin1:GB.SCT", "region", "Scotland", "GB", "country:GB", {"scotland"}},
        with_people(town_at("g:otley", "Otley", "GB", "admin1:GB.ENG", 53.91, -1.69), 13000),
        with_people(town_at("g:otley-suffolk", "Otley", "GB", "admin1:GB.ENG", 52.15, 1.22), 700),
        with_people(town_at("g:stornoway", "Stornoway", "GB", "admin1:GB.SCT", 58.21, -6.39), 8000),
        town_at(barvas, "Barvas", "GB", "admin1:GB.SCT", 58.36, -6.53),
        wharfedale,
        lewis,
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.WA", "region", "Washington", "US", "country:US", {"washington"}},
        with_people({"admin2:US.WA.041", "county", "Lewis County", "US", "admin1:US.WA", {"lewis county", "lewis"}},
                    80000),
    }};
    expect_cases(fixture, {
                              {"Otley, Wharfedale", {"g:otley"}, "high"},
                              {"Otley", {"g:otley", "g:otley-suffolk"}, "medium"},
                              {"Stornoway, Lewis", {"g:stornoway"}, "high"},
                              {"Barvas, Lewis", {barvas}, "high"},
                              {"Wharfedale", {wharfedale.id}, "high"},
                          });
}

// A town of Britain or Ireland found by its name of their time stands beside the namesakes abroad
// that bear it as their own, in the order of their people ("Kingstown": Dún Laoghaire first, the
// larger; "Maryborough": Portlaoise after the larger Maryborough of Queensland), where a town found so
// abroad comes after them ("York": York, then Toronto). A county of Britain or Ireland named by a name
// its records gave it, that no town there bears, is named bare as by its own ("Zetland": Shetland
// first), unlike one named after its county town ("Cambridge": the towns) or by an abbreviation of our
// table ("Mont.": Montana too).
TEST(BritishIsles, NamesOfTheirTimeOfTheBritishIslesStandBesideTheNamesakesAbroad) {
    auto with_period = [](TestPlace place, std::string name) {
        place.names.push_back(name);
        place.period_names.push_back(std::move(name));
        return place;
    };
    TestGazetteer fixture{{
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        with_people(
            with_period(town_at("g:dun-laoghaire", "Dún Laoghaire", "IE", "country:IE", 53.29, -6.13), "kingstown"),
            26000),
        with_people(with_period(town_at("g:portlaoise", "Portlaoise", "IE", "country:IE", 53.03, -7.30), "maryborough"),
                    13600),
        {"country:VC", "country", "Saint Vincent", "VC", std::nullopt, {"saint vincent"}},
        with_people(town_at("g:kingstown-vc", "Kingstown", "VC", "country:VC", 13.16, -61.22), 24500),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        with_people(town_at("g:maryborough-qld", "Maryborough", "AU", "country:AU", -25.54, 152.70), 15500),
        with_people(town_at("g:zetland-au", "Zetland", "AU", "country:AU", -33.91, 151.21), 10300),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.SCT", "region", "Scotland", "GB", "country:GB", {"scotland"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people({"admin2:GB.SCT.W3",
                     "county",
                     "Shetland Islands",
                     "GB",
                     "admin1:GB.SCT",
                     {"shetland islands", "shetland", "zetland"}},
                    10000),
        with_people(
            {"admin2:GB.ENG.C3", "county", "Cambridgeshire", "GB", "admin1:GB.ENG", {"cambridgeshire", "cambridge"}},
            650000),
        with_people(town_at("g:cambridge", "Cambridge", "GB", "admin2:GB.ENG.C3", 52.20, 0.12), 120000),
        with_people(town_at("g:cambridge-ma", "Cambridge", "US", "country:US", 42.37, -71.11), 118000),
        abbreviated({"admin2:GB.WLS.Y8", "county", "Montgomeryshire", "GB", "admin1:GB.ENG", {"montgomeryshire"}},
                    {"mont"}),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        abbreviated({"admin1:US.MT", "region", "Montana", "US", "country:US", {"montana", "mt"}}, {"mont"}),
        with_people(town_at("g:belgrade-mt", "Belgrade", "US", "admin1:US.MT", 45.78, -111.18), 10000),
    }};
    expect_cases(fixture, {
                              {"Kingstown", {"g:dun-laoghaire", "g:kingstown-vc"}, "medium"},
                              {"Maryborough", {"g:maryborough-qld", "g:portlaoise"}, "medium"},
                              {"Zetland", {"admin2:GB.SCT.W3", "g:zetland-au"}, "medium"},
                              {"Cambridge", {"g:cambridge", "g:cambridge-ma"}, "medium"},
                              {"Belgrade, Mont.", {"g:belgrade-mt"}, "high"},
                          });
}

// A town named farther out than the next part holds the places that lie by it, as the next part's
// town does ("Holloway, Islington, London": London, beside Holloway, where the Islington of Jamaica
// is also a county); an added parish lies by a town a later part names by another of its names ("St
// Martin in the Fields, Westminster": the City of Westminster, not the Westminsters of America).
TEST(BritishIsles, ATownNamedLaterHoldsThePlacesBesideIt) {
    const std::string st_martin = "town:GB:suburb:51.51:-0.13:St Martin in the Fields";
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people(town_at("g:holloway", "Holloway", "GB", "admin1:GB.ENG", 51.56, -0.12), 41000),
        with_people(town_at("g:islington", "Islington", "GB", "admin1:GB.ENG", 51.54, -0.10), 319000),
        with_people(town_at("g:london", "London", "GB", "admin1:GB.ENG", 51.51, -0.13), 8900000),
        with_people(with_names(town_at("g:westminster", "City of Westminster", "GB", "admin1:GB.ENG", 51.50, -0.14),
                               {"westminster"}),
                    247000),
        town_at(st_martin, "St Martin in the Fields", "GB", "g:london", 51.51, -0.13),
        {"country:JM", "country", "Jamaica", "JM", std::nullopt, {"jamaica"}},
        with_people({"admin2:JM.13.532", "county", "Islington", "JM", "country:JM", {"islington"}, -76.85, 18.31},
                    2958),
        with_people(town_at("g:islington-jm", "Islington", "JM", "admin2:JM.13.532", 18.31, -76.85), 2958),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        with_people(town_at("g:london-on", "London", "CA", "country:CA", 42.98, -81.25), 380000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        with_people(town_at("g:westminster-co", "Westminster", "US", "country:US", 39.84, -105.04), 116000),
        with_people(town_at("g:westminster-md", "Westminster", "US", "country:US", 39.58, -77.00), 18000),
    }};
    expect_cases(fixture, {
                              {"Holloway, Islington, London", {"g:holloway"}, "high"},
                              {"Holloway, Islington", {"g:holloway"}, "high"},
                              {"St Martin in the Fields, Westminster", {st_martin}, "high"},
                          });
}

// A site named alone before an area, after a place of that area that bears the name as its own, stands
// in that place ("Braddan Cemetery, Isle of Man": the parish; "Lancaster Moor Asylum, Lancashire":
// Lancaster). A site named like no place there, or whose words go on past the place's name to no site
// word, leaves the area, asked: the site itself is not found ("Grays Inn London, England": no Grays of
// Essex).
TEST(BritishIsles, ASiteNamedAfterAPlaceOfTheAreaStandsInIt) {
    TestGazetteer fixture{{
        {"country:IM", "country", "Isle of Man", "IM", std::nullopt, {"isle of man"}},
        {"admin1:IM.9782167", "region", "Braddan", "IM", "country:IM", {"braddan"}, -4.52, 54.17},
        town_at("g:kirk-braddan", "Kirk Braddan", "IM", "admin1:IM.9782167", 54.17, -4.52),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin2:GB.ENG.H2", "county", "Lancashire", "GB", "admin1:GB.ENG", {"lancashire"}},
        with_people(town_at("g:lancaster", "Lancaster", "GB", "admin2:GB.ENG.H2", 54.05, -2.80), 52000),
        with_people(town_at("g:grays", "Grays", "GB", "admin1:GB.ENG", 51.48, 0.33), 36000),
    }};
    expect_cases(fixture, {
                              {"Braddan Cemetery, Isle of Man", {"admin1:IM.9782167"}, "high"},
                              {"Lancaster Moor Asylum, Lancashire", {"g:lancaster"}, "high"},
                              {"Rose Hill Cemetery, Lancashire", {"admin2:GB.ENG.H2"}, its_area},
                              {"Cemetery, Lancashire", {"admin2:GB.ENG.H2"}, "high"},
                              {"Grays Inn London, England", {"admin1:GB.ENG"}, its_area},
                          });
}

// Beyond the British Isles a site named after a place of the area it stands before is likely in that
// place, not surely ("Rookwood Cemetery, New South Wales": the suburb; "St John's Parish Church,
// Barbados": the parish); a site by a name of its own that names no place there leaves the area, asked
// ("Karrakatta Cemetery, Western Australia"), as a site word alone does before a whole region, which
// does not place it.
TEST(Sites, ASiteBeforeAnAreaIsAPlaceOfItOrLeavesTheAreaAsked) {
    TestGazetteer fixture{{
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales"}, 146.9, -32.2},
        {"admin1:AU.08", "region", "Western Australia", "AU", "country:AU", {"western australia"}, 121.6, -25.3},
        with_people(town_at("g:rookwood", "Rookwood", "AU", "admin1:AU.02", -33.87, 151.05), 600),
        with_people(town_at("g:perth", "Perth", "AU", "admin1:AU.08", -31.95, 115.86), 2000000),
        {"country:BB", "country", "Barbados", "BB", std::nullopt, {"barbados"}},
        {"admin1:BB.05", "region", "Saint John", "BB", "country:BB", {"saint john", "st john"}, -59.49, 13.17},
    }};
    expect_cases(fixture, {
                              {"Rookwood Cemetery, New South Wales", {"g:rookwood"}, "medium"},
                              {"St John's Parish Church, Barbados", {"admin1:BB.05"}, "medium"},
                              {"Karrakatta Cemetery, Western Australia", {"admin1:AU.08"}, its_area},
                              {"Cemetery, Western Australia", {"admin1:AU.08"}, its_area},
                          });
}

// A town before a word of its ground, before no part but lands, is the place, asked: the ground may
// reach beyond the town ("Ballarat Goldfields"), and of two lands of the name the one that holds the town
// stands ("Bendigo Cemetery, Victoria"); a site word of a site within the town keeps it sure. A site by a
// name of its own the gazetteer lacks leaves its area asked, its site words read off or not ("Seacliff
// Lunatic Asylum, Otago"), and a site named like a place of one land of the name only stands there ("St
// Kilda Cemetery, Victoria").
TEST(Sites, ATownBeforeItsGroundIsAskedAndASiteOfItsOwnNameLeavesItsArea) {
    TestGazetteer fixture{{
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.07", "region", "Victoria", "AU", "country:AU", {"victoria", "vic"}, 144.3, -36.9},
        {"admin1:AU.04", "region", "Queensland", "AU", "country:AU", {"queensland", "qld"}, 144.4, -22.5},
        with_people(town_at("g:ballarat", "Ballarat", "AU", "admin1:AU.07", -37.56, 143.85), 105000),
        with_people(town_at("g:bendigo", "Bendigo", "AU", "admin1:AU.07", -36.76, 144.28), 100000),
        with_people(town_at("g:st-kilda", "St Kilda", "AU", "admin1:AU.07", -37.86, 144.98), 20000),
        with_people(town_at("g:gympie", "Gympie", "AU", "admin1:AU.04", -26.19, 152.67), 21000),
        {"country:MT", "country", "Malta", "MT", std::nullopt, {"malta"}},
        {"admin1:MT.45", "region", "Victoria", "MT", "country:MT", {"victoria"}, 14.24, 36.04},
        {"country:NZ", "country", "New Zealand", "NZ", std::nullopt, {"new zealand"}},
        {"admin1:NZ.F7", "region", "Otago", "NZ", "country:NZ", {"otago"}, 169.9, -45.4},
    }};
    expect_cases(fixture, {
                              {"Ballarat Goldfields", {"g:ballarat"}, "medium"},
                              {"Ballarat Goldfields, Victoria", {"g:ballarat"}, "medium"},
                              {"Ballarat", {"g:ballarat"}, "high"},
                              {"Ballarat Barracks", {"g:ballarat"}, "high"},
                              {"Bendigo Cemetery, Victoria", {"g:bendigo"}, "medium"},
                              {"Gympie Goldfield, Qld", {"g:gympie"}, "medium"},
                              {"Ballarat Eastern Cemetery", {"g:ballarat"}, "medium"},
                              {"Seacliff Lunatic Asylum, Otago", {"admin1:NZ.F7"}, its_area},
                              {"Seacliff Cemetery, Otago", {"admin1:NZ.F7"}, its_area},
                              {"St Kilda Cemetery, Victoria", {"g:st-kilda"}, "medium"},
                          });
}

// A hundred of the land records is the town it is named after, asked, in the land the text names and
// never an area of the name abroad; a section or allotment of it names no place of its own. Named alone,
// it is a town of South Australia first, of Australia and Britain beside, and where none of those bears
// the name, somewhere in South Australia: never a town abroad, however large.
TEST(Sites, AHundredIsItsTownAsked) {
    TestGazetteer fixture{{
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.05", "region", "South Australia", "AU", "country:AU", {"south australia"}, 135.0, -30.0},
        {"admin1:AU.06", "region", "Tasmania", "AU", "country:AU", {"tasmania"}, 146.6, -42.0},
        with_people(town_at("g:kapunda", "Kapunda", "AU", "admin1:AU.05", -34.34, 138.92), 2500),
        with_people(town_at("g:clare-sa", "Clare", "AU", "admin1:AU.05", -33.83, 138.61), 3300),
        with_people(town_at("g:kingston-sa", "Kingston", "AU", "admin1:AU.05", -34.23, 140.35), 1400),
        with_people(town_at("g:kingston-tas", "Kingston", "AU", "admin1:AU.06", -42.98, 147.30), 10000),
        with_people(town_at("g:ross-tas", "Ross", "AU", "admin1:AU.06", -42.03, 147.49), 420),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin1:IE.M", "region", "Munster", "IE", "country:IE", {"munster"}},
        {"admin2:IE.M.03", "county", "Clare", "IE", "admin1:IE.M", {"clare", "county clare"}, -9.0, 52.9},
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people(town_at("g:blackheath", "Blackheath", "GB", "admin1:GB.ENG", 51.47, 0.01), 20000),
        {"country:JM", "country", "Jamaica", "JM", std::nullopt, {"jamaica"}},
        with_people(town_at("g:kingston-jm", "Kingston", "JM", "country:JM", 17.99, -76.79), 580000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois"}},
        with_people(town_at("g:belvidere", "Belvidere", "US", "admin1:US.IL", 42.26, -88.84), 25000),
        with_people(town_at("g:blackheath-us", "Blackheath", "US", "admin1:US.IL", 41.50, -88.10), 90000),
    }};
    expect_cases(fixture, {
                              {"Hundred of Kapunda", {"g:kapunda"}, "medium"},
                              {"Kapunda", {"g:kapunda"}, "high"},
                              {"Section 123, Hundred of Kapunda", {"g:kapunda"}, "medium"},
                              {"Hundred of Clare, South Australia", {"g:clare-sa"}, "medium"},
                              {"Hundred of Clare", {"g:clare-sa"}, "medium"},
                              {"Hundred of Xyzzy, South Australia", {"admin1:AU.05"}, its_area},
                              // named alone
                              {"Hundred of Xyzzy", {"admin1:AU.05"}, its_area},
                              {"Hundred of Belvidere", {"admin1:AU.05"}, its_area},
                              {"Belvidere", {"g:belvidere"}, "high"},
                              {"Hundred of Kingston", {"g:kingston-sa", "g:kingston-tas"}, "medium"},
                              {"Hundred of Ross", {"g:ross-tas"}, "medium"},
                              {"Hundred of Blackheath", {"g:blackheath"}, "high"},
                              // a land after it says where the town lies
                              {"Hundred of Kingston, Tasmania", {"g:kingston-tas"}, "medium"},
                              {"Hundred of Belvidere, Illinois", {"g:belvidere"}, "medium"},
                          });
}

// A saint's name before a town is the town's church only where no added place of the town bears it:
// "St Albans, Christchurch, New Zealand" is the suburb, while "St Andrew, Christchurch, New Zealand"
// stays the city's church, and "St Albans" alone the English city.
TEST(Sites, ADedicationBeforeATownIsASuburbOfItThatBearsTheName) {
    const std::string st_albans_nz = "town:NZ:suburb:-43.51:172.63:St Albans";
    TestGazetteer fixture{{
        {"country:NZ", "country", "New Zealand", "NZ", std::nullopt, {"new zealand"}},
        {"admin1:NZ.E9", "region", "Canterbury", "NZ", "country:NZ", {"canterbury"}, 172.0, -43.5},
        with_people(town_at("g:christchurch", "Christchurch", "NZ", "admin1:NZ.E9", -43.53, 172.63), 364000),
        town_at(st_albans_nz, "St Albans", "NZ", "g:christchurch", -43.51, 172.63),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people(town_at("g:st-albans", "St Albans", "GB", "admin1:GB.ENG", 51.75, -0.34), 84000),
    }};
    expect_cases(fixture, {
                              {"St Albans, Christchurch, New Zealand", {st_albans_nz}, "high"},
                              {"St Andrew, Christchurch, New Zealand", {"g:christchurch"}, "high"},
                              {"St Albans", {"g:st-albans"}, "high"},
                          });
}

// One name that the counted towns bear only among their other names is the added parish of the
// British Isles that bears it as its own ("Inveresk": not Invermay in Tasmania, which the data also
// names so); an added town abroad does not take a town's name in another tongue ("Wasa": Vaasa).
TEST(BritishIsles, AParishBearingTheNameGoesBeforeATownNamedSoOtherwise) {
    const std::string inveresk = "town:GB:parish:55.94:-3.05:Inveresk";
    const std::string wasa_jp = "town:JP:34.00:135.20:Wasa";
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.SCT", "region", "Scotland", "GB", "country:GB", {"scotland"}},
        town_at(inveresk, "Inveresk", "GB", "admin1:GB.SCT", 55.94, -3.05),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        with_people(with_names(town_at("g:invermay", "Invermay", "AU", "country:AU", -41.42, 147.13), {"inveresk"}),
                    3000),
        {"country:FI", "country", "Finland", "FI", std::nullopt, {"finland"}},
        with_people(with_names(town_at("g:vaasa", "Vaasa", "FI", "country:FI", 63.10, 21.62), {"wasa"}), 67000),
        {"country:JP", "country", "Japan", "JP", std::nullopt, {"japan"}},
        town_at(wasa_jp, "Wasa", "JP", "country:JP", 34.00, 135.20),
    }};
    expect_cases(fixture, {
                              {"Inveresk", {inveresk}, "high"},
                              {"Invermay", {"g:invermay"}, "high"},
                              {"Wasa", {"g:vaasa"}, "high"},
                          });
}

// One name that a counted town bears only as a wholly other name of its own is the town of the lists
// abroad that bears it as its own ("Louisbourg": the town of Cape Breton, not Harrisburg, which the data
// also names so); a city known by the name keeps it ("Bytown": Ottawa), and a post office's name, saying
// too little, takes it from no counted town.
TEST(ListedTowns, ATownsOwnNameGoesBeforeAWhollyOtherNameOfATownAbroad) {
    const std::string louisbourg = "town:CA:45.92:-59.97:Louisbourg";
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.07", "region", "Nova Scotia", "CA", "country:CA", {"nova scotia"}, -63.0, 45.0},
        {"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}, -79.0, 44.0},
        town_at(louisbourg, "Louisbourg", "CA", "admin1:CA.07", 45.92, -59.97),
        with_people(with_names(town_at("g:ottawa", "Ottawa", "CA", "admin1:CA.08", 45.41, -75.70), {"bytown"}), 812000),
        with_people(with_names(town_at("g:truro", "Truro", "CA", "admin1:CA.07", 45.37, -63.28), {"cobequid"}), 12000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania"}, -77.0, 41.0},
        with_people(
            with_names(town_at("g:harrisburg", "Harrisburg", "US", "admin1:US.PA", 40.27, -76.88), {"louisbourg"}),
            49000),
        town_at("town:US:40.50:-77.50:Bytown", "Bytown", "US", "admin1:US.PA", 40.50, -77.50),
        town_at("town:US:post:40.60:-77.60:Cobequid", "Cobequid", "US", "admin1:US.PA", 40.60, -77.60),
    }};
    expect_cases(fixture, {
                              {"Louisbourg", {louisbourg}, "high"},
                              {"Bytown", {"g:ottawa"}, "high"},
                              {"Cobequid", {"g:truro"}, "high"},
                          });
}

// One name that a town known little beyond its country bears, and a district of a city of our tables
// abroad as its own, is either, the counted town first, asked ("Sillery": the Marne's village and
// Québec's quarter); a town known abroad keeps the name ("Preston").
TEST(ListedTowns, ADistrictOfACityAbroadStandsBesideASmallTownOfItsName) {
    const std::string sillery_qc = "town:CA:suburb:46.77:-71.25:Sillery";
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}, -71.0, 47.0},
        {"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}, -79.0, 44.0},
        with_people(town_at("g:quebec", "Québec", "CA", "admin1:CA.10", 46.81, -71.21), 530000),
        town_at(sillery_qc, "Sillery", "CA", "g:quebec", 46.77, -71.25),
        with_people(town_at("g:cambridge", "Cambridge", "CA", "admin1:CA.08", 43.36, -80.31), 130000),
        town_at("town:CA:suburb:43.39:-80.35:Preston", "Preston", "CA", "g:cambridge", 43.39, -80.35),
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        {"admin1:FR.44", "region", "Grand Est", "FR", "country:FR", {"grand est"}, 4.0, 49.0},
        with_people(town_at("g:sillery", "Sillery", "FR", "admin1:FR.44", 49.20, 4.13), 1700),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_people(town_at("g:preston", "Preston", "GB", "admin1:GB.ENG", 53.76, -2.70), 140000),
    }};
    expect_cases(fixture, {
                              {"Sillery", {"g:sillery", sillery_qc}, "medium"},
                              {"Sillery, Québec", {sillery_qc}, "high"},
                              {"Preston", {"g:preston"}, "high"},
                          });
}

// A site before a province named like its capital, nothing named after it, stands likely in the capital,
// the province beside it, asked ("Cimetière St-Charles, Québec", not the province alone).
TEST(Sites, ASiteBeforeAProvinceNamedLikeItsCapitalIsLikelyInTheCapital) {
    auto province =
        with_people({"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}, -71.0, 52.0}, 8500000);
    auto city = with_people(town_at("g:quebec", "Québec", "CA", "admin1:CA.10", 46.81, -71.21), 530000);
    province.admin1_code = city.admin1_code = "10";
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        province,
        city,
    }};
    expect_cases(fixture, {
                              {"Cimetière St-Charles, Québec", {"g:quebec", "admin1:CA.10"}, "medium"},
                              {"Église St-Roch, Québec", {"g:quebec", "admin1:CA.10"}, "medium"},
                          });
}

// A short form of several lands is the land that holds the text's town, whatever the lands' sizes;
// where none holds it, every land is asked, the lands of today before one of its time.
TEST(LandsOfSeveralNames, AnAbbreviationIsTheLandThatHoldsTheTown) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        with_people({"admin1:GB.SCT", "region", "Scotland", "GB", "country:GB", {"scotland"}}, 5400000),
        abbreviated(holding({"historic:GB.north-britain",
                             "region",
                             "North Britain",
                             "GB",
                             "country:GB",
                             {"north britain"},
                             -3.19,
                             55.95},
                            {"admin1:GB.SCT"}),
                    {"n b"}),
        with_people(town_at("g:edinburgh", "Edinburgh", "GB", "admin1:GB.SCT", 55.95, -3.19), 500000),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        abbreviated(
            with_people({"admin1:CA.04", "region", "New Brunswick", "CA", "country:CA", {"new brunswick"}}, 780000),
            {"n b"}),
        with_people(town_at("g:fredericton", "Fredericton", "CA", "admin1:CA.04", 45.96, -66.64), 58000),
        {"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}},
        abbreviated(
            with_people({"admin1:NL.06", "region", "North Brabant", "NL", "country:NL", {"north brabant"}}, 2500000),
            {"n b"}),
        with_people(town_at("g:breda", "Breda", "NL", "admin1:NL.06", 51.59, 4.78), 180000),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        abbreviated(with_people({"admin1:AU.05", "region", "South Australia", "AU", "country:AU", {"south australia"}},
                                1700000),
                    {"s a"}),
        with_people(town_at("g:adelaide-au", "Adelaide", "AU", "admin1:AU.05", -34.93, 138.60), 1300000),
        abbreviated(
            with_people({"country:ZA", "country", "South Africa", "ZA", std::nullopt, {"south africa"}}, 60000000),
            {"s a"}),
        with_people(town_at("g:adelaide-za", "Adelaide", "ZA", "country:ZA", -32.71, 26.30), 12000),
        with_people(town_at("g:pretoria", "Pretoria", "ZA", "country:ZA", -25.75, 28.19), 740000),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        with_people(town_at("g:blumberg", "Blumberg", "DE", "country:DE", 47.84, 8.53), 10000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        abbreviated(
            with_people(
                {"admin1:US.DC", "region", "District of Columbia", "US", "country:US", {"district of columbia", "d c"}},
                700000),
            {"d c"}),
        with_people(town_at("g:georgetown-dc", "Georgetown", "US", "admin1:US.DC", 38.91, -77.07), 20000),
        {"country:CO", "country", "Colombia", "CO", std::nullopt, {"colombia"}},
        abbreviated(with_people({"admin1:CO.34", "region", "Bogota D.C.", "CO", "country:CO", {"bogota d c"}}, 7600000),
                    {"d c"}),
        with_people(town_at("g:bogota", "Bogotá", "CO", "admin1:CO.34", 4.61, -74.08), 7400000),
    }};
    expect_cases(fixture,
                 {
                     {"Edinburgh, N.B.", {"g:edinburgh"}, "high"},
                     {"Fredericton, N.B.", {"g:fredericton"}, "high"},
                     {"Breda, N.B.", {"g:breda"}, "high"},
                     {"Shediak, N.B.", {"admin1:NL.06", "admin1:CA.04", "historic:GB.north-britain"}, "medium"},
                     {"Pretoria, S.A.", {"g:pretoria"}, "high"},
                     // both lands hold an Adelaide: the one far the largest
                     {"Adelaide, S.A.", {"g:adelaide-au"}, "high"},
                     // neither holds the town: the state whose records write the form, before the country
                     {"Hergott Springs, S.A.", {"admin1:AU.05", "country:ZA"}, "medium"},
                     // a town known only abroad (Blumberg in Baden): South Africa lacks it, so the state
                     // whose records write the form holds the answer, the town it lacks asked
                     {"Blumberg, S.A.", {"admin1:AU.05"}, its_area},
                     // the data's own District of Columbia, however small beside Bogotá's
                     {"Georgetown, D.C.", {"g:georgetown-dc"}, "high"},
                     {"Bogotá, D.C.", {"g:bogota"}, "high"},
                 });
}

// High only where every part is read as the answer, a place that holds it or words set aside: a
// later part that names towns of the answer's country far from it is not understood, and one of
// towns abroad only names a place the gazetteer lacks between the town and what holds it. A town
// holds the places within a district's reach of it and those of the region or county it is the
// marked seat of.
TEST(TheAccountOfEveryPart, ALaterPartThatNamesTownsMustHoldTheAnswer) {
    auto marked = [](TestPlace town) {
        town.feature_code = "PPLA";
        return town;
    };
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.CA", "region", "California", "US", "country:US", {"california"}},
        with_people(town_at("g:sacramento", "Sacramento", "US", "admin1:US.CA", 38.58, -121.49), 500000),
        with_people(town_at("g:corte", "Corte", "US", "admin1:US.CA", 34.05, -118.24), 300),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        town_at("g:tortola-es", "Tortola", "ES", "country:ES", 40.0, -3.0),
        abbreviated({"country:VG", "country", "British Virgin Islands", "VG", std::nullopt, {"british virgin islands"}},
                    {"b v i"}),
        town_at("g:road-town", "Road Town", "VG", "country:VG", 18.43, -64.62),
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"admin1:PL.86", "region", "Greater Poland", "PL", "country:PL", {"greater poland"}},
        // the German names of their time, by which the qualifiers are passed over within Poland
        marked(with_people(with_names(town_at("g:poznan", "Poznań", "PL", "admin1:PL.86", 52.41, 16.93), {"posen"}),
                           530000)),
        with_people(town_at("g:kalisz", "Kalisz", "PL", "admin1:PL.86", 51.76, 18.09), 100000),
        with_people(with_names(town_at("g:pila", "Piła", "PL", "admin1:PL.86", 53.15, 16.74), {"schneidemühl"}), 73000),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:DE.11", "region", "Brandenburg", "DE", "country:DE", {"brandenburg"}},
        with_people(town_at("g:guben", "Guben", "DE", "admin1:DE.11", 51.95, 14.71), 17000),
        with_people(with_names(town_at("g:frankfurt-oder", "Frankfurt (Oder)", "DE", "admin1:DE.11", 52.35, 14.55),
                               {"frankfurt"}),
                    57000),
        {"country:CH", "country", "Switzerland", "CH", std::nullopt, {"switzerland"}},
        with_people(town_at("g:geneve", "Genève", "CH", "country:CH", 46.20, 6.15), 200000),
        {"country:RE", "country", "Réunion", "RE", std::nullopt, {"réunion"}},
        with_people(town_at("g:saint-pierre-re", "Saint-Pierre", "RE", "country:RE", -21.34, 55.48), 80000),
    }};
    expect_cases(fixture, {
                              // a village far smaller, 500 km away, says nothing of Sacramento, and
                              // is not understood, though California holds both
                              {"Sacramento, Corte", {"g:sacramento"}, "medium"},
                              {"Sacramento, Corte, California", {"g:sacramento"}, "medium"},
                              {"Road Town, Tortola, B.V.I.", {"g:road-town"}, "high"},
                              // Poznań is the seat of the region that holds Kalisz; Piła of none
                              {"Kalisz, Posen, Poland", {"g:kalisz"}, "high"},
                              {"Kalisz, Schneidemühl, Poland", {"g:kalisz"}, "medium"},
                              // Guben lies 45 km from Frankfurt (Oder), within its district
                              {"Guben, Frankfurt, Brandenburg", {"g:guben"}, "high"},
                              // a saint's name after a town is its parish
                              {"Genève, Saint-Pierre", {"g:geneve"}, "high"},
                              // set aside: a blank part, a word of kind alone, and a name the
                              // gazetteer does not know after an area that holds the town
                              {"Kalisz, , Poland", {"g:kalisz"}, "high"},
                              {"Kalisz, Co., Poland", {"g:kalisz"}, "high"},
                              {"Kalisz, Greater Poland, Xqzv", {"g:kalisz"}, "high"},
                          });
}

// A saint's name is a church where it names nothing of its own near the town it stands by, and a
// parish of a place where it names one with more words after a parish word ("Paroisse
// Saint-Pierre-les-Becquets"); a province named by its kind
// is the province; a town known only by another name, with a town of the text's own name beside it,
// is asked; a larger town of another name far from those of the text's own stays beside them.
TEST(TheAccountOfEveryPart, SaintsNamesAndOtherNames) {
    TestGazetteer fixture{{
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        with_people(town_at("g:rouen", "Rouen", "FR", "country:FR", 49.44, 1.10), 110000),
        with_people(with_names(town_at("g:folleville", "Saint-Maclou-de-Folleville", "FR", "country:FR", 49.68, 1.11),
                               {"saint maclou"}),
                    500),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        with_people(town_at("g:nicolet", "Nicolet", "CA", "country:CA", 46.23, -72.62), 8000),
        with_people(town_at("g:portneuf", "Portneuf", "CA", "country:CA", 46.69, -71.89), 3100),
        with_people(town_at("g:saint-augustin", "Saint-Augustin", "CA", "country:CA", 46.74, -71.46), 19000),
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        with_people({"admin2:IT.03.CS",
                     "county",
                     "Provincia di Cosenza",
                     "IT",
                     "country:IT",
                     {"provincia di cosenza", "cosenza"}},
                    700000),
        with_people(town_at("g:cosenza", "Cosenza", "IT", "admin2:IT.03.CS", 39.30, 16.25), 67000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.MA", "region", "Massachusetts", "US", "country:US", {"massachusetts"}},
        {"admin2:US.MA.005", "county", "Bristol County", "US", "admin1:US.MA", {"bristol county", "bristol"}},
        with_people(
            with_names(town_at("g:freetown", "Freetown", "US", "admin2:US.MA.005", 41.77, -71.03), {"tiverton"}), 8500),
        with_people(town_at("g:tiverton-ri", "Tiverton", "US", "country:US", 41.63, -71.21), 7500),
        {"admin2:US.MA.009", "county", "Essex County", "US", "admin1:US.MA", {"essex county", "essex"}},
        with_people(town_at("g:saugus", "Saugus", "US", "admin2:US.MA.009", 42.46, -71.01), 28000),
        with_people(with_names(town_at("g:lynn", "Lynn", "US", "admin2:US.MA.009", 42.47, -70.95), {"saugus"}), 100000),
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:PL.72", "region", "Lower Silesia", "PL", "country:PL", {"lower silesia"}},
        {"admin1:DE.13", "region", "Saxony", "DE", "country:DE", {"saxony"}},
        holding({"historic:DE.silesia", "region", "Silesia", "DE", "country:DE", {"silesia", "schlesien"}},
                {"admin1:PL.72", "admin1:DE.13"}),
        with_people(
            with_names(town_at("g:dzierzoniow", "Dzierżoniów", "PL", "admin1:PL.72", 50.73, 16.65), {"reichenbach"}),
            34000),
        with_people(town_at("g:reichenbach-ol", "Reichenbach", "DE", "admin1:DE.13", 51.14, 14.80), 4400),
        // towns the land holds by other names only: the far largest alone is a great city's name
        with_people(with_names(town_at("g:wroclaw", "Wrocław", "PL", "admin1:PL.72", 51.11, 17.03), {"breslau"}),
                    640000),
        with_people(with_names(town_at("g:breslau-de", "Breslack", "DE", "admin1:DE.13", 51.90, 14.70), {"breslau"}),
                    900),
        with_people(with_names(town_at("g:swidnica", "Świdnica", "PL", "admin1:PL.72", 50.84, 16.49), {"schweidnitz"}),
                    56000),
        with_people(
            with_names(town_at("g:schweidnitz-de", "Schweinitz", "DE", "admin1:DE.13", 51.80, 13.00), {"schweidnitz"}),
            1200),
    }};
    expect_cases(fixture, {
                              // the parish of Rouen: Saint-Maclou-de-Folleville bears the name as another
                              {"Saint-Maclou, Rouen", {"g:rouen"}, "high"},
                              {"St Peter, Nicolet", {"g:nicolet"}, "high"},
                              // a parish of its own 33 km from Portneuf, no church of it
                              {"Saint-Augustin, Portneuf, Canada", {"g:portneuf"}, "medium"},
                              {"Paroisse Saint-Pierre-les-Becquets, Nicolet", {"g:nicolet"}, "medium"},
                              {"Province of Cosenza, Italy", {"admin2:IT.03.CS"}, "high"},
                              {"Cosenza, Italy", {"g:cosenza"}, "high"},
                              // Freetown was part of Tiverton; the Tiverton of Rhode Island lies beside it
                              {"Tiverton, Bristol, Massachusetts", {"g:freetown"}, "medium"},
                              {"Reichenbach, Schlesien", {"g:reichenbach-ol", "g:dzierzoniow"}, "medium"},
                              {"Breslau, Schlesien", {"g:wroclaw"}, "high"},
                              {"Schweidnitz, Schlesien", {"g:swidnica", "g:schweidnitz-de"}, "medium"},
                              {"Saugus, Essex", {"g:saugus"}, "high"},
                          });
}

// The city before the area named after it: a region named like its seat, by the seat's name alone; a
// county that is a city the gazetteer knows by another name; a city apart from the district around it
// that holds a fifth of its people. A district whose town the gazetteer knows far from the place
// leaves it asked; a church of a place the gazetteer lacks before a district lies in its area.
TEST(TheCityBeforeItsArea, SeatsKnownApartFromTheirArea) {
    auto marked = [](TestPlace town, std::string code) {
        town.feature_code = std::move(code);
        return town;
    };
    TestGazetteer fixture{{
        {"country:PT", "country", "Portugal", "PT", std::nullopt, {"portugal"}},
        with_people({"admin1:PT.05", "region", "Bragança", "PT", "country:PT", {"bragança", "braganza"}}, 100000),
        marked(with_people(town_at("g:braganca", "Bragança", "PT", "admin1:PT.05", 41.81, -6.76), 35000), "PPLA"),
        // the region's seat, beside a larger seat of a county of it
        with_people({"admin1:PT.21", "region", "Vila Real", "PT", "country:PT", {"vila real", "villa real"}}, 100000),
        {"admin2:PT.21.1703", "county", "Chaves", "PT", "admin1:PT.21", {"chaves"}},
        marked(with_people(town_at("g:chaves", "Chaves", "PT", "admin2:PT.21.1703", 41.74, -7.47), 17500), "PPLA2"),
        marked(with_people(town_at("g:vila-real", "Vila Real", "PT", "admin1:PT.21", 41.30, -7.74), 17000), "PPLA"),
        {"country:CH", "country", "Switzerland", "CH", std::nullopt, {"switzerland"}},
        {"admin1:CH.VS", "region", "Valais", "CH", "country:CH", {"valais"}},
        with_people({"admin2:CH.VS.2312", "county", "Sion District", "CH", "admin1:CH.VS", {"sion district", "sion"}},
                    38000),
        [] {
            auto sitten = with_people(town_at("g:sitten", "Sitten", "CH", "admin2:CH.VS.2312", 46.23, 7.36), 28000);
            sitten.region_names = {"sion"};
            return sitten;
        }(),
        with_people(town_at("g:saviese", "Savièse", "CH", "admin2:CH.VS.2312", 46.25, 7.35), 7000),
        {"country:AT", "country", "Austria", "AT", std::nullopt, {"austria"}},
        {"admin1:AT.03", "region", "Lower Austria", "AT", "country:AT", {"lower austria", "niederösterreich"}},
        with_people({"admin2:AT.03.313",
                     "county",
                     "Politischer Bezirk Krems",
                     "AT",
                     "admin1:AT.03",
                     {"politischer bezirk krems", "krems"}},
                    57000),
        town_at("g:gfoehl", "Gföhl", "AT", "admin2:AT.03.313", 48.52, 15.49),
        town_at("g:mautern", "Mautern", "AT", "admin2:AT.03.313", 48.39, 15.58),
        town_at("g:rohrendorf", "Rohrendorf", "AT", "admin2:AT.03.313", 48.42, 15.66),
        town_at("g:senftenberg", "Senftenberg", "AT", "admin2:AT.03.313", 48.44, 15.55),
        {"admin2:AT.03.301", "county", "Krems an der Donau", "AT", "admin1:AT.03", {"krems an der donau"}},
        with_people(
            with_names(town_at("g:krems", "Krems an der Donau", "AT", "admin2:AT.03.301", 48.41, 15.60), {"krems"}),
            25000),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin2:DE.01.081",
         "county",
         "Regierungsbezirk Stuttgart",
         "DE",
         "country:DE",
         {"regierungsbezirk stuttgart"}},
        town_at("g:besigheim", "Besigheim", "DE", "admin2:DE.01.081", 48.99, 9.14),
        town_at("g:bietigheim", "Bietigheim", "DE", "country:DE", 48.91, 8.25),
        {"admin2:DE.07.057", "county", "Regierungsbezirk Detmold", "DE", "country:DE", {"regierungsbezirk detmold"}},
        town_at("g:luebbecke", "Lübbecke", "DE", "admin2:DE.07.057", 52.31, 8.62),
    }};
    expect_cases(fixture, {
                              {"Braganza", {"g:braganca"}, "high"},
                              {"Villa Real, Portugal", {"g:vila-real"}, "high"},
                              {"Sion, Valais", {"g:sitten"}, "high"},
                              {"Krems, Niederösterreich", {"g:krems"}, "high"},
                              // Bietigheim of Baden lies 70 km from Besigheim
                              {"Bietigheim, OA Besigheim", {"g:bietigheim"}, "medium"},
                              {"Ev.-luth. Kirche Wehdem, Kr. Lübbecke", {"admin2:DE.07.057"}, its_area},
                          });
}

// An uyezd of the Russian Empire reached farther from its town than a German Kreis: a town 37 km from
// the uyezd's town lay in it, before a namesake far away, and no namesake beyond its reach is the place; a
// Kreis reaches no such town, and the namesake that bears the name as its own is only a guess.
TEST(DistrictsAroundTheirTowns, AnUyezdReachesFartherThanAKreis) {
    TestGazetteer fixture{{
        {"country:BY", "country", "Belarus", "BY", std::nullopt, {"belarus"}},
        {"country:LT", "country", "Lithuania", "LT", std::nullopt, {"lithuania"}},
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        town_at("g:lida", "Lida", "BY", "country:BY", 53.89, 25.30),
        with_names(town_at("g:eisiskes", "Eišiškės", "LT", "country:LT", 54.17, 24.99), {"eishishok"}),
        // a namesake far away
        with_names(town_at("g:eishishok-pl", "Eishishok", "PL", "country:PL", 52.00, 21.00), {"eishishok"}),
        with_names(town_at("g:karlino", "Karlino", "PL", "country:PL", 54.03, 15.87), {"karlin"}),
    }};
    expect_cases(fixture, {
                              {"Eishishok, Lida uyezd", {"g:eisiskes"}, "high"},
                              // a namesake beyond the uyezd's reach is none: the place lies about its town
                              {"Karlin, Lida uyezd", {"g:lida"}, "medium"},
                              {"Eishishok, Lida uezd", {"g:eisiskes"}, "high"},
                              {"Eishishok, Kreis Lida", {"g:eishishok-pl"}, "medium"},
                          });
}

// The metrical books write the governorate first, the uyezd by its Russian adjective and the town's kind
// short before it: the text is read from its end, the uyezd being its town's, whatever name of the town
// the last part writes. An uyezd's town is one the governorate after it holds, never a namesake elsewhere.
TEST(DistrictsAroundTheirTowns, AGovernorateFirstAndAnUyezdByItsAdjective) {
    TestGazetteer fixture{{
        {"country:UA", "country", "Ukraine", "UA", std::nullopt, {"ukraine"}},
        {"admin1:UA.13", "region", "Kyiv Oblast", "UA", "country:UA", {"kyiv oblast", "kievskaya gubernia"}},
        {"admin1:UA.23", "region", "Vinnytsia Oblast", "UA", "country:UA", {"vinnytsia oblast"}},
        with_names(town_at("g:fastiv", "Fastiv", "UA", "admin1:UA.13", 50.08, 29.92), {"fastov"}),
        with_names(town_at("g:vasylkiv", "Vasylkiv", "UA", "admin1:UA.13", 50.18, 30.32), {"vasilkov"}),
        with_names(town_at("g:khmilnyk", "Khmilnyk", "UA", "admin1:UA.23", 49.56, 27.96), {"khmelnik"}),
        with_names(town_at("g:lityn", "Lityn", "UA", "admin1:UA.23", 49.32, 28.08), {"litin"}),
        town_at("g:bershad", "Bershad", "UA", "admin1:UA.23", 48.37, 29.52),
        // a namesake of an uyezd's town in another land, far from the town the text names
        with_names(town_at("g:olhopil", "Olhopil", "UA", "admin1:UA.13", 47.20, 31.30), {"olgopol"}),
    }};
    expect_cases(fixture, {
                              {"Kievskaya gub., m. Fastov", {"g:fastiv"}, "high"},
                              {"Kievskaya gub., Vasilkovskii uezd, m. Fastov", {"g:fastiv"}, "high"},
                              {"Fastov, Vasilkovskii uezd, Kievskaya gub.", {"g:fastiv"}, "high"},
                              {"g. Fastov, Kievskaya gubernia", {"g:fastiv"}, "high"},
                              {"Khmelnik, Litinskii uezd", {"g:khmilnyk"}, "high"},
                              // the uyezd's town is the one the land after it holds
                              {"Bershad, Olgopol uezd, Vinnytsia Oblast", {"g:bershad"}, "high"},
                              // the governorate holds no such town: no reading from the end, the
                              // governorate asked
                              {"Kievskaya gub., m. Khmelnik", {"admin1:UA.13"}, "medium"},
                          });
}

namespace {

struct RespelledCase {
    const char* text;
    std::vector<std::string> ids;
    // What the rationale says was read as what; none where the text is not read as another spelling.
    const char* read_as;
};

// Each text's candidates: read as another spelling, asked and off the map, with the rationale saying what
// was read as what; or, without `read_as`, answered as written (high for one candidate, else medium).
void expect_respelled(const TestGazetteer& fixture, std::initializer_list<RespelledCase> cases) {
    for (const auto& c : cases) {
        if (!c.read_as) {
            expect_candidates(fixture, c.text, c.ids, c.ids.size() == 1 ? "high" : "medium");
            continue;
        }
        expect_candidates(fixture, c.text, c.ids, "medium");
        auto candidates = match_place_candidates(fixture.file(), c.text);
        ASSERT_TRUE(candidates && !candidates->empty()) << c.text;
        EXPECT_EQ(candidates->front().rationale, std::string(respelled_rationale) + c.read_as) << c.text;
    }
}

}  // namespace

// A part no place bears is read as the country, region or county of the nearest spelling that the
// other parts agree with: a letter wrong, left out, added or two swapped, two in a long name, the
// letters with other spaces, or the start of a name at the end of a text cut short. A place whose own
// name lies a letter from another's keeps its answer.
TEST(Spellings, APartNoPlaceBearsIsReadAsTheNearestAreasSpelling) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.MS", "region", "Mississippi", "US", "country:US", {"mississippi", "ms"}},
        {"admin1:US.MO", "region", "Missouri", "US", "country:US", {"missouri", "mo"}},
        {"admin1:US.ME", "region", "Maine", "US", "country:US", {"maine", "me"}},
        {"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania", "pa"}},
        {"admin1:US.ID", "region", "Idaho", "US", "country:US", {"idaho", "id"}},
        {"admin1:US.IA", "region", "Iowa", "US", "country:US", {"iowa", "ia"}},
        {"admin2:US.MO.095", "county", "Jackson County", "US", "admin1:US.MO", {"jackson county", "jackson"}},
        town_at("g:jackson-ms", "Jackson", "US", "admin1:US.MS", 32.30, -90.18),
        town_at("g:erie", "Erie", "US", "admin1:US.PA", 42.13, -80.09),
        town_at("g:portland", "Portland", "US", "admin1:US.ME", 43.66, -70.26),
        town_at("g:iona", "Iona", "US", "admin1:US.ID", 43.53, -111.93),
        // namesakes in another state, so that a text the exact reading settles on one has a part to read
        {"admin1:US.OR", "region", "Oregon", "US", "country:US", {"oregon", "or"}},
        town_at("g:erie-or", "Erie", "US", "admin1:US.OR", 44.0, -121.0),
        town_at("g:portland-or", "Portland", "US", "admin1:US.OR", 45.52, -122.68),
        town_at("g:reims-or", "Reims", "US", "admin1:US.OR", 44.5, -122.5),
        town_at("g:sheffield-or", "Sheffield", "US", "admin1:US.OR", 44.6, -122.9),
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        {"admin2:FR.44.51", "county", "Marne", "FR", "country:FR", {"marne"}},
        town_at("g:reims", "Reims", "FR", "admin2:FR.44.51", 49.25, 4.03),
        {"country:ZA", "country", "South Africa", "ZA", std::nullopt, {"south africa"}},
        {"country:NZ", "country", "New Zealand", "NZ", std::nullopt, {"new zealand"}},
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin2:GB.ENG.DBY", "county", "Derbyshire", "GB", "admin1:GB.ENG", {"derbyshire"}},
        {"admin2:GB.ENG.ESS", "county", "Essex", "GB", "admin1:GB.ENG", {"essex"}},
        {"admin2:GB.ENG.NYK", "county", "North Yorkshire", "GB", "admin1:GB.ENG", {"north yorkshire"}},
        town_at("g:sheffield", "Sheffield", "GB", "admin1:GB.ENG", 53.38, -1.47),
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        {"admin1:SE.19", "region", "Västmanland", "SE", "country:SE", {"västmanland", "westmanlands"}},
        // counties records write with "County" before their names, named like their towns
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin2:IE.M.26",
         "county",
         "County Tipperary",
         "IE",
         "country:IE",
         {"county tipperary", "tipperary", "co tipperary"}},
        {"admin2:IE.M.04", "county", "County Cork", "IE", "country:IE", {"county cork", "cork", "co cork"}},
    }};
    expect_respelled(fixture, {
                                  // a county named alone by its spelling only where records write it with
                                  // "County", from five letters; a region or a county named like its
                                  // villages from seven
                                  {"Tipperery", {"admin2:IE.M.26"}, "'Tipperery' as County Tipperary"},
                                  {"Corke", {"admin2:IE.M.04"}, "'Corke' as County Cork"},
                                  {"Jacksen", {}, nullptr},
                                  {"Iowaa", {}, nullptr},
                                  {"Jackson, Missisippi", {"g:jackson-ms"}, "'Missisippi' as Mississippi"},
                                  {"Jackson, Misisippi", {"g:jackson-ms"}, "'Misisippi' as Mississippi"},
                                  {"Newzealand", {"country:NZ"}, "'Newzealand' as New Zealand"},
                                  // "Sth" is South written short, no other spelling
                                  {"Sth Africa", {"country:ZA"}, nullptr},
                                  {"Darbyshire", {"admin2:GB.ENG.DBY"}, "'Darbyshire' as Derbyshire"},
                                  {"Erie, Pennsylva", {"g:erie"}, "'Pennsylva' as Pennsylvania"},
                                  // equally near names: the one the other parts point to, else none
                                  {"Portland, Mane", {"g:portland"}, "'Mane' as Maine"},
                                  {"Reims, Mane", {"g:reims"}, "'Mane' as Marne"},
                                  {"Mane", {}, nullptr},
                                  // a place of its own name keeps it
                                  {"Iona, Idaho", {"g:iona"}, nullptr},
                                  {"Iona", {"g:iona"}, nullptr},
                                  // the start of a name only at the text's end; a first letter as written
                                  // and the compass point named; another part must name a place
                                  {"Wessex", {}, nullptr},
                                  {"Vermandois, Austrasia", {}, nullptr},
                                  {"West Midlands", {}, nullptr},
                              });
    expect_cases(fixture, {
                              {"Pennsylva, USA", {"country:US"}, its_area},
                              // not North Yorkshire
                              {"Sheffield, South Yorkshire", {"g:sheffield", "g:sheffield-or"}, "medium"},
                          });
}

// A first part that names no place of the area a later part names is read as the town or county of that
// area of the nearest spelling, those of most people first, the area beside them; never a place outside
// it, nor where the spelling names a town far larger elsewhere, nor without an area after it.
TEST(Spellings, ATownTheAreaNamedLacksIsReadAsItsTownOfTheNearestSpelling) {
    TestGazetteer fixture{{
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        abbreviated({"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales", "nsw"}},
                    {"n s w"}),
        {"admin1:AU.07", "region", "Victoria", "AU", "country:AU", {"victoria"}},
        with_people(town_at("g:parramatta", "Parramatta", "AU", "admin1:AU.02", -33.82, 151.0), 30000),
        with_people(town_at("g:bourke", "Bourke", "AU", "admin1:AU.02", -30.09, 145.94), 2000),
        with_people(town_at("g:bourne", "Bourne", "AU", "admin1:AU.02", -31.5, 148.5), 500),
        with_people(town_at("g:newtown", "Newtown", "AU", "admin1:AU.02", -33.9, 151.18), 15000),
        with_people(town_at("g:neutown", "Neutown", "AU", "admin1:AU.07", -37.5, 144.5), 600),
        {"country:CO", "country", "Colombia", "CO", std::nullopt, {"colombia"}},
        with_people(with_names(town_at("g:bogota", "Bogotá", "CO", "country:CO", 4.61, -74.08), {"bogota"}), 7000000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.TX", "region", "Texas", "US", "country:US", {"texas", "tx"}},
        with_people(town_at("g:bogata-tx", "Bogata", "US", "admin1:US.TX", 33.47, -95.21), 1100),
        {"country:IN", "country", "India", "IN", std::nullopt, {"india"}},
        with_people(with_names(town_at("g:pune", "Pune", "IN", "country:IN", 18.52, 73.86), {"poona"}), 3000000),
    }};
    expect_respelled(fixture, {
                                  {"Paramatta, N.S.W.", {"g:parramatta", "admin1:AU.02"}, "'Paramatta' as Parramatta"},
                                  {"Bogata, Colombia", {"g:bogota", "country:CO"}, "'Bogata' as Bogotá"},
                                  {"Poonah, India", {"g:pune", "country:IN"}, "'Poonah' as Pune"},
                                  {"Bourle, N.S.W.", {"g:bourke", "g:bourne", "admin1:AU.02"}, "'Bourle' as Bourke"},
                                  {"Paramatta", {}, nullptr},
                              });
    expect_cases(fixture, {
                              {"Paramatta, Victoria", {"admin1:AU.07"}, its_area},
                              {"Newtown, Victoria", {"admin1:AU.07"}, its_area},
                          });
}

// A German ending is read as records of other lands write it, "-berg" for "-burg" and back and "-burgh"
// for "-burg", within the area a later part names: the town so named before a namesake a letter off.
TEST(Spellings, AGermanTownsEndingAsRecordsOfOtherLandsWriteIt) {
    TestGazetteer fixture{{
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        {"admin1:RU.23", "region", "Kaliningrad Oblast", "RU", "country:RU", {"kaliningrad oblast"}},
        with_people(
            with_names(town_at("g:chernyakhovsk", "Chernyakhovsk", "RU", "admin1:RU.23", 54.63, 21.81), {"insterburg"}),
            45000),
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"admin1:PL.82", "region", "Pomerania", "PL", "country:PL", {"pomerania"}},
        with_people(with_names(town_at("g:malbork", "Malbork", "PL", "admin1:PL.82", 54.04, 19.03), {"marienburg"}),
                    38000),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        {"admin1:DE.06", "region", "Lower Saxony", "DE", "country:DE", {"lower saxony"}},
        with_people(town_at("g:isterberg", "Isterberg", "DE", "admin1:DE.06", 52.36, 7.13), 600),
        holding({"historic:DE.prussia", "region", "Prussia", "DE", "country:DE", {"prussia"}},
                {"admin1:RU.23", "admin1:PL.82", "admin1:DE.06"}),
        holding({"historic:PL.west-prussia", "region", "West Prussia", "PL", "country:PL", {"west prussia"}},
                {"admin1:PL.82"}),
        // a town with its river after a slash, which the gazetteer knows by the whole name
        {"admin1:PL.76", "region", "Lubusz", "PL", "country:PL", {"lubusz"}},
        with_people(with_names(town_at("g:gorzow", "Gorzów Wielkopolski", "PL", "admin1:PL.76", 52.73, 15.24),
                               {"landsberg an der warthe"}),
                    124000),
        holding({"historic:DE.brandenburg", "region", "Brandenburg", "DE", "country:DE", {"brandenburg"}},
                {"admin1:PL.76"}),
    }};
    expect_respelled(
        fixture,
        {
            {"Landsburg/Warthe, Brandenburg",
             {"g:gorzow", "historic:DE.brandenburg"},
             "'Landsburg/Warthe' as Gorzów Wielkopolski"},
            {"Insterberg, Prussia",
             {"g:chernyakhovsk", "g:isterberg", "historic:DE.prussia"},
             "'Insterberg' as Chernyakhovsk"},
            {"Marienburgh, West Prussia", {"g:malbork", "historic:PL.west-prussia"}, "'Marienburgh' as Malbork"},
            {"Marienberg, West Prussia", {"g:malbork", "historic:PL.west-prussia"}, "'Marienberg' as Malbork"},
            {"Marienburg, West Prussia", {"g:malbork"}, nullptr},
        });
    expect_cases(fixture, {{"Insterberg, West Prussia", {"historic:PL.west-prussia"}, its_area}});
}

// A later part that names places yet holds none of the first part's towns, cut short where the text ends, is
// the area that holds such a town and whose name begins with its letters, as indexes cut a province's name
// ("Gioia del Colle, Bar": Bari, not Bar of Montenegro); a part that holds the town, of fewer than three
// letters, or that begins no such area's name stays as read.
TEST(Spellings, ALaterPartCutShortIsTheAreaThatHoldsTheFirstPartsTown) {
    TestGazetteer fixture{{
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        {"admin1:IT.13", "region", "Apulia", "IT", "country:IT", {"apulia"}},
        {"admin2:IT.13.BA", "county", "Bari", "IT", "admin1:IT.13", {"bari"}},
        {"admin2:IT.13.LE", "county", "Lecce", "IT", "admin1:IT.13", {"lecce"}},
        town_at("g:gioia", "Gioia del Colle", "IT", "admin2:IT.13.BA", 40.80, 16.92),
        town_at("g:nardo", "Nardo", "IT", "admin2:IT.13.LE", 40.18, 18.03),
        {"country:ME", "country", "Montenegro", "ME", std::nullopt, {"montenegro"}},
        {"admin1:ME.02", "county", "Bar Municipality", "ME", "country:ME", {"bar municipality", "bar"}},
        town_at("g:sutomore", "Sutomore", "ME", "admin1:ME.02", 42.14, 19.05),
        town_at("g:ba", "Ba", "ME", "admin1:ME.02", 42.10, 19.10),
    }};
    expect_respelled(fixture, {
                                  {"Gioia del Colle, Bar", {"g:gioia"}, "'Bar' as Bari"},
                                  {"Gioia del Colle, Bari", {"g:gioia"}, nullptr},
                                  {"Sutomore, Bar", {"g:sutomore"}, nullptr},
                              });
    expect_cases(fixture, {
                              {"Nardo, Bar", {"admin1:ME.02"}, its_area},
                              // the part holds the answer, a town of Bar
                              {"Gioia del Colle, Sutomore, Bar", {"g:sutomore"}, "medium"},
                              {"Gioia del Colle, Ba", {"g:ba"}, "medium"},
                          });
}

// A county's name cut short before its word is the one county of the state a later part names whose
// words begin so, each with its own, a city's short form standing for the city's name; a county misspelt
// is the one of that state a letter or two from it. Letters that begin or lie near the names of several of
// the state's counties, or a county of another state only, are asked.
TEST(Spellings, ACountyCutShortOrMisspeltIsTheOneOfTheStateTheTextNames) {
    auto county = [](std::string id, std::string name, std::string state) {
        auto own = normalize_place_text(name);
        return TestPlace{id, "county", name, "US", "admin1:US." + state, {own, own.substr(0, own.rfind(" county"))}};
    };
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        abbreviated({"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania"}}, {"pa"}),
        abbreviated({"admin1:US.MD", "region", "Maryland", "US", "country:US", {"maryland"}}, {"md"}),
        county("admin2:US.PA.071", "Lancaster County", "PA"),
        county("admin2:US.PA.073", "Lawrence County", "PA"),
        county("admin2:US.PA.059", "Greene County", "PA"),
        county("admin2:US.PA.107", "Schuylkill County", "PA"),
        county("admin2:US.MD.021", "Frederick County", "MD"),
        county("admin2:US.MD.033", "Prince George's County", "MD"),
        county("admin2:US.MD.003", "Anne Arundel County", "MD"),
        county("admin2:US.MD.005", "Baltimore County", "MD"),
        abbreviated(town_at("g:baltimore", "Baltimore", "US", "admin1:US.MD", 39.29, -76.61), {"balto"}),
        town_at("g:lancaster", "Lancaster", "US", "admin2:US.PA.071", 40.04, -76.3),
    }};
    expect_respelled(
        fixture,
        {
            {"Lanc. Co., Pa.", {"admin2:US.PA.071", "admin1:US.PA"}, "'Lanc. Co.' as Lancaster County"},
            {"Fred. Co., Md.", {"admin2:US.MD.021", "admin1:US.MD"}, "'Fred. Co.' as Frederick County"},
            {"Pr. Geo. Co., Md.", {"admin2:US.MD.033", "admin1:US.MD"}, "'Pr. Geo. Co.' as Prince George's County"},
            {"A. A. Co., Md.", {"admin2:US.MD.003", "admin1:US.MD"}, "'A. A. Co.' as Anne Arundel County"},
            {"Balto. Co., Md.", {"admin2:US.MD.005", "admin1:US.MD"}, "'Balto. Co.' as Baltimore County"},
            {"Schuykill Co., Pa.", {"admin2:US.PA.107", "admin1:US.PA"}, "'Schuykill Co.' as Schuylkill County"},
        });
    expect_cases(fixture, {
                              // "Fred." begins no county of Pennsylvania, "La." two of its counties
                              {"Fred. Co., Pa.", {"admin1:US.PA"}, its_area},
                              {"La. Co., Pa.", {"admin1:US.PA"}, its_area},
                              // no state named: the letters are no county's
                              {"Lanc. Co.", {}, "medium"},
                          });
}

// A spelling is set right only where the text points: within the countries its other parts name (a field
// cut short is no name abroad), a first part only into a place within an area a later part names and not at
// all where none does; a land's name written with the word of its kind stays that land's, by no letter
// below six letters, one below eight.
TEST(Spellings, ASpellingIsSetRightOnlyWhereTheTextPointsAndByItsKind) {
    TestGazetteer fixture{{
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        {"admin1:RU.KGN", "region", "Kurgan Oblast", "RU", "country:RU", {"kurgan oblast", "kurgan"}},
        {"admin1:RU.KRS", "region", "Kursk Oblast", "RU", "country:RU", {"kursk oblast", "kursk"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.IL", "region", "Illinois", "US", "country:US", {"illinois", "il"}},
        {"admin2:US.IL.031", "county", "Cook County", "US", "admin1:US.IL", {"cook county", "cook"}},
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        town_at("g:sabinas", "Sabinas Hidalgo", "MX", "country:MX", 26.5, -100.18),
        {"country:AR", "country", "Argentina", "AR", std::nullopt, {"argentina"}},
        {"admin1:AR.NL", "region", "Nuevo Lepanto", "AR", "country:AR", {"nuevo lepanto"}},
        {"country:LT", "country", "Lithuania", "LT", std::nullopt, {"lithuania"}},
        {"admin2:LT.SIL", "county", "Šilutė District", "LT", "country:LT", {"šilutė district"}, 21.5, 55.35},
        with_names(town_at("g:silute", "Šilutė", "LT", "admin2:LT.SIL", 55.35, 21.48), {"heydekrug"}),
        {"country:TW", "country", "Taiwan", "TW", std::nullopt, {"taiwan"}},
        {"admin2:TW.KIN", "county", "Kinmen County", "TW", "country:TW", {"kinmen county", "kinmen"}},
    }};
    expect_respelled(fixture, {
                                  // the name beside its word set right by one letter, being of seven
                                  {"Kurgann Oblast", {"admin1:RU.KGN"}, "'Kurgann Oblast' as Kurgan Oblast"},
                                  {"Kuban Oblast", {}, nullptr},
                                  {"Cork County", {}, nullptr},
                              });
    expect_cases(fixture, {
                              {"Kars Oblast, Russia", {"country:RU"}, its_area},
                              // no land of Argentina for a Mexican town's field cut short
                              {"Sabinas Hidalgo, Nuevo Le", {"g:sabinas"}, "medium"},
                              // a district names no area a first part could be set right within
                              {"Kinten, Kr. Heydekrug", {"admin2:LT.SIL"}, its_area},
                          });
}

// A land written with the word of its kind is that land, never the town it is named after; a state named
// alone is the state, not a city that bears its name with more words; a code after a name chooses among
// the counties of that name too, where the data knows the county's city by another name.
TEST(LandsByKind, ALandWrittenWithItsWordIsThatLand) {
    TestGazetteer fixture{{
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        with_people({"admin1:SE.09", "region", "Kalmar", "SE", "country:SE", {"kalmar", "kalmar län"}, 16.36, 56.66},
                    240000),
        [] {
            auto town = with_people(town_at("g:kalmar", "Kalmar", "SE", "admin1:SE.09", 56.66, 16.36), 70000);
            town.feature_code = "PPLA";
            return town;
        }(),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        with_people({"admin1:US.OK", "region", "Oklahoma", "US", "country:US", {"oklahoma", "ok"}}, 4000000),
        [] {
            auto city = with_people(town_at("g:okc", "Oklahoma City", "US", "admin1:US.OK", 35.47, -97.52), 680000);
            city.feature_code = "PPLA";
            return city;
        }(),
        {"country:CH", "country", "Switzerland", "CH", std::nullopt, {"switzerland"}},
        coded({"admin1:CH.VS", "region", "Valais", "CH", "country:CH", {"valais", "wallis"}}, {"vs"}),
        {"admin2:CH.VS.SIO", "county", "Sion District", "CH", "admin1:CH.VS", {"sion district", "sion"}, 7.36, 46.23},
        [] {
            auto city = town_at("g:sitten", "Sitten", "CH", "admin2:CH.VS.SIO", 46.23, 7.36);
            city.region_names = {"sion"};
            return city;
        }(),
        {"country:IL", "country", "Israel", "IL", std::nullopt, {"israel"}},
        with_people(with_names(town_at("g:jerusalem", "Jerusalem", "IL", "country:IL", 31.77, 35.21), {"sion"}),
                    900000),
    }};
    expect_cases(fixture, {
                              {"Kalmar län", {"admin1:SE.09"}, "high"},
                              {"Kalmar", {"g:kalmar"}, "high"},
                              {"Oklahoma", {"admin1:US.OK"}, "high"},
                              {", , , OK, USA", {"admin1:US.OK"}, "high"},
                              {"Oklahoma City", {"g:okc"}, "high"},
                              {"Sion VS", {"g:sitten"}, "high"},
                          });
}

// An Austrian district named by its name alone, whose largest town bears that name with where it lies
// after it, is that town, however few of its people the town holds; a county whose largest town bears the
// name with another word stays the county. A grand duchy's style names its land, and "Ville" after a city's name
// the city apart from its canton; the country ends a label where areas of its name stand between.
TEST(LandsByKind, AnAreaNamedAfterItsTownAndAGrandDuchy) {
    auto town = [](std::string id, std::string name, std::string country, std::string parent, int64_t people,
                   std::string code) {
        auto place = with_people(
            town_at(std::move(id), std::move(name), std::move(country), std::move(parent), 48.5, 14.0), people);
        place.feature_code = std::move(code);
        return place;
    };
    TestGazetteer fixture{{
        {"country:AT", "country", "Austria", "AT", std::nullopt, {"austria"}},
        {"admin1:AT.04",
         "region",
         "Upper Austria",
         "AT",
         "country:AT",
         {"upper austria", "oberösterreich"},
         14.0,
         48.2},
        with_people({"admin2:AT.04.413",
                     "county",
                     "Politischer Bezirk Rohrbach",
                     "AT",
                     "admin1:AT.04",
                     {"politischer bezirk rohrbach", "rohrbach"},
                     14.0,
                     48.5},
                    22200),
        {"admin2:AT.04.410", "county", "Politischer Bezirk Linz-Land", "AT", "admin1:AT.04", {"linz land"}, 14.2, 48.2},
        with_people(town_at("g:rohrbach-ll", "Rohrbach", "AT", "admin2:AT.04.410", 48.2, 14.2), 954),
        town("g:rohrbach-oo", "Rohrbach in Oberösterreich", "AT", "admin2:AT.04.413", 2432, "PPL"),
        town("g:aigen", "Aigen im Mühlkreis", "AT", "admin2:AT.04.413", 1778, "PPLA3"),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia"}},
        with_people({"admin2:US.VA.073",
                     "county",
                     "Gloucester County",
                     "US",
                     "admin1:US.VA",
                     {"gloucester county", "gloucester"}},
                    37000),
        town("g:gloucester-ch", "Gloucester Courthouse", "US", "admin2:US.VA.073", 2900, "PPL"),
        with_people({"country:LU", "country", "Luxembourg", "LU", std::nullopt, {"luxembourg"}}, 600000),
        {"admin1:LU.LU", "region", "Luxembourg", "LU", "country:LU", {"luxembourg"}},
        {"admin2:LU.LU.1", "county", "Ville de Luxembourg", "LU", "admin1:LU.LU", {"ville de luxembourg"}},
        town("g:luxembourg", "Luxembourg", "LU", "admin2:LU.LU.1", 76000, "PPLC"),
    }};
    expect_cases(fixture, {
                              {"Rohrbach, Oberösterreich", {"g:rohrbach-oo"}, "high"},
                              {"Rohrbach, Linz-Land", {"g:rohrbach-ll"}, "high"},
                              {"Gloucester, Virginia", {"admin2:US.VA.073"}, "high"},
                              {"Luxembourg-Ville", {"g:luxembourg"}, "high"},
                              {"Luxembourg-Ville, Grand-Duché de Luxembourg", {"g:luxembourg"}, "high"},
                              {"Grand-Duché de Luxembourg", {"country:LU"}, "high"},
                          });
    auto city = match_place_candidates(fixture.file(), "Luxembourg-Ville");
    ASSERT_TRUE(city);
    ASSERT_FALSE(city->empty());
    EXPECT_EQ(city->front().address.label, "Luxembourg, Ville de Luxembourg, Luxembourg");
}

// A site named before an area and by no place of it, or by its words alone before a whole region or
// country, leaves the text's own place unread there, and a text of one name that only a small town bears among its
// other names is not read by it: asked.
TEST(AccountOfParts, APlaceLeftUnreadIsAsked) {
    TestGazetteer fixture{{
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales", "nsw"}},
        {"admin2:AU.02.SYD", "county", "Cumberland County", "AU", "admin1:AU.02", {"cumberland county"}},
        {"country:BB", "country", "Barbados", "BB", std::nullopt, {"barbados"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.TN", "region", "Tennessee", "US", "country:US", {"tennessee"}},
        with_people(with_names(town_at("g:baxter", "Baxter", "US", "admin1:US.TN", 36.15, -85.64), {"lowlands"}), 1384),
        with_people(with_names(town_at("g:kyiv", "Kyiv", "UA", "country:UA", 50.45, 30.52), {"kieff"}), 2900000),
        {"country:UA", "country", "Ukraine", "UA", std::nullopt, {"ukraine"}},
    }};
    expect_cases(fixture, {
                              {"Rookwood Cemetery, New South Wales", {"admin1:AU.02"}, its_area},
                              {"St John's Parish Church, Barbados", {"country:BB"}, its_area},
                              {"Rookwood Cemetery, Cumberland County", {"admin2:AU.02.SYD"}, its_area},
                              {"Lowlands", {"g:baxter"}, "medium"},
                              {"Baxter", {"g:baxter"}, "high"},
                              {"Kieff", {"g:kyiv"}, "high"},
                          });
}

// Two towns of the text's name in the area it names are both offered, asked, the one that bears the name
// as its own first, where the answer bears it only as another name; an added place by the answer is part of
// it. A text of one name that finds a town only by another of its names, whose own name is a country's, has
// the country first.
TEST(AccountOfParts, NamesakesInTheAreaNamedAndACountryBeforeATownOfItsName) {
    auto added = [](std::string name, std::string country, std::string parent, double latitude, double longitude) {
        auto id = std::string(added_town_prefix) + country + ":" + std::to_string(latitude) + ":" +
                  std::to_string(longitude) + ":" + name;
        return town_at(std::move(id), std::move(name), std::move(country), std::move(parent), latitude, longitude);
    };
    auto zborov = added("Zborov", "SK", "admin2:SK.05.701", 49.37, 21.31);
    auto st_martin = added("St Martin in the Fields", "GB", "admin1:GB.ENG", 51.51, -0.13);
    TestGazetteer fixture{{
        {"country:SK", "country", "Slovakia", "SK", std::nullopt, {"slovakia"}},
        {"admin2:SK.05.701", "county", "Okres Bardejov", "SK", "country:SK", {"okres bardejov", "bardejov"}},
        {"admin2:SK.08.502", "county", "Okres Čadca", "SK", "country:SK", {"okres čadca", "čadca"}},
        with_names(town_at("g:zborov-nb", "Zborov nad Bystricou", "SK", "admin2:SK.08.502", 49.38, 18.90), {"zborov"}),
        zborov,
        {"country:GI", "country", "Gibraltar", "GI", std::nullopt, {"gibraltar"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.MI", "region", "Michigan", "US", "country:US", {"michigan", "mi"}},
        with_names(town_at("g:gibraltar-mi", "Gibraltar", "US", "admin1:US.MI", 42.09, -83.19), {"gibralter"}),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        with_names(town_at("g:westminster", "Westminster", "GB", "admin1:GB.ENG", 51.50, -0.14),
                   {"st martin in the fields"}),
        st_martin,
    }};
    expect_cases(fixture, {
                              {"Zborov, Slovakia", {zborov.id, "g:zborov-nb"}, "medium"},
                              {"Zborov nad Bystricou, Slovakia", {"g:zborov-nb"}, "high"},
                              {"Gibralter", {"country:GI", "g:gibraltar-mi"}, "medium"},
                              {"Gibralter, Michigan", {"g:gibraltar-mi"}, "high"},
                              {"St Martin in the Fields, England", {"g:westminster"}, "high"},
                          });
}

// Two letters from the spelling, a town of many people is read within the area a later part names, found
// through its county, by the gazetteer's own spelling index as by one made for a gazetteer without it;
// never a town of that spelling outside the area, nor one of few people.
TEST(Spellings, ATownTwoLettersOffIsReadWithinTheAreaOnly) {
    for (bool own_index : {false, true}) {
        SCOPED_TRACE(own_index ? "the file's own index" : "an index made for the connection");
        TestGazetteer fixture{{
            {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
            {"admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky", "ky"}},
            {"admin1:US.OH", "region", "Ohio", "US", "country:US", {"ohio", "oh"}},
            {"admin1:US.NY", "region", "New York", "US", "country:US", {"new york", "ny"}},
            {"admin2:US.KY.059", "county", "Daviess County", "US", "admin1:US.KY", {"daviess county", "daviess"}},
            with_people(town_at("g:owensboro", "Owensboro", "US", "admin2:US.KY.059", 37.77, -87.11), 57000),
            with_people(town_at("g:redfield", "Redfield", "US", "admin1:US.NY", 43.54, -75.81), 500),
        }};
        if (own_index) {
            ASSERT_TRUE(write_gazetteer_spelling_index(fixture.file()));
        }
        expect_respelled(fixture,
                         {
                             {"Owensbow, KY", {"g:owensboro", "admin1:US.KY"}, "'Owensbow' as Owensboro"},
                             {"Owensboor, Kentucky", {"g:owensboro", "admin1:US.KY"}, "'Owensboor' as Owensboro"},
                         });
        expect_cases(fixture, {
                                  {"Owensbow, Ohio", {"admin1:US.OH"}, its_area},
                                  {"Penfield, NY", {"admin1:US.NY"}, its_area},
                              });
    }
}

// A text written largest first ("USA, Georgia, Wilkes Co., Washington") is read from its end: its first
// part names an area and each later part a place that lies in the one before; a town lies in the county
// that holds a suburb of it, and holds no county. A text in the usual order is never read backwards
// ("Orange, Orange County").
TEST(LargestFirst, ATextWrittenFromItsLargestPlaceIsReadFromItsEnd) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.GA", "region", "Georgia", "US", "country:US", {"georgia", "ga"}},
        {"admin1:US.WA", "region", "Washington", "US", "country:US", {"washington", "wa"}},
        {"admin1:US.CA", "region", "California", "US", "country:US", {"california", "ca"}},
        {"admin2:US.GA.317", "county", "Wilkes County", "US", "admin1:US.GA", {"wilkes county", "wilkes"}},
        {"admin2:US.CA.059", "county", "Orange County", "US", "admin1:US.CA", {"orange county", "orange"}},
        town_at("g:washington-ga", "Washington", "US", "admin2:US.GA.317", 33.74, -82.74),
        town_at("g:washington-pa", "Washington", "US", "country:US", 40.17, -80.25),
        town_at("g:orange", "Orange", "US", "admin2:US.CA.059", 33.79, -117.85),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin2:IE.M.04",
         "county",
         "County Cork",
         "IE",
         "country:IE",
         {"county cork", "co cork", "cork"},
         -8.9,
         51.95},
        town_at("g:cork", "Cork", "IE", "admin2:IE.M.04", 51.9, -8.47),
        town_at("g:youghal", "Youghal", "IE", "admin2:IE.M.04", 51.95, -7.85),
        town_at("g:bandon", "Bandon", "IE", "admin2:IE.M.04", 51.75, -8.74),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        holding({"admin2:GB.ENG.D4", "county", "Devon", "GB", "admin1:GB.ENG", {"devon"}}, {"g:st-thomas"}),
        town_at("g:exeter", "Exeter", "GB", "admin2:GB.ENG.D4", 50.72, -3.53),
        town_at("g:st-thomas", "St Thomas", "GB", "g:exeter", 50.72, -3.54),
        town_at("g:exeter-on", "Exeter", "CA", "country:CA", 43.34, -81.48),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
    }};
    expect_cases(fixture, {
                              {"USA, Georgia, Wilkes Co., Washington", {"g:washington-ga"}, "high"},
                              {"England, Devon, Exeter", {"g:exeter"}, "high"},
                              {"Co. Cork, Youghal", {"g:youghal"}, "high"},
                              {"Ireland, Cork, Bandon", {"g:bandon"}, "high"},
                              {"Washington, Wilkes Co., Georgia, USA", {"g:washington-ga"}, "high"},
                              {"Orange, Orange County", {"g:orange"}, "high"},
                          });
}

// Forms of old records and deeds: "Ken." for Kentucky beside the Chapman code of Kent, read by the town;
// "Kent." for Kentucky only with its dot and after a town Kentucky holds; "County of X" and "Co. of X" as
// the county; a text without commas read in parts at a county that holds the town before it.
TEST(FormsOfRecords, OldAbbreviationsDeedWordsAndCountiesWithoutCommas) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        coded(
            abbreviated({"admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky", "ky"}}, {"ky", "ken"}),
            {"kent"}),
        {"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia", "va"}},
        {"admin1:US.NC", "region", "North Carolina", "US", "country:US", {"north carolina", "nc"}},
        {"admin1:US.NE", "region", "Nebraska", "US", "country:US", {"nebraska", "ne"}},
        {"admin2:US.VA.075", "county", "Goochland County", "US", "admin1:US.VA", {"goochland county", "goochland"}},
        town_at("g:goochland", "Goochland", "US", "admin2:US.VA.075", 37.68, -77.88),
        {"admin2:US.VA.117",
         "county",
         "Mecklenburg County",
         "US",
         "admin1:US.VA",
         {"mecklenburg county", "mecklenburg"}},
        {"admin2:US.NC.119",
         "county",
         "Mecklenburg County",
         "US",
         "admin1:US.NC",
         {"mecklenburg county", "mecklenburg"}},
        {"admin2:US.NE.079", "county", "Hall County", "US", "admin1:US.NE", {"hall county", "hall"}},
        town_at("g:frankfort-ky", "Frankfort", "US", "admin1:US.KY", 38.2, -84.87),
        town_at("g:danville-ky", "Danville", "US", "admin1:US.KY", 37.65, -84.77),
        town_at("g:dover-ky", "Dover", "US", "admin1:US.KY", 38.75, -83.88),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        abbreviated({"admin2:GB.ENG.KEN", "county", "Kent", "GB", "admin1:GB.ENG", {"kent"}}, {"ken"}),
        {"admin2:GB.ENG.CHS", "county", "Cheshire", "GB", "admin1:GB.ENG", {"cheshire"}},
        town_at("g:canterbury", "Canterbury", "GB", "admin2:GB.ENG.KEN", 51.28, 1.08),
        town_at("g:maidstone", "Maidstone", "GB", "admin2:GB.ENG.KEN", 51.27, 0.52),
        town_at("g:dover-gb", "Dover", "GB", "admin2:GB.ENG.KEN", 51.13, 1.31),
        town_at("g:stockport", "Stockport", "GB", "admin2:GB.ENG.CHS", 53.41, -2.15),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        town_at("g:grange", "Grange", "IE", "country:IE", 54.4, -8.52),
    }};
    expect_cases(fixture, {
                              {"Frankfort, Ken.", {"g:frankfort-ky"}, "high"},
                              {"Canterbury, Ken.", {"g:canterbury"}, "high"},
                              {"Danville, Kent.", {"g:danville-ky"}, "high"},
                              {"Maidstone, Kent.", {"g:maidstone"}, "high"},
                              {"Dover, Kent", {"g:dover-gb"}, "high"},
                              {"County of Goochland", {"admin2:US.VA.075"}, "high"},
                              {"Co. of Mecklenburg, Virginia", {"admin2:US.VA.117"}, "high"},
                              {"Stockport Cheshire England", {"g:stockport"}, "high"},
                              // no Grange in a Hall County
                              {"Grange Hall", {}, "medium"},
                          });
}

// A county of the land records found by its whole name in a deed's words ("County of Kent", Tasmania's)
// that holds the town does not settle it where the county of its bare name holds a town of the name too:
// English records write "County of Kent" far more often, so both are asked, England's first. A later part
// naming the colony, or a bare county without such a town, leaves the land records' county alone.
TEST(FormsOfRecords, ACountyOfTheLandRecordsBesideTheCountyOfItsBareName) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin2:GB.ENG.KEN", "county", "Kent", "GB", "admin1:GB.ENG", {"kent"}},
        {"admin2:GB.ENG.SOM", "county", "Somerset", "GB", "admin1:GB.ENG", {"somerset"}},
        with_people(town_at("g:dover-gb", "Dover", "GB", "admin2:GB.ENG.KEN", 51.13, 1.31), 31000),
        with_people(town_at("g:maidstone", "Maidstone", "GB", "admin2:GB.ENG.KEN", 51.27, 0.52), 113000),
        with_people(town_at("g:bath", "Bath", "GB", "admin2:GB.ENG.SOM", 51.38, -2.36), 94000),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.06", "region", "Tasmania", "AU", "country:AU", {"tasmania"}},
        {"admin2:AU.06.HUO", "county", "Huon Valley", "AU", "admin1:AU.06", {"huon valley"}},
        {"admin2:AU.06.NMI", "county", "Northern Midlands", "AU", "admin1:AU.06", {"northern midlands"}},
        holding({"historic:AU.06.county-of-kent", "county", "County of Kent", "AU", "admin1:AU.06", {"county of kent"}},
                {"admin2:AU.06.HUO"}),
        holding({"historic:AU.06.county-of-somerset",
                 "county",
                 "County of Somerset",
                 "AU",
                 "admin1:AU.06",
                 {"county of somerset"}},
                {"admin2:AU.06.NMI"}),
        with_people(town_at("g:dover-tas", "Dover", "AU", "admin2:AU.06.HUO", -43.31, 147.01), 700),
        with_people(town_at("g:ross-tas", "Ross", "AU", "admin2:AU.06.NMI", -42.03, 147.49), 400),
    }};
    expect_cases(fixture, {
                              {"Dover, County of Kent", {"g:dover-gb", "g:dover-tas"}, "medium"},
                              {"Dover, County of Kent, Tasmania", {"g:dover-tas"}, "high"},
                              {"Dover, County of Kent, England", {"g:dover-gb"}, "high"},
                              {"Dover, Kent", {"g:dover-gb"}, "high"},
                              // England's Somerset holds no Ross; Tasmania's County of Kent no Maidstone
                              {"Ross, County of Somerset", {"g:ross-tas"}, "high"},
                              {"Maidstone, County of Kent", {"g:maidstone"}, "high"},
                              {"Bath, County of Somerset", {"g:bath"}, "high"},
                          });
}

// A county of the land records named bare after a town, as grants and registers of the colony write it
// ("Windsor, Cumberland, N.S.W."), is that county where a later part names its country: the town it holds
// answers, not a council of today of the name that lies elsewhere. Without such a part the bare name stays
// England's county.
TEST(FormsOfRecords, ACountyOfTheLandRecordsNamedBareBesideItsColony) {
    TestGazetteer fixture{{
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin2:GB.ENG.CMA", "county", "Cumbria", "GB", "admin1:GB.ENG", {"cumbria"}},
        holding({"historic:GB.ENG.cumberland", "county", "Cumberland", "GB", "admin1:GB.ENG", {"cumberland"}},
                {"admin2:GB.ENG.CMA"}),
        with_people(town_at("g:penrith-gb", "Penrith", "GB", "admin2:GB.ENG.CMA", 54.66, -2.75), 16000),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        {"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales", "nsw"}},
        {"admin2:AU.02.CUM", "county", "Cumberland", "AU", "admin1:AU.02", {"cumberland"}},
        {"admin2:AU.02.HAW", "county", "Hawkesbury", "AU", "admin1:AU.02", {"hawkesbury"}},
        {"admin2:AU.02.PEN", "county", "Penrith", "AU", "admin1:AU.02", {"penrith"}},
        with_qualifier_names(holding({"historic:AU.02.county-of-cumberland",
                                      "county",
                                      "County of Cumberland",
                                      "AU",
                                      "admin1:AU.02",
                                      {"county of cumberland"}},
                                     {"admin2:AU.02.CUM", "admin2:AU.02.HAW", "admin2:AU.02.PEN"}),
                             {"cumberland"}),
        with_people(town_at("g:auburn", "Auburn", "AU", "admin2:AU.02.CUM", -33.85, 151.03), 37000),
        with_people(town_at("g:windsor", "Windsor", "AU", "admin2:AU.02.HAW", -33.61, 150.82), 1900),
        with_people(town_at("g:penrith-au", "Penrith", "AU", "admin2:AU.02.PEN", -33.75, 150.69), 200000),
    }};
    expect_cases(fixture, {
                              {"Windsor, Cumberland, New South Wales", {"g:windsor"}, "high"},
                              {"Penrith, Cumberland, NSW", {"g:penrith-au"}, "high"},
                              {"Penrith, Cumberland, England", {"g:penrith-gb"}, "high"},
                              {"Windsor, County of Cumberland", {"g:windsor"}, "high"},
                              // without its colony, not the far larger Penrith of the colony's county
                              {"Penrith, Cumberland", {"g:penrith-gb"}, "high"},
                          });
}

// The towns of the United States' post offices answer where no counted town does, after the other added
// towns of their name, never for a word alone; where one lies in the state a text names, that state's
// lands of their time and another reading of its code do not count; and a county named bare stays the
// county.
TEST(PostOfficeTowns, AnswerWhereTheStateTheTextNamesHoldsThem) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        holding({"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia", "va"}}, {}, {"admin1:US.KY"}),
        {"admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky", "ky"}},
        {"admin1:US.MN", "region", "Minnesota", "US", "country:US", {"minnesota", "mn"}},
        {"admin1:US.MA", "region", "Massachusetts", "US", "country:US", {"massachusetts", "ma"}},
        {"admin1:US.MI", "region", "Michigan", "US", "country:US", {"michigan", "mi"}},
        {"admin2:US.VA.073", "county", "Gloucester County", "US", "admin1:US.VA", {"gloucester county", "gloucester"}},
        with_people(town_at("g:elk-creek-ky", "Elk Creek", "US", "admin1:US.KY", 38.10, -85.37), 900),
        town_at("town:US:post:36.73:-81.19:Elk Creek", "Elk Creek", "US", "admin1:US.VA", 36.73, -81.19),
        town_at("town:US:post:37.41:-76.52:Gloucester", "Gloucester", "US", "admin2:US.VA.073", 37.41, -76.52),
        with_people(town_at("g:revere-ma", "Revere", "US", "admin1:US.MA", 42.41, -71.01), 53000),
        town_at("town:US:post:44.24:-95.36:Revere", "Revere", "US", "admin1:US.MN", 44.24, -95.36),
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        [] {
            TestPlace mantua{"admin2:IT.09.MN", "county", "Provincia di Mantova", "IT", "country:IT", {"mantova"}};
            mantua.division_codes = {"mn"};
            return mantua;
        }(),
        with_people(town_at("g:revere-it", "Revere", "IT", "admin2:IT.09.MN", 45.05, 11.13), 2500),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}},
        town_at("town:CA:suburb:45.43:-73.67:Lachine", "Lachine", "CA", "admin1:CA.10", 45.43, -73.67),
        town_at("town:US:post:45.04:-83.75:Lachine", "Lachine", "US", "admin1:US.MI", 45.04, -83.75),
        town_at("town:US:post:37.0:-80.0:Farmer", "Farmer", "US", "admin1:US.VA", 37.0, -80.0),
        town_at("town:US:post:36.9:-81.5:Bell Point", "Bell Point", "US", "admin1:US.VA", 36.9, -81.5),
        town_at("town:US:post:37.5:-84.5:Bell Point", "Bell Point", "US", "admin1:US.KY", 37.5, -84.5),
        town_at("town:US:post:36.95:-81.45:Sugar Grove", "Sugar Grove", "US", "admin1:US.VA", 36.95, -81.45),
    }};
    expect_cases(fixture, {
                              {"Elk Creek, VA, USA", {"town:US:post:36.73:-81.19:Elk Creek"}, "high"},
                              {"Elk Creek, Kentucky", {"g:elk-creek-ky"}, "high"},
                              {"Revere, MN, USA", {"town:US:post:44.24:-95.36:Revere"}, "high"},
                              {"Revere, Massachusetts", {"g:revere-ma"}, "high"},
                              {"Gloucester, Virginia, USA", {"admin2:US.VA.073"}, "high"},
                              {"Lachine", {"town:CA:suburb:45.43:-73.67:Lachine"}, "high"},
                              {"Lachine, Michigan", {"town:US:post:45.04:-83.75:Lachine"}, "high"},
                              // a word alone that only a post office bears is no place
                              {"Farmer", {}, "medium"},
                              {"Farmer, Virginia", {"town:US:post:37.0:-80.0:Farmer"}, "high"},
                              // the state's own, not also the one of its lands of their time
                              {"Bell Point, Virginia", {"town:US:post:36.9:-81.5:Bell Point"}, "high"},
                              {"Bell Point, Kentucky", {"town:US:post:37.5:-84.5:Bell Point"}, "high"},
                              // by a post office's town a later part names, not one far from it
                              {"Bell Point, Sugar Grove", {"town:US:post:36.9:-81.5:Bell Point"}, "high"},
                              {"Farmer, Sugar Grove", {}, "medium"},
                          });
}

// A state named by our table's abbreviation holds the towns of the post offices as its name would: "Hamilton,
// Tas." is the locality of Tasmania, not the counted Hamilton of Victoria.
TEST(PostOfficeTowns, AnswerWhereTheStateTheTextAbbreviatesHoldsThem) {
    TestGazetteer fixture{{
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        abbreviated({"admin1:AU.06", "region", "Tasmania", "AU", "country:AU", {"tasmania"}}, {"tas"}),
        abbreviated({"admin1:AU.07", "region", "Victoria", "AU", "country:AU", {"victoria"}}, {"vic"}),
        with_people(town_at("g:hamilton-vic", "Hamilton", "AU", "admin1:AU.07", -37.74, 142.02), 9900),
        town_at("town:AU:post:-42.5560:146.8340:Hamilton", "Hamilton", "AU", "admin1:AU.06", -42.556, 146.834),
        town_at("town:AU:post:-37.7700:142.1000:Tarrington", "Tarrington", "AU", "admin1:AU.07", -37.77, 142.10),
    }};
    expect_cases(fixture, {
                              {"Hamilton, Tas.", {"town:AU:post:-42.5560:146.8340:Hamilton"}, "high"},
                              {"Hamilton, Tasmania", {"town:AU:post:-42.5560:146.8340:Hamilton"}, "high"},
                              {"Hamilton, Vic.", {"g:hamilton-vic"}, "high"},
                              {"Hamilton", {"g:hamilton-vic"}, "high"},
                              {"Tarrington, Vic.", {"town:AU:post:-37.7700:142.1000:Tarrington"}, "high"},
                          });
}

// Hispanic America: a church named by its dedication before "de" and its town, in a text of several
// parts, is that town where the later parts hold it, else the area of a place the gazetteer lacks; a
// mission named by its saint alone is asked, many towns bearing the saint's name; the same town the
// data lists twice, a kilometre apart, is one town.
TEST(HispanicRecords, DedicationsMissionsAndATownListedTwice) {
    TestGazetteer fixture{{
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        {"admin1:MX.06", "region", "Chihuahua", "MX", "country:MX", {"chihuahua"}},
        {"admin1:MX.07", "region", "Coahuila", "MX", "country:MX", {"coahuila"}},
        {"admin1:MX.19", "region", "Nuevo León", "MX", "country:MX", {"nuevo león", "nuevo leon"}},
        with_people(town_at("g:chihuahua", "Chihuahua", "MX", "admin1:MX.06", 28.63, -106.09), 800000),
        with_people(town_at("g:monterrey", "Monterrey", "MX", "admin1:MX.19", 25.67, -100.31), 1100000),
        town_at("g:villa-union", "Villa Unión", "MX", "admin1:MX.07", 28.222, -100.726),
        town_at("g:villa-union-again", "Villa Unión", "MX", "admin1:MX.07", 28.217, -100.717),
        town_at("g:villa-union-nl", "Villa Unión", "MX", "admin1:MX.19", 25.9, -100.2),
        {"country:CR", "country", "Costa Rica", "CR", std::nullopt, {"costa rica"}},
        with_people(town_at("g:san-jose", "San José", "CR", "country:CR", 9.93, -84.08), 335000),
    }};
    expect_cases(fixture, {
                              {"San Felipe de Jesús de Chihuahua, Chihuahua", {"g:chihuahua"}, "high"},
                              {"Parroquia de San Felipe de Jesús de Chihuahua, Mexico", {"g:chihuahua"}, "high"},
                              // the town after "de" named elsewhere: the church stands somewhere in Coahuila
                              {"Nuestra Señora de Guadalupe de Monterrey, Coahuila", {"admin1:MX.07"}, its_area},
                              {"Nuestra Señora de Guadalupe de Monterrey, Nuevo León", {"g:monterrey"}, "high"},
                              {"Misión San José", {"g:san-jose"}, "medium"},
                              {"San José", {"g:san-jose"}, "high"},
                              {"Villa Unión, Coahuila", {"g:villa-union"}, "high"},
                              // Our Lady's church before its town stands in the town
                              {"Nuestra Señora de los Dolores, Villa Unión, Coahuila", {"g:villa-union"}, "high"},
                              {"Villa Unión, Nuevo León", {"g:villa-union-nl"}, "high"},
                          });
}

// French Canada: a parish whose dedication hyphens join to its town, written alone, is the parish where
// the gazetteer knows it whole, else the town its name ends with, asked; written with spaces, a saint's
// name stays a name of its own.
TEST(FrenchCanadianRecords, ParishesJoinedToTheirTownsByHyphens) {
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec", "qc"}},
        with_people(town_at("g:levis", "Lévis", "CA", "admin1:CA.10", 46.80, -71.18), 140000),
        with_people(town_at("g:rimouski", "Rimouski", "CA", "admin1:CA.10", 48.45, -68.52), 48000),
        with_people(town_at("g:trois-pistoles", "Trois-Pistoles", "CA", "admin1:CA.10", 48.12, -69.18), 3400),
        with_people(town_at("g:tilly", "Saint-Antoine-de-Tilly", "CA", "admin1:CA.10", 46.66, -71.58), 1600),
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        with_people(town_at("g:lourdes", "Lourdes", "FR", "country:FR", 43.09, -0.05), 13000),
    }};
    expect_cases(fixture, {
                              {"Notre-Dame-de-Lévis", {"g:levis"}, "medium"},
                              {"St-Germain-de-Rimouski", {"g:rimouski"}, "medium"},
                              // before later parts the parish is asked within them, as before
                              {"St-Germain-de-Rimouski, Quebec", {"admin1:CA.10"}, its_area},
                              {"Notre-Dame-des-Neiges-de-Trois-Pistoles", {"g:trois-pistoles"}, "medium"},
                              {"Saint-Antoine-de-Tilly", {"g:tilly"}, "high"},
                              {"Rimouski", {"g:rimouski"}, "high"},
                              // Our Lady's title is no town of the parish
                              {"Notre-Dame-de-Lourdes", {}, "medium"},
                              {"St Germain de Rimouski", {}, "medium"},
                          });
}

// A town of Mexico found by its name of their time stands beside the namesakes abroad that bear it as
// their own, the larger first ("Antequera": Oaxaca, then Antequera of Andalusia), as the British Isles'
// names of their time do; a part after it says which is meant. A town elsewhere found by such a name
// still goes after the towns of its own name ("York": York, then Toronto).
TEST(HispanicRecords, NamesOfTheirTimeOfMexicoStandBesideTheNamesakesAbroad) {
    auto with_period = [](TestPlace place, std::string name) {
        place.names.push_back(name);
        place.period_names.push_back(std::move(name));
        return place;
    };
    TestGazetteer fixture{{
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        {"admin1:MX.20", "region", "Oaxaca", "MX", "country:MX", {"oaxaca"}},
        with_people(with_period(town_at("g:oaxaca", "Oaxaca", "MX", "admin1:MX.20", 17.06, -96.72), "antequera"),
                    255000),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain", "españa", "espana"}},
        with_people(town_at("g:antequera-es", "Antequera", "ES", "country:ES", 37.02, -4.56), 45000),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        with_people(with_period(town_at("g:toronto", "Toronto", "CA", "country:CA", 43.70, -79.42), "york"), 2600000),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        with_people(town_at("g:york", "York", "GB", "country:GB", 53.96, -1.08), 150000),
    }};
    expect_cases(fixture, {
                              {"Antequera", {"g:oaxaca", "g:antequera-es"}, "medium"},
                              {"Antequera, Oaxaca", {"g:oaxaca"}, "high"},
                              {"Antequera, Spain", {"g:antequera-es"}, "high"},
                              {"York", {"g:york", "g:toronto"}, "medium"},
                          });
}

// A town of Spain found by its Castilian name stands beside the namesakes abroad that took the name
// after it, the larger first ("Lérida": Lleida before Lérida of Colombia); a church named by a Spanish
// saint and "de" its town is the town of the Spanish and Portuguese world ("Santa María de Melide":
// Melide of Galicia, not of Ticino), where the town's name alone is either. A town found alone only by
// another of its names, whose own name is a region's abroad, goes after that region, asked ("Madiera":
// the data spells Madeira of Ohio so; Madeira of Portugal first); a later part settles it.
TEST(IberianRecords, CastilianNamesAndTheTownOfASpanishDedication) {
    auto with_period = [](TestPlace place, std::string name) {
        place.names.push_back(name);
        place.period_names.push_back(std::move(name));
        return place;
    };
    TestGazetteer fixture{{
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain", "españa", "espana"}},
        with_people(with_period(town_at("g:lleida", "Lleida", "ES", "country:ES", 41.62, 0.62), "lérida"), 137000),
        with_people(town_at("g:melide-es", "Melide", "ES", "country:ES", 42.91, -8.01), 7400),
        {"country:CO", "country", "Colombia", "CO", std::nullopt, {"colombia"}},
        with_people(town_at("g:lerida-co", "Lérida", "CO", "country:CO", 4.86, -74.91), 17000),
        {"country:CH", "country", "Switzerland", "CH", std::nullopt, {"switzerland"}},
        with_people(town_at("g:melide-ch", "Melide", "CH", "country:CH", 45.95, 8.95), 1800),
        {"country:PT", "country", "Portugal", "PT", std::nullopt, {"portugal"}},
        {"admin1:PT.10", "region", "Madeira", "PT", "country:PT", {"madeira"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"g:madeira-oh", "locality", "Madeira", "US", "country:US", {"madeira", "madiera"}, -84.36, 39.19},
    }};
    expect_cases(fixture, {
                              {"Lérida", {"g:lleida", "g:lerida-co"}, "medium"},
                              {"Lérida, Colombia", {"g:lerida-co"}, "high"},
                              {"Santa María de Melide", {"g:melide-es"}, "high"},
                              {"Melide", {"g:melide-es", "g:melide-ch"}, "medium"},
                              {"Madiera", {"admin1:PT.10", "g:madeira-oh"}, "medium"},
                              {"Madiera, United States", {"g:madeira-oh"}, "high"},
                          });
}

// A place the gazetteer lacks before a Spanish province named like its capital lies somewhere in the
// province, not in the city ("A Coruña" with its article too); a city elsewhere stays the city. A parish
// of our tables by its municipality is the parish, though counted towns abroad bear the municipality's name
// in plain letters ("Bastavales, Brión": Brión of Galicia, not the Brions of France). Of towns of one name
// counted with the same people, the seat of its municipality goes first: the count is the municipality's.
TEST(IberianRecords, ProvincesNamedLikeTheirCapitalsParishesAndSeats) {
    auto seat = [](TestPlace town) {
        town.feature_code = "PPLA3";
        return town;
    };
    TestGazetteer fixture{{
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        {"admin1:ES.58", "region", "Galicia", "ES", "country:ES", {"galicia"}},
        {"admin2:ES.58.C", "county", "Provincia da Coruña", "ES", "admin1:ES.58", {"provincia da coruña"}},
        {"g:coruna", "locality", "A Coruña", "ES", "admin2:ES.58.C", {"a coruña", "coruña", "la coruña"}, -8.40, 43.37},
        town_at("town:ES:parish:42.64:-9.04:Xuño", "Xuño", "ES", "admin2:ES.58.C", 42.64, -9.04),
        town_at("town:ES:town:42.87:-8.68:Brión", "Brión", "ES", "admin2:ES.58.C", 42.87, -8.68),
        town_at("town:ES:parish:42.85:-8.63:Bastavales", "Bastavales", "ES", "admin2:ES.58.C", 42.85, -8.63),
        {"admin2:ES.53.TF",
         "county",
         "Provincia de Santa Cruz de Tenerife",
         "ES",
         "country:ES",
         {"provincia de santa cruz de tenerife"}},
        with_people(town_at("g:garachico-lp", "Garachico", "ES", "admin2:ES.53.TF", 28.78, -17.76), 6000),
        with_people(seat(town_at("g:garachico-tf", "Garachico", "ES", "admin2:ES.53.TF", 28.37, -16.76)), 6000),
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        town_at("g:brion-fr", "Brion", "FR", "country:FR", 47.44, -0.16),
        {"country:IE", "country", "Ireland", "IE", std::nullopt, {"ireland"}},
        {"admin2:IE.M.04", "county", "County Cork", "IE", "country:IE", {"county cork"}},
        {"g:cork", "locality", "Cork", "IE", "admin2:IE.M.04", {"cork"}, -8.47, 51.90},
    }};
    expect_cases(fixture, {
                              {"Xuxu, A Coruña", {"admin2:ES.58.C"}, its_area},
                              {"Xuxu, La Coruña", {"admin2:ES.58.C"}, its_area},
                              {"Xuño, A Coruña", {"town:ES:parish:42.64:-9.04:Xuño"}, "high"},
                              {"A Coruña", {"g:coruna"}, "high"},
                              {"Xuxu, Cork", {"g:cork"}, "medium"},
                              {"Bastavales, Brión", {"town:ES:parish:42.85:-8.63:Bastavales"}, "high"},
                              {"Garachico", {"g:garachico-tf", "g:garachico-lp"}, "medium"},
                          });
}

// An island of the Azores named alone is the island, beside the towns abroad that bear its name, asked: by
// its name without "Ilha" ("Flores", "São Jorge", which no land abroad takes from it by another of its
// names) or by its English records' name ("St. George"); the region after it settles it. A municipality
// abroad that a text of one name finds by its bare name ("Brión": Municipio Brión of Venezuela) stands
// beside the town of our tables that bears the name whole, asked; a parish of our tables takes nothing
// from it ("Sucre").
TEST(IberianRecords, IslandsNamedBareAndAMunicipalityAbroadByItsBareName) {
    const std::string flores = "historic:PT.23.ilha-das-flores";
    const std::string sao_jorge = "historic:PT.23.ilha-de-sao-jorge";
    const std::string brion = "town:ES:town:42.87:-8.68:Brión";
    auto in_state = [](TestPlace place, std::string state) {
        place.admin1_code = std::move(state);
        return place;
    };
    auto area = [](std::string id, std::string name, std::string country, std::string parent,
                   std::vector<std::string> names, int64_t people) {
        return with_people(TestPlace{std::move(id), "county", std::move(name), std::move(country), std::move(parent),
                                     std::move(names)},
                           people);
    };
    TestGazetteer fixture{{
        {"country:PT", "country", "Portugal", "PT", std::nullopt, {"portugal"}},
        in_state({"admin1:PT.23", "region", "Azores", "PT", "country:PT", {"azores", "açores"}, -27.0, 38.5}, "23"),
        in_state({"admin1:PT.10", "region", "Madeira", "PT", "country:PT", {"madeira"}, -16.9, 32.7}, "10"),
        in_state(area(flores, "Ilha das Flores", "PT", "admin1:PT.23", {"ilha das flores", "flores"}, 3800), "23"),
        in_state(area(sao_jorge, "Ilha de São Jorge", "PT", "admin1:PT.23",
                      {"ilha de são jorge", "são jorge", "sao jorge", "st george", "saint george"}, 9200),
                 "23"),
        in_state(with_people(town_at("g:sao-jorge-ma", "São Jorge", "PT", "admin1:PT.10", 32.83, -16.90), 1500), "10"),
        {"country:GT", "country", "Guatemala", "GT", std::nullopt, {"guatemala"}},
        with_people(town_at("g:flores-gt", "Flores", "GT", "country:GT", 16.93, -89.89), 30000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        with_people(
            with_names(town_at("g:st-george-ut", "Saint George", "US", "country:US", 37.10, -113.58), {"st george"}),
            90000),
        {"country:VC", "country", "Saint Vincent and the Grenadines", "VC", std::nullopt, {"saint vincent"}},
        with_people(
            {"admin1:VC.04", "region", "Saint George Parish", "VC", "country:VC", {"saint george parish", "são jorge"}},
            42000),
        {"country:VE", "country", "Venezuela", "VE", std::nullopt, {"venezuela"}},
        area("admin2:VE.15.1504", "Municipio Brión", "VE", "country:VE", {"municipio brión", "brión"}, 41000),
        area("admin2:VE.19.1901", "Municipio Sucre", "VE", "country:VE", {"municipio sucre", "sucre"}, 30000),
        {"country:ES", "country", "Spain", "ES", std::nullopt, {"spain"}},
        town_at(brion, "Brión", "ES", "country:ES", 42.87, -8.68),
        town_at("town:ES:parish:42.80:-8.50:Sucre", "Sucre", "ES", "country:ES", 42.80, -8.50),
    }};
    expect_cases(fixture, {
                              {"Flores", {"g:flores-gt", flores}, "medium"},
                              {"Flores, Azores", {flores}, "high"},
                              {"São Jorge", {sao_jorge, "g:sao-jorge-ma"}, "medium"},
                              {"St. George", {"g:st-george-ut", sao_jorge}, "medium"},
                              {"St. George, Azores", {sao_jorge}, "high"},
                              {"Brión", {"admin2:VE.15.1504", brion}, "medium"},
                              {"Brión, Venezuela", {"admin2:VE.15.1504"}, "high"},
                              {"Sucre", {"admin2:VE.19.1901"}, "high"},
                          });
}

// A mission of Alta California by its registers' name is the town of today that bears the name, in
// California, not a village elsewhere named after the whole dedication; a dedication other churches bear
// too is that town only where a later part says where. Mission San José is the town that took its name,
// now in Fremont, never the city of San Jose; after another state, no town of it.
TEST(HispanicRecords, MissionsOfAltaCaliforniaAreTheTownsOfTheirNames) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        {"admin1:US.CA", "region", "California", "US", "country:US", {"california"}},
        {"admin1:US.NE", "region", "Nebraska", "US", "country:US", {"nebraska"}},
        with_people(town_at("g:san-diego", "San Diego", "US", "admin1:US.CA", 32.72, -117.16), 1390000),
        with_people(town_at("g:san-francisco", "San Francisco", "US", "admin1:US.CA", 37.77, -122.42), 860000),
        with_people(town_at("g:san-jose", "San Jose", "US", "admin1:US.CA", 37.34, -121.89), 1000000),
        with_people(
            with_names(town_at("g:fremont", "Fremont", "US", "admin1:US.CA", 37.55, -121.99), {"mission san jose"}),
            230000),
        with_people(town_at("g:fremont-ne", "Fremont", "US", "admin1:US.NE", 41.43, -96.50), 27000),
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        {"admin1:MX.11", "region", "Guanajuato", "MX", "country:MX", {"guanajuato"}},
        town_at("g:san-diego-de-alcala", "San Diego de Alcalá", "MX", "admin1:MX.11", 20.03, -100.72),
        town_at("g:san-francisco-de-asis", "San Francisco de Asís", "MX", "admin1:MX.11", 20.5, -101.0),
    }};
    expect_cases(fixture, {
                              {"Misión San Diego de Alcalá", {"g:san-diego"}, "high"},
                              {"Mission San Diego de Alcala", {"g:san-diego"}, "high"},
                              {"San Diego de Alcalá", {"g:san-diego-de-alcala"}, "high"},
                              {"Misión San Francisco de Asís, California", {"g:san-francisco"}, "high"},
                              {"Misión San Francisco de Asís", {"g:san-francisco-de-asis"}, "high"},
                              {"Misión San José, California", {"g:fremont"}, "high"},
                              {"Mission San José, California", {"g:fremont"}, "high"},
                              {"Misión San José, Nebraska", {"admin1:US.NE"}, its_area},
                          });
}

// Our Lady's church named by her title alone before the state it stands in stands, likely, in the town
// of the title's name there, the one far the largest where several bear it; where the state holds none,
// the church stands somewhere in it.
TEST(HispanicRecords, OurLadyByHerTitleBeforeAStateIsTheTownOfTheTitle) {
    TestGazetteer fixture{{
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        abbreviated({"admin1:MX.32", "region", "Zacatecas", "MX", "country:MX", {"zacatecas"}}, {"zac"}),
        with_people(town_at("g:zacatecas", "Zacatecas", "MX", "admin1:MX.32", 22.77, -102.58), 138000),
        with_people(town_at("g:guadalupe-zac", "Guadalupe", "MX", "admin1:MX.32", 22.75, -102.52), 215000),
        {"admin1:MX.19", "region", "Nuevo León", "MX", "country:MX", {"nuevo león", "nuevo leon"}},
        with_people(town_at("g:guadalupe-nl", "Guadalupe", "MX", "admin1:MX.19", 25.68, -100.26), 673000),
        with_people(town_at("g:guadalupe-nl-village", "Guadalupe", "MX", "admin1:MX.19", 24.9, -99.8), 300),
    }};
    expect_cases(fixture, {
                              {"Ntra. Sra. de Guadalupe, Zac.", {"g:guadalupe-zac"}, "medium"},
                              {"Nuestra Señora de Guadalupe, Zacatecas", {"g:guadalupe-zac"}, "medium"},
                              {"Nuestra Señora de Guadalupe, Nuevo León", {"g:guadalupe-nl"}, "medium"},
                              {"Nuestra Señora de la Soledad, Nuevo León", {"admin1:MX.19"}, its_area},
                          });
}

// A land of today named alone by another of its names, which only far smaller towns bear as their own, is
// that land; a land of its time found so, or two lands, or a county that bears the name, or a name of one
// word, leave it asked.
TEST(HispanicRecords, ALandNamedAloneByAnotherOfItsNamesIsThatLand) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        with_people({"admin1:US.NM", "region", "New Mexico", "US", "country:US", {"new mexico", "nuevo méxico"}},
                    2100000),
        {"country:MX", "country", "Mexico", "MX", std::nullopt, {"mexico"}},
        {"admin1:MX.14", "region", "Jalisco", "MX", "country:MX", {"jalisco"}},
        with_people(town_at("g:nuevo-mexico-jal", "Nuevo México", "MX", "admin1:MX.14", 20.75, -103.45), 28000),
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        with_people(
            {"historic:CA.new-france", "region", "New France", "CA", "country:CA", {"new france", "nouvelle france"}},
            5000000),
        {"country:MU", "country", "Mauritius", "MU", std::nullopt, {"mauritius"}},
        with_people(town_at("g:nouvelle-france", "Nouvelle France", "MU", "country:MU", -20.37, 57.56), 6000),
        {"country:AT", "country", "Austria", "AT", std::nullopt, {"austria"}},
        with_people({"admin1:AT.07", "region", "Tyrol", "AT", "country:AT", {"tyrol", "tirol"}}, 750000),
        {"country:RO", "country", "Romania", "RO", std::nullopt, {"romania"}},
        with_people({"admin2:RO.CS", "county", "Tirol", "RO", "country:RO", {"tirol"}}, 700),
        {"country:IQ", "country", "Iraq", "IQ", std::nullopt, {"iraq"}},
        with_people({"admin1:IQ.06", "region", "Babil", "IQ", "country:IQ", {"babil", "babylon"}}, 566000),
        with_people(town_at("g:babylon-ny", "Babylon", "US", "country:US", 40.7, -73.3), 12000),
    }};
    expect_cases(fixture, {
                              {"Nuevo México", {"admin1:US.NM"}, "high"},
                              {"Nuevo México, Jalisco", {"g:nuevo-mexico-jal"}, "high"},
                              {"Nouvelle-France", {"historic:CA.new-france", "g:nouvelle-france"}, "medium"},
                              {"Tirol", {"admin1:AT.07", "admin2:RO.CS"}, "medium"},
                              {"Babylon", {"admin1:IQ.06", "g:babylon-ny"}, "medium"},
                          });
}

namespace {

// A place of a state of the United States, its state's code written beside it as the builder writes it.
TestPlace in_state(TestPlace place, std::string state) {
    place.admin1_code = std::move(state);
    return place;
}

}  // namespace

// The United States as its records write them: a state's abbreviation is the state that holds the town
// of the text's own spelling; a bare county is the one, English or American, that holds the town (both
// where both do); a
// town named like the county after it, or with a county of its time, that the county no longer holds is
// that town, beside the county; a town with its word, or "in the County of" one, is the town of its
// name in that county, a township with its word that county; a note of the state of today names the
// state that holds the town; in New England a town's name bare is the town.
TEST(UnitedStatesRecords, StatesCountiesTownshipsAndNotesOfToday) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        abbreviated({"admin1:US.PA", "region", "Pennsylvania", "US", "country:US", {"pennsylvania"}}, {"pa", "penna"}),
        in_state({"admin2:US.PA.029", "county", "Chester County", "US", "admin1:US.PA", {"chester county", "chester"}},
                 "PA"),
        in_state({"admin2:US.PA.045", "county", "Delaware County", "US", "admin1:US.PA", {"delaware county"}}, "PA"),
        in_state(with_people(town_at("g:chester-pa", "Chester", "US", "admin2:US.PA.045", 39.85, -75.36), 34000), "PA"),
        in_state(with_people(town_at("g:bethlehem-pa", "Bethlehem", "US", "admin1:US.PA", 40.63, -75.37), 75000), "PA"),
        {"country:BR", "country", "Brazil", "BR", std::nullopt, {"brazil"}},
        coded({"admin1:BR.16", "region", "Pará", "BR", "country:BR", {"pará", "para"}}, {"pa"}),
        with_people(with_names(town_at("g:belem", "Belém", "BR", "admin1:BR.16", -1.46, -48.5), {"bethlehem"}),
                    1500000),
        {"country:GB", "country", "United Kingdom", "GB", std::nullopt, {"united kingdom"}},
        {"admin1:GB.ENG", "region", "England", "GB", "country:GB", {"england"}},
        {"admin2:GB.ENG.N5", "county", "Suffolk", "GB", "admin1:GB.ENG", {"suffolk"}},
        {"admin2:GB.ENG.H7", "county", "Lincolnshire", "GB", "admin1:GB.ENG", {"lincolnshire"}},
        with_people(town_at("g:boston-gb", "Boston", "GB", "admin2:GB.ENG.H7", 52.97, -0.02), 45000),
        with_people(town_at("g:sudbury-gb", "Sudbury", "GB", "admin2:GB.ENG.N5", 52.04, 0.73), 13000),
        abbreviated({"admin1:US.MA", "region", "Massachusetts", "US", "country:US", {"massachusetts"}}, {"mass"}),
        in_state({"admin2:US.MA.025", "county", "Suffolk County", "US", "admin1:US.MA", {"suffolk county", "suffolk"}},
                 "MA"),
        in_state(
            {"admin2:US.MA.017", "county", "Middlesex County", "US", "admin1:US.MA", {"middlesex county", "middlesex"}},
            "MA"),
        in_state(with_people(town_at("g:boston-ma", "Boston", "US", "admin2:US.MA.025", 42.36, -71.06), 650000), "MA"),
        in_state(with_people(town_at("g:sudbury-ma", "Sudbury", "US", "admin2:US.MA.017", 42.38, -71.42), 18000), "MA"),
        abbreviated({"admin1:US.NJ", "region", "New Jersey", "US", "country:US", {"new jersey"}}, {"n j", "nj"}),
        in_state(
            {"admin2:US.NJ.023", "county", "Middlesex County", "US", "admin1:US.NJ", {"middlesex county", "middlesex"}},
            "NJ"),
        in_state(with_people(town_at("g:piscataway", "Piscataway", "US", "admin2:US.NJ.023", 40.55, -74.46), 56000),
                 "NJ"),
        abbreviated({"admin1:US.CT", "region", "Connecticut", "US", "country:US", {"connecticut"}}, {"conn"}),
        in_state({"admin2:US.CT.015", "county", "Windham County", "US", "admin1:US.CT", {"windham county", "windham"}},
                 "CT"),
        in_state(with_people(town_at("g:woodstock-ct", "Woodstock", "US", "admin2:US.CT.015", 41.95, -71.97), 7800),
                 "CT"),
        abbreviated({"admin1:US.ME", "region", "Maine", "US", "country:US", {"maine"}}, {"me"}),
        in_state({"admin2:US.ME.031", "county", "York County", "US", "admin1:US.ME", {"york county", "york"}}, "ME"),
        in_state(town_at("town:US:post:43.15:-70.66:York", "York", "US", "admin2:US.ME.031", 43.15, -70.66), "ME"),
        // Hampshire County held Franklin County's towns until 1811
        in_state(holding({"admin2:US.MA.015",
                          "county",
                          "Hampshire County",
                          "US",
                          "admin1:US.MA",
                          {"hampshire county", "hampshire"}},
                         {}, {"admin2:US.MA.011"}),
                 "MA"),
        in_state(
            {"admin2:US.MA.011", "county", "Franklin County", "US", "admin1:US.MA", {"franklin county", "franklin"}},
            "MA"),
        in_state(with_people(town_at("g:deerfield", "Deerfield", "US", "admin2:US.MA.011", 42.54, -72.6), 5000), "MA"),
        // a Windsor in the English county and one in the American county of its name
        {"admin2:GB.ENG.K2", "county", "Berkshire", "GB", "admin1:GB.ENG", {"berkshire"}},
        with_people(town_at("g:windsor-gb", "Windsor", "GB", "admin2:GB.ENG.K2", 51.48, -0.61), 33000),
        in_state(
            {"admin2:US.MA.003", "county", "Berkshire County", "US", "admin1:US.MA", {"berkshire county", "berkshire"}},
            "MA"),
        in_state(with_people(town_at("g:windsor-ma", "Windsor", "US", "admin2:US.MA.003", 42.51, -73.05), 900), "MA"),
    }};
    expect_cases(fixture, {
                              {"Bethlehem, Pa.", {"g:bethlehem-pa"}, "high"},
                              {"Bethlehem, PA", {"g:bethlehem-pa"}, "high"},
                              {"Belém, Pará", {"g:belem"}, "high"},
                              {"Boston, Suffolk", {"g:boston-ma"}, "high"},
                              {"Sudbury, Suffolk", {"g:sudbury-gb"}, "high"},
                              // both counties hold a town of the name: the larger first
                              {"Windsor, Berkshire", {"g:windsor-gb", "g:windsor-ma"}, "medium"},
                              {"Chester, Chester Co., Pa.", {"g:chester-pa", "admin2:US.PA.029"}, "medium"},
                              // a township is seldom the town of its name: its county
                              {"Piscataway Twp., Middlesex Co., N.J.", {"admin2:US.NJ.023"}, its_area},
                              {"Twp. of Piscataway, Middlesex Co., N.J.", {"admin2:US.NJ.023"}, its_area},
                              {"Town of Sudbury, Middlesex Co., Mass.", {"g:sudbury-ma"}, "high"},
                              {"in the Town of Sudbury, Middlesex Co., Mass.", {"g:sudbury-ma"}, "high"},
                              {"Sudbury Town, Middlesex Co., Mass.", {"g:sudbury-ma"}, "high"},
                              {"Sudbury in the County of Middlesex", {"g:sudbury-ma"}, "high"},
                              {"Sudbury in the County of Middlesex, Mass.", {"g:sudbury-ma"}, "high"},
                              // no part after it says where the township lies
                              {"Piscataway Twp.", {}, "medium"},
                              {"Woodstock, Suffolk Co., Mass. (now Conn.)", {"g:woodstock-ct"}, "medium"},
                              {"York, Me.", {"town:US:post:43.15:-70.66:York"}, "high"},
                              // the county of its time, which holds the town no more, beside it
                              {"Deerfield, Hampshire Co., Mass.", {"g:deerfield", "admin2:US.MA.015"}, "medium"},
                              {"Deerfield, Hampshire Co.", {"g:deerfield", "admin2:US.MA.015"}, "medium"},
                              {"Deerfield, Franklin Co., Mass.", {"g:deerfield"}, "high"},
                          });
}

// Canada, Australia and India: a province's abbreviation keeps its county before a town of the name across
// the border; a lot numbered before an area is a place of it the gazetteer lacks; "Cty" is City as well as
// County; an island a state holds far off its coast is a place of its own; a province of its time goes
// before a town that bore its name.
TEST(CanadaAustraliaIndia, ProvincesTheirCountiesLotsIslandsAndLandsOfTheirTime) {
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        abbreviated(
            with_people({"admin1:CA.04", "region", "New Brunswick", "CA", "country:CA", {"new brunswick"}}, 780000),
            {"n b"}),
        with_people({"admin2:CA.04.1313",
                     "county",
                     "Madawaska County",
                     "CA",
                     "admin1:CA.04",
                     {"madawaska county", "madawaska"},
                     -68.27,
                     47.27},
                    4198),
        with_people(town_at("g:edmundston", "Edmundston", "CA", "admin2:CA.04.1313", 47.37, -68.33), 16000),
        with_people(town_at("g:clair", "Clair", "CA", "admin2:CA.04.1313", 47.25, -68.59), 800),
        with_people(town_at("g:st-leonard", "Saint-Léonard", "CA", "admin2:CA.04.1313", 47.16, -67.93), 1300),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        abbreviated({"admin1:US.ME", "region", "Maine", "US", "country:US", {"maine"}}, {"me"}),
        in_state({"admin2:US.ME.003", "county", "Aroostook County", "US", "admin1:US.ME", {"aroostook county"}}, "ME"),
        in_state(with_people(town_at("g:madawaska-me", "Madawaska", "US", "admin2:US.ME.003", 47.355, -68.32), 2967),
                 "ME"),
        abbreviated({"admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky"}}, {"ky"}),
        in_state({"admin2:US.KY.099", "county", "Hart County", "US", "admin1:US.KY", {"hart county", "hart"}}, "KY"),
        abbreviated(
            with_people(
                {"admin1:CA.09", "region", "Prince Edward Island", "CA", "country:CA", {"prince edward island"}},
                150000),
            {"p e i"}),
        {"admin2:CA.09.1103", "county", "Prince County", "CA", "admin1:CA.09", {"prince county", "prince"}},
        with_people(town_at("g:summerside", "Summerside", "CA", "admin2:CA.09.1103", 46.39, -63.79), 15000),
        with_people({"admin1:CA.08", "region", "Ontario", "CA", "country:CA", {"ontario"}}, 14000000),
        {"town:CA:township:42.32:-82.18:Raleigh Township",
         "county",
         "Raleigh Township",
         "CA",
         "admin1:CA.08",
         {"raleigh township", "raleigh"},
         -82.18,
         42.32},
        abbreviated(with_people({"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}}, 8000000),
                    {"p q"}),
        in_state(with_people({"historic:CA.10.comte-de-quebec",
                              "county",
                              "Comté de Québec",
                              "CA",
                              "admin1:CA.10",
                              {"comté de québec", "québec county", "quebec county"},
                              -71.21,
                              46.81},
                             719683),
                 "10"),
        in_state(
            with_people(with_names(town_at("g:quebec", "Québec", "CA", "admin1:CA.10", 46.81, -71.21), {"quebec city"}),
                        531902),
            "10"),
        {"country:AU", "country", "Australia", "AU", std::nullopt, {"australia"}},
        with_people({"admin1:AU.02", "region", "New South Wales", "AU", "country:AU", {"new south wales"}}, 8000000),
        {"town:AU:island:-31.55:159.08:Lord Howe Island",
         "county",
         "Lord Howe Island",
         "AU",
         "admin1:AU.02",
         {"lord howe island"},
         159.08,
         -31.55},
        {"country:IN", "country", "India", "IN", std::nullopt, {"india"}},
        with_people({"admin1:IN.36", "region", "Uttar Pradesh", "IN", "country:IN", {"uttar pradesh"}}, 200000000),
        {"admin2:IN.36.157", "county", "Lucknow District", "IN", "admin1:IN.36", {"lucknow district"}, 80.95, 26.85},
        in_state({"admin2:IN.36.177", "county", "Ayodhya", "IN", "admin1:IN.36", {"ayodhya"}, 82.2, 26.8}, "36"),
        with_people(town_at("g:lucknow", "Lucknow", "IN", "admin2:IN.36.157", 26.85, 80.95), 2800000),
        // the province's name, which the town also bore, is left out of the town's names
        in_state(with_people(with_forms(town_at("g:ajodhya", "Ajodhya", "IN", "admin2:IN.36.177", 26.80, 82.20),
                                        &TestPlace::left_out_names, {"oudh"}),
                             53293),
                 "36"),
        with_people(holding({"historic:IN.oudh", "region", "Oudh", "IN", "country:IN", {"oudh", "awadh"}, 80.95, 26.85},
                            {"admin2:IN.36.157", "admin2:IN.36.177"}),
                    5769822),
    }};
    expect_cases(
        fixture,
        {
            {"Madawaska, N.B.", {"admin2:CA.04.1313"}, "high"},
            {"Edmundston, Madawaska, N.B.", {"g:edmundston"}, "high"},
            {"Madawaska, Me.", {"g:madawaska-me"}, "high"},
            {"Lot 16, P.E.I.", {"admin1:CA.09"}, its_area},
            {"Lot 7, Prince County, Prince Edward Island", {"admin2:CA.09.1103"}, its_area},
            {"Lot 17, Summerside, P.E.I.", {"g:summerside"}, "high"},
            // a township of our tables is the lot's own place
            {"Lot 12, Con. 4, Raleigh Twp., Ontario", {"town:CA:township:42.32:-82.18:Raleigh Township"}, "high"},
            {"Quebec Cty, Canada", {"g:quebec", "historic:CA.10.comte-de-quebec"}, "medium"},
            {"Quebec County, Canada", {"historic:CA.10.comte-de-quebec"}, "high"},
            {"Hart Cty, Ky", {"admin2:US.KY.099"}, "high"},
            {"Lord Howe Island, New South Wales", {"town:AU:island:-31.55:159.08:Lord Howe Island"}, "high"},
            {"Oudh, India", {"historic:IN.oudh"}, "high"},
            {"Lucknow, Oudh, India", {"g:lucknow"}, "high"},
        });
}

// A province named like its capital: a saint's name the data lacks before it names a parish somewhere in
// the province, asked, while the text that names the city first or alone stays the city; a saint's name
// after it is the city's parish, not a place of that name far from the city.
TEST(ProvincesNamedLikeTheirCapitals, APartTheDataLacksBeforeTheProvinceLeavesTheProvince) {
    // the province's capital, the seat the data marks
    auto quebec = in_state(with_people(with_names(town_at("g:quebec", "Québec", "CA", "admin1:CA.10", 46.81, -71.21),
                                                  {"quebec", "quebec city"}),
                                       531902),
                           "10");
    quebec.feature_code = "PPLA";
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        in_state(
            with_people({"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}, -73.7, 52.3}, 8000000),
            "10"),
        in_state({"admin2:CA.10.16", "county", "Montérégie", "CA", "admin1:CA.10", {"montérégie"}}, "10"),
        quebec,
        in_state(with_people(with_names(town_at("g:st-jean-baptiste", "Saint-Jean-Baptiste", "CA", "admin2:CA.10.16",
                                                45.38, -74.01),
                                        {"st jean baptiste"}),
                             1700),
                 "10"),
    }};
    expect_cases(fixture, {
                              {"St. Roch des Aulnaies, Quebec, Canada", {"admin1:CA.10"}, its_area},
                              {"Ste-Anne-de-Beaupré, Quebec, Canada", {"admin1:CA.10"}, its_area},
                              {"St Zotique des Bois, Quebec, Canada", {"admin1:CA.10"}, its_area},
                              {"St-Xyz, Quebec", {"admin1:CA.10"}, its_area},
                              // the city named first, alone or again after the saint's name
                              {"Quebec, Canada", {"g:quebec"}, "high"},
                              {"Quebec City, Quebec", {"g:quebec"}, "high"},
                              {"Quebec", {"g:quebec"}, "high"},
                              {"St Zotique des Bois, Québec, Québec", {"g:quebec"}, "high"},
                              // a place the data knows stays itself
                              {"St-Jean-Baptiste, Quebec, Canada", {"g:st-jean-baptiste"}, "high"},
                              {"Québec, St-Jean-Baptiste", {"g:quebec"}, "high"},
                              {"Quebec, St. Jean Baptiste", {"g:quebec"}, "high"},
                          });
}

// A quarter of our tables named beside the city that holds it is that quarter: after the city, as the
// registers' index writes it, surely, whatever other cities bear the city's name; before it, ahead of a
// counted namesake elsewhere in the province, which stays beside it, asked. A quarter of another city
// reads nothing of the city's name, and a county of its time named like the quarter holds the city.
TEST(ProvincesNamedLikeTheirCapitals, AQuarterBesideItsCityIsThatQuarter) {
    auto quebec = in_state(with_people(with_names(town_at("g:quebec", "Québec", "CA", "admin1:CA.10", 46.81, -71.21),
                                                  {"quebec", "quebec city"}),
                                       531902),
                           "10");
    quebec.feature_code = "PPLA";
    const std::string jean_baptiste = "town:CA:suburb:46.81:-71.22:Saint-Jean-Baptiste";
    const std::string sault = "town:CA:suburb:45.58:-73.65:Sault-au-Récollet";
    const std::string lachine = "town:CA:suburb:45.43:-73.67:Lachine";
    const std::string hochelaga = "town:CA:suburb:45.54:-73.55:Hochelaga";
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"country:FR", "country", "France", "FR", std::nullopt, {"france"}},
        in_state(
            with_people({"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}, -73.7, 52.3}, 8000000),
            "10"),
        in_state({"admin2:CA.10.16", "county", "Montérégie", "CA", "admin1:CA.10", {"montérégie"}}, "10"),
        quebec,
        in_state(with_people(town_at("g:montreal", "Montréal", "CA", "admin1:CA.10", 45.51, -73.59), 1600000), "10"),
        with_people(town_at("g:montreal-aude", "Montréal", "FR", "country:FR", 43.20, 2.14), 1800),
        in_state(with_people(with_names(town_at("g:st-jean-baptiste", "Saint-Jean-Baptiste", "CA", "admin2:CA.10.16",
                                                45.38, -74.01),
                                        {"st jean baptiste"}),
                             1700),
                 "10"),
        in_state(town_at(jean_baptiste, "Saint-Jean-Baptiste", "CA", "g:quebec", 46.81, -71.22), "10"),
        in_state(town_at(sault, "Sault-au-Récollet", "CA", "g:montreal", 45.58, -73.65), "10"),
        in_state(town_at(lachine, "Lachine", "CA", "g:montreal", 45.43, -73.67), "10"),
        in_state(town_at(hochelaga, "Hochelaga", "CA", "g:montreal", 45.54, -73.55), "10"),
        in_state(holding({"historic:CA.10.comte-de-hochelaga",
                          "county",
                          "Comté de Hochelaga",
                          "CA",
                          "admin1:CA.10",
                          {"comte de hochelaga", "hochelaga"}},
                         {"g:montreal"}),
                 "10"),
    }};
    expect_cases(fixture, {
                              {"Québec, St-Jean-Baptiste", {jean_baptiste}, "high"},
                              {"Quebec, St. Jean Baptiste", {jean_baptiste}, "high"},
                              {"Montréal, Sault-au-Récollet", {sault}, "high"},
                              {"Sault-au-Récollet, Montréal", {sault}, "high"},
                              {"St-Jean-Baptiste, Québec", {jean_baptiste, "g:st-jean-baptiste"}, "medium"},
                              // the quarter of another city; a county of its time of the quarter's name
                              {"Québec, Lachine", {"g:quebec"}, "medium"},
                              {"Montréal, Hochelaga", {"g:montreal"}, "high"},
                              {"St-Jean-Baptiste, Montérégie", {"g:st-jean-baptiste"}, "high"},
                              {"Montréal, France", {"g:montreal-aude"}, "high"},
                          });
}

// A text whose every part names places of our tables only: a parish the island of a later part holds is
// the text's place ("Ste-Famille, Île d'Orléans"); a town the island does not hold, nor lies by, is none.
TEST(FrenchCanadianRecords, AParishOfOurTablesOnAnIslandOfOurTables) {
    const std::string famille = "town:CA:parish:46.97:-70.96:Sainte-Famille-de-l'Île-d'Orléans";
    const std::string island = "town:CA:seigneury:46.92:-70.97:Île d'Orléans";
    const std::string brick = "town:US:40.06:-74.11:Brick";
    TestGazetteer fixture{{
        {"country:CA", "country", "Canada", "CA", std::nullopt, {"canada"}},
        {"country:US", "country", "United States", "US", std::nullopt, {"united states"}},
        in_state({"admin1:CA.10", "region", "Quebec", "CA", "country:CA", {"quebec"}, -73.7, 52.3}, "10"),
        in_state(with_names(town_at(famille, "Sainte-Famille-de-l'Île-d'Orléans", "CA", "admin1:CA.10", 46.97, -70.96),
                            {"sainte famille"}),
                 "10"),
        in_state(holding({island,
                          "county",
                          "Île d'Orléans",
                          "CA",
                          "admin1:CA.10",
                          {"île d orléans", "ile d orleans"},
                          -70.97,
                          46.92},
                         {famille}),
                 "10"),
        town_at(brick, "Brick", "US", "country:US", 40.06, -74.11),
    }};
    expect_cases(fixture, {
                              {"Ste-Famille, Île d'Orléans", {famille}, "high"},
                              {"Sainte-Famille, Ile d'Orleans", {famille}, "high"},
                              {"Brick, Île d'Orléans", {island}, its_area},
                          });
}

// An island of our historic table named "X Island", which answers to its Italian name only after a first
// part, holds the village of our tables that lies on it: "Ossero, Cherso" is Osor on Cres, not the Greek
// village the name finds in plain letters, nor the town of Cres, which the data also names Cherso.
TEST(IslandsOfTheirTime, AVillageOfOurTablesOnAnIslandNamedWithItsWord) {
    const std::string osor = "town:HR:village:44.69:14.39:Osor";
    TestGazetteer fixture{{
        {"country:HR", "country", "Croatia", "HR", std::nullopt, {"croatia"}},
        {"country:GR", "country", "Greece", "GR", std::nullopt, {"greece"}},
        {"admin1:HR.12", "region", "Primorje-Gorski Kotar", "HR", "country:HR", {"primorje gorski kotar"}},
        {"admin2:HR.12.cres", "county", "Grad Cres", "HR", "admin1:HR.12", {"grad cres"}, 14.41, 44.96},
        {"admin2:HR.12.losinj", "county", "Mali Lošinj", "HR", "admin1:HR.12", {"mali lošinj"}, 14.47, 44.53},
        with_qualifier_names(holding({"historic:HR.cres-island",
                                      "region",
                                      "Cres Island",
                                      "HR",
                                      "country:HR",
                                      {"cres island", "isola di cherso"},
                                      14.41,
                                      44.96},
                                     {"admin2:HR.12.cres", "admin2:HR.12.losinj"}),
                             {"cres", "cherso"}),
        with_people(with_names(town_at("g:cres", "Cres", "HR", "admin2:HR.12.cres", 44.96, 14.41), {"cherso"}), 2900),
        with_forms(with_people(town_at("g:cherso", "Chérso", "GR", "country:GR", 41.05, 22.75), 600),
                   &TestPlace::plain_names, {"cherso"}),
        [&] {
            auto village = with_names(town_at(osor, "Osor", "HR", "admin2:HR.12.losinj", 44.69, 14.39), {"ossero"});
            village.period_names = {"ossero"};
            return village;
        }(),
    }};
    expect_cases(fixture, {
                              {"Ossero, Cherso", {osor}, "high"},
                              {"Osor, Cres", {osor}, "high"},
                              {"Ossero, Isola di Cherso", {osor}, "high"},
                          });
}

// A name of its time our table gives a town, which the data gives a far smaller town as its other name,
// names both where the text names no land: "Cholm" is Chełm, as Jewish records name it, first, and Kholm
// of Novgorod beside it; where the data alone names them so, or the smaller lies in the same country, the
// town far the largest stays alone.
TEST(NamesOfTheirTime, AFarSmallerTownTheDataNamesSoStaysBeside) {
    TestGazetteer fixture{{
        {"country:PL", "country", "Poland", "PL", std::nullopt, {"poland"}},
        {"country:RU", "country", "Russia", "RU", std::nullopt, {"russia"}},
        [] {
            auto chelm = with_people(
                with_names(town_at("g:chelm", "Chełm", "PL", "country:PL", 51.14, 23.47), {"cholm", "kholm"}), 64000);
            chelm.period_names = {"cholm"};
            return chelm;
        }(),
        with_people(with_names(town_at("g:kholm", "Kholm", "RU", "country:RU", 57.15, 31.18), {"cholm"}), 4000),
        with_people(
            with_names(town_at("g:kaliningrad", "Kaliningrad", "RU", "country:RU", 54.71, 20.51), {"konigsberg"}),
            430000),
        with_people(with_names(town_at("g:chojna", "Chojna", "PL", "country:PL", 52.96, 14.43), {"konigsberg"}), 7000),
        {"country:IT", "country", "Italy", "IT", std::nullopt, {"italy"}},
        [] {
            auto cassino = with_people(
                with_names(town_at("g:cassino", "Cassino", "IT", "country:IT", 41.49, 13.83), {"san germano"}), 36000);
            cassino.period_names = {"san germano"};
            return cassino;
        }(),
        with_people(with_names(town_at("g:vercellese", "San Germano Vercellese", "IT", "country:IT", 45.35, 8.25),
                               {"san germano"}),
                    1700),
    }};
    expect_cases(fixture, {
                              {"Cholm", {"g:chelm", "g:kholm"}, "medium"},
                              {"Konigsberg", {"g:kaliningrad"}, "high"},
                              {"San Germano", {"g:cassino"}, "high"},
                          });
}

// The same town the data lists twice far apart, with one count of people, is one town, offered once;
// two towns of one name in one state counted apart, or one of them uncounted, stay two.
TEST(TownsListedTwice, OneNameAndOneCountInOneStateAreOneTown) {
    TestGazetteer fixture{{
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        in_state(abbreviated({"admin1:US.ME", "region", "Maine", "US", "country:US", {"maine"}}, {"me"}), "ME"),
        in_state(with_people(town_at("g:madawaska", "Madawaska", "US", "admin1:US.ME", 47.36, -68.32), 2967), "ME"),
        in_state(with_people(town_at("g:madawaska-again", "Madawaska", "US", "admin1:US.ME", 46.88, -67.95), 2967),
                 "ME"),
        in_state(with_people(town_at("g:lincoln", "Lincoln", "US", "admin1:US.ME", 45.36, -68.51), 5000), "ME"),
        in_state(with_people(town_at("g:lincoln-plantation", "Lincoln", "US", "admin1:US.ME", 45.05, -70.95), 4800),
                 "ME"),
        in_state(town_at("g:sidney", "Sidney", "US", "admin1:US.ME", 44.47, -69.73), "ME"),
        in_state(town_at("g:sidney-again", "Sidney", "US", "admin1:US.ME", 45.47, -68.73), "ME"),
    }};
    expect_cases(fixture, {
                              {"Madawaska, Me.", {"g:madawaska"}, "high"},
                              {"Madawaska, Maine", {"g:madawaska"}, "high"},
                              {"Lincoln, Me.", {"g:lincoln", "g:lincoln-plantation"}, "medium"},
                              {"Sidney, Me.", {"g:sidney", "g:sidney-again"}, "medium"},
                          });
}

// An added town that lies in a namesake of the area the counted answer gave, and in what the parts
// after it name, is that town: "Voeren, Limburg" is the Voeren of Belgian Limburg, named without its
// kind, not Dutch Limburg; "Boonesborough, Madison Co., Va." the Boonesborough of Madison County,
// Kentucky, which Virginia held, not Madison County of Virginia. The area alone stays the area of today.
TEST(AddedPlaces, ATownInANamesakeOfTheAreaAnswered) {
    const std::string voeren = "town:BE:town:50.75:5.80:Voeren";
    const std::string boonesborough = "town:US:town:37.90:-84.27:Boonesborough";
    TestGazetteer fixture{{
        {"country:BE", "country", "Belgium", "BE", std::nullopt, {"belgium"}},
        {"admin1:BE.VLG", "region", "Flanders", "BE", "country:BE", {"flanders"}},
        {"admin2:BE.VLG.VLI", "county", "Provincie Limburg", "BE", "admin1:BE.VLG", {"provincie limburg"}},
        town_at(voeren, "Voeren", "BE", "admin2:BE.VLG.VLI", 50.75, 5.80),
        {"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}},
        with_people({"admin1:NL.05", "region", "Limburg", "NL", "country:NL", {"limburg"}}, 1100000),
        with_people(town_at("g:maastricht", "Maastricht", "NL", "admin1:NL.05", 50.85, 5.69), 120000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        holding(abbreviated({"admin1:US.VA", "region", "Virginia", "US", "country:US", {"virginia"}}, {"va"}), {},
                {"admin1:US.KY"}),
        {"admin1:US.KY", "region", "Kentucky", "US", "country:US", {"kentucky"}},
        {"admin2:US.VA.113", "county", "Madison County", "US", "admin1:US.VA", {"madison county", "madison"}},
        {"admin2:US.KY.151", "county", "Madison County", "US", "admin1:US.KY", {"madison county", "madison"}},
        town_at(boonesborough, "Boonesborough", "US", "admin2:US.KY.151", 37.90, -84.27),
    }};
    expect_cases(fixture, {
                              {"Voeren, Limburg", {voeren}, "high"},
                              {"Maastricht, Limburg", {"g:maastricht"}, "high"},
                              {"Boonesborough, Madison Co., Va.", {boonesborough}, "high"},
                              {"Boonesborough, Madison Co., Kentucky", {boonesborough}, "high"},
                              {"Madison Co., Va.", {"admin2:US.VA.113"}, "high"},
                          });
}

// A province named alone by another name of its time ("Vriesland", the old registers' Friesland) that a
// settlement of our tables bears as its own is asked beside it, the province first; named with its state,
// the settlement is sure. A province by its own name, and a post office of another of its names, leave the
// province alone.
TEST(AddedPlaces, AProvinceByItsOldNameBesideASettlementNamedSo) {
    const std::string vriesland = "town:US:village:42.88:-85.96:Vriesland";
    const std::string drenthe = "town:US:village:42.81:-85.96:Drenthe";
    const std::string rhineland = "town:US:post:38.70:-91.50:Rhineland";
    TestGazetteer fixture{{
        {"country:NL", "country", "Netherlands", "NL", std::nullopt, {"netherlands"}},
        with_people(
            with_names({"admin1:NL.02", "region", "Friesland", "NL", "country:NL", {"friesland"}}, {"vriesland"}),
            650000),
        with_people({"admin1:NL.01", "region", "Drenthe", "NL", "country:NL", {"drenthe"}}, 490000),
        {"country:DE", "country", "Germany", "DE", std::nullopt, {"germany"}},
        with_people(
            with_names(
                {"admin1:DE.07", "region", "North Rhine-Westphalia", "DE", "country:DE", {"north rhine westphalia"}},
                {"rhineland"}),
            18000000),
        {"country:US", "country", "United States", "US", std::nullopt, {"united states", "usa"}},
        {"admin1:US.MI", "region", "Michigan", "US", "country:US", {"michigan"}},
        {"admin1:US.MO", "region", "Missouri", "US", "country:US", {"missouri"}},
        town_at(vriesland, "Vriesland", "US", "admin1:US.MI", 42.88, -85.96),
        town_at(drenthe, "Drenthe", "US", "admin1:US.MI", 42.81, -85.96),
        town_at(rhineland, "Rhineland", "US", "admin1:US.MO", 38.70, -91.50),
    }};
    expect_cases(fixture, {
                              {"Vriesland", {"admin1:NL.02", vriesland}, "medium"},
                              {"Vriesland, Michigan", {vriesland}, "high"},
                              {"Friesland", {"admin1:NL.02"}, "high"},
                              {"Drenthe", {"admin1:NL.01"}, "high"},
                              {"Rhineland", {"admin1:DE.07"}, "high"},
                          });
}
