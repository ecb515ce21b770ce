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

// The text's candidates, by id, all of this confidence; the map settles the text exactly when the
// confidence is high.
void expect_candidates(const TestGazetteer& fixture, const char* text, const std::vector<std::string>& ids,
                       std::string_view confidence) {
    auto candidates = match_place_candidates(fixture.file(), text);
    ASSERT_TRUE(candidates) << text << ": " << candidates.error().message;
    EXPECT_EQ(ids_of(*candidates), ids) << text;
    for (const auto& candidate : *candidates) EXPECT_EQ(candidate.confidence, confidence) << text;
    auto resolved = resolve_map_place(fixture.file(), text, std::nullopt);
    ASSERT_TRUE(resolved) << text;
    if (confidence == "high") {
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
        {"San Francisco, USA", {"g:sf-us"}},                           // the county in Guatemala adds no country
        {"San Francisco", {"admin2:GT.04.01", "g:sf-gt", "g:sf-us"}},  // alone, places of two countries
        {"Springfield, Sangamon County", {"g:spring-b"}},
        {"Springfield, Cook, Illinois, USA", {"g:spring-a"}},
        {"Springfield, Washoe, USA", {"admin2:US.NV.031"}},  // a county that holds none is the answer
        {"Paris, Texas, France", {"g:paris-fr"}},  // the country holds the answer; a state abroad says nothing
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
        {"g:burton", "locality", "Burton", "GB", "admin2:GB.WLS.P", {"burton"}},
        {"g:ruthin", "locality", "Ruthin", "GB", "admin2:GB.WLS.D", {"ruthin"}},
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
    expect("Burton, Denbighshire, Wales", {"admin2:GB.WLS.D"}, "high");
    expect("Burton, Flintshire", {"admin2:GB.WLS.F"}, "high");
    expect("Burton, England", {"admin1:GB.ENG"}, "high");
    // A county of that name abroad says nothing of where the town lies.
    expect("Belfast, Antrim, Northern Ireland", {"g:belfast"}, "high");
}

// After a first part the gazetteer does not know, a later part is read as the area the place lies
// in; a town it names is no certain answer, unless the first part is a site within that town.
TEST_F(RegionsAndCounties, AnUnknownFirstPartLiesInTheLaterParts) {
    expect("Little Compton, Newport, RI", {"admin2:US.RI.005"}, "high");
    expect("Lathom, Chester, England", {"admin1:GB.ENG"}, "high");
    expect("Lathom, Chester", {"admin2:US.PA.029", "g:chester"}, "medium");
    expect("Llanfwrog, Ruthin", {"g:ruthin"}, "medium");
    expect("St Mary's Church, Newport, RI", {"g:newport-ri"}, "high");
    expect("Newport, RI", {"g:newport-ri"}, "high");
}

// A single part naming places of several kinds or countries offers them all; never one of them.
TEST_F(RegionsAndCounties, ASingleNameOfSeveralKindsOffersThemAll) {
    expect("Cornwall", {"admin2:GB.ENG.K", "g:cornwall-on", "g:cornwall-pa"}, "medium");
    expect("Norfolk", {"admin2:GB.ENG.N", "country:NF", "g:norfolk-va"}, "medium");
    expect("Norfolk Island", {"country:NF"}, "high");
    expect("Flintshire", {"admin2:GB.WLS.F"}, "high");
}

// A text that names a country gives no candidate outside it.
TEST_F(RegionsAndCounties, ANamedCountryHoldsTheAnswer) {
    expect("Madrid, Madrid, Madrid, Spain", {"g:madrid-es"}, "high");
    expect("Madrid, Spain", {"g:madrid-es"}, "high");
    expect("Madrid, Colombia", {"g:madrid-co"}, "high");
    expect("Burton, Spain", {"country:ES"}, "high");
}
