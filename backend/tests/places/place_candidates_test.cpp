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
    }};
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
        EXPECT_EQ(candidate.country, "United States");
    }
    EXPECT_EQ(candidates->front().label, "Springfield, Cook County, Illinois, United States");

    auto resolved = resolve_map_place(fixture.file(), "Springfield", std::nullopt);
    ASSERT_TRUE(resolved);
    EXPECT_FALSE(resolved->has_value());

    // A county part narrows nothing by itself: it only names the country as context.
    auto with_county = match_place_candidates(fixture.file(), "Springfield, Sangamon County");
    ASSERT_TRUE(with_county);
    EXPECT_EQ(with_county->size(), 2u);
}

TEST_F(PlaceCandidates, MatchSetRules) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"Paris, Paris", {"g:paris-fr", "g:paris-us"}},             // each place once
        {"Paris, Texas", {"g:paris-us"}},                            // region gives the context
        {"Paris, Texas, France", {"g:paris-fr", "g:paris-us"}},      // two context countries
        {"Limburg", {}},          // region's country drops the foreign locality of the best rank
        {"Georgia", {"g:georgia-us"}},  // one part gives both the context and the places
        {"Sangamon County, Illinois", {"admin2:US.IL.167"}},
        {"Texas", {"admin1:US.TX"}},
        {"Atlantis, France", {"country:FR"}},
        {"Atlantis", {}},
        {"", {}},
        {" , ;", {}},
    };
    for (const auto& c : cases) {
        auto candidates = match_place_candidates(fixture.file(), c.text);
        ASSERT_TRUE(candidates) << c.text << ": " << candidates.error().message;
        EXPECT_EQ(ids_of(*candidates), c.ids) << c.text;
        std::string confidence = c.ids.size() == 1 ? "high" : "medium";
        for (const auto& candidate : *candidates) EXPECT_EQ(candidate.confidence, confidence) << c.text;

        auto resolved = resolve_map_place(fixture.file(), c.text, std::nullopt);
        ASSERT_TRUE(resolved) << c.text;
        if (c.ids.size() == 1) {
            ASSERT_TRUE(resolved->has_value()) << c.text;
            EXPECT_EQ((*resolved)->id, c.ids.front());
        } else {
            EXPECT_FALSE(resolved->has_value()) << c.text;
        }
    }
}

TEST_F(PlaceCandidates, FieldsFollowTheLevel) {
    auto county = match_place_candidates(fixture.file(), "Sangamon");
    ASSERT_TRUE(county);
    ASSERT_EQ(county->size(), 1u);
    EXPECT_EQ(county->front().county, "Sangamon County");
    EXPECT_EQ(county->front().locality, "");
    EXPECT_EQ(county->front().region, "");
    EXPECT_EQ(county->front().country, "United States");

    auto region = match_place_candidates(fixture.file(), "tx");
    ASSERT_TRUE(region);
    ASSERT_EQ(region->size(), 1u);
    EXPECT_EQ(region->front().region, "Texas");
    EXPECT_EQ(region->front().label, "Texas, United States");

    auto country = match_place_candidates(fixture.file(), "FRANCE!");
    ASSERT_TRUE(country);
    ASSERT_EQ(country->size(), 1u);
    const auto& only = country->front();
    EXPECT_EQ(only.locality + only.county + only.region, "");
    EXPECT_EQ(only.country, "France");
    EXPECT_EQ(only.label, "France");
    EXPECT_FALSE(only.requires_confirmation);
}

TEST_F(PlaceCandidates, BuildCandidateTakesTheGivenConfidence) {
    auto gazetteer = open_gazetteer_readonly(fixture.file());
    ASSERT_TRUE(gazetteer);
    GazetteerPlace hamlet{.id = "g:georgia-za", .level = "hamlet", .name = "Georgia", .country_code = "ZA"};
    auto candidate = build_offline_place_candidate(*gazetteer, hamlet, "low", "Because");
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->label, "Georgia, South Africa");
    EXPECT_EQ(candidate->locality + candidate->county + candidate->region, "");
    EXPECT_EQ(candidate->country, "South Africa");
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
        {"Springfield", "FR", "country:FR", "France"},               // two bytes: a country code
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
