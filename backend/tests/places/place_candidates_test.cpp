#include <gtest/gtest.h>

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
};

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
        {"g:spring-b", "locality", "Springfield", "US", "admin2:US.IL.167", {"springfield"}},
        {"g:spring-a", "locality", "Springfield", "US", "admin2:US.IL.031", {"springfield"}},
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
        {"g:reno-nv", "locality", "Reno", "US", "admin2:US.NV.031", {"reno"}},
        {"g:reno-oh", "locality", "Reno", "US", "admin1:US.OH", {"reno"}},
        {"g:sf-us", "locality", "San Francisco", "US", "admin1:US.CA", {"san francisco"}},
        {"country:GT", "country", "Guatemala", "GT", std::nullopt, {"guatemala"}},
        {"admin2:GT.04.01", "county", "San Francisco", "GT", "country:GT", {"san francisco"}},
        {"g:sf-gt", "locality", "San Francisco", "GT", "admin2:GT.04.01", {"san francisco"}},
        {"country:SE", "country", "Sweden", "SE", std::nullopt, {"sweden"}},
        {"g:hoya-de", "locality", "Hoya", "DE", "country:DE", {"hoya"}},
    }};

    // Each text's candidates, by id.
    void expect_matches(const std::vector<MatchCase>& cases) {
        for (const auto& c : cases) expect_match(c.text, c.ids);
    }

    void expect_match(const char* text, const std::vector<std::string>& ids) {
        auto candidates = match_place_candidates(fixture.file(), text);
        ASSERT_TRUE(candidates) << text << ": " << candidates.error().message;
        EXPECT_EQ(ids_of(*candidates), ids) << text;
        std::string confidence = ids.size() == 1 ? "high" : "medium";
        for (const auto& candidate : *candidates) EXPECT_EQ(candidate.confidence, confidence) << text;

        // The map settles a text exactly when the queue offers it one candidate.
        auto resolved = resolve_map_place(fixture.file(), text, std::nullopt);
        ASSERT_TRUE(resolved) << text;
        if (ids.size() == 1) {
            ASSERT_TRUE(resolved->has_value()) << text;
            EXPECT_EQ((*resolved)->id, ids.front()) << text;
        } else {
            EXPECT_FALSE(resolved->has_value()) << text;
        }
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
        {"Limburg", {}},                                 // region's country drops the foreign locality of the best rank
        {"Georgia", {"g:georgia-us"}},                   // one part gives both the context and the places
        {"Sangamon County, Illinois", {"admin2:US.IL.167"}},
        {"Texas", {"admin1:US.TX"}},
        {"Atlantis, France", {"country:FR"}},
        {"Atlantis", {}},
        {"", {}},
        {" , ;", {}},
    });
}

// A part that names a country stands for it, unless the parts after it name other countries only.
TEST_F(PlaceCandidates, ACountryPartIsTheCountry) {
    expect_matches({
        {"Denmark", {"country:DK"}},
        {"Copenhagen, Denmark", {"g:copenhagen"}},
        {"Ronne Bornholm, Denmark", {"country:DK"}},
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
        {"Reno, USA", {"g:reno-nv", "g:reno-oh"}},           // the county of that name is less specific
        {"Community Church, Reno, NV, USA", {"g:reno-nv"}},  // the first part that names anything is the town
        {"San Francisco, CA, USA", {"g:sf-us"}},
        {"San Francisco, USA", {"g:sf-us"}},  // the county in Guatemala adds no country
        {"San Francisco", {"g:sf-gt"}},       // alone, it keeps its own context
        {"Springfield, Sangamon County", {"g:spring-b"}},
        {"Springfield, Cook, Illinois, USA", {"g:spring-a"}},
        {"Springfield, Washoe, USA", {"g:spring-a", "g:spring-b"}},  // a county that holds none narrows nothing
        {"Paris, Texas, France", {"g:paris-us"}},
    });
}

// When the qualifiers leave no town, the most specific qualifier that holds is the answer.
TEST_F(PlaceCandidates, WithoutATownTheQualifierAnswers) {
    expect_matches({
        {"Hoya, Sweden", {"country:SE"}},
        {"Reno, Texas", {"admin1:US.TX"}},  // neither Reno nor the Reno County of Kansas lies in Texas
        {"Springfield, NV, USA", {"admin1:US.NV"}},
        {"Hoya, Washoe, NV", {"admin2:US.NV.031"}},
        {"Hoya, Washoe, OH", {"admin1:US.OH"}},      // the county is not in the state the text names
        {"Paris, Sweden, Denmark", {"country:DK"}},  // nothing holds in both: the outermost part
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
