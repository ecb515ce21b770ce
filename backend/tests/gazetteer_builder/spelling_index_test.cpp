// The spelling index the builder writes into the gazetteer: each spelling of an area name or form, and of
// a town's or county's own name, with a letter left out, and two for a name that may be misspelt by two,
// maps to its names; the look-ups by spelling read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "db/sqlite.h"
#include "places/gazetteer.h"
#include "write.h"

using namespace gazetteer_builder;
using namespace brevanty;

namespace {

BuiltPlace place(std::string id, std::string level, std::string name, std::optional<std::string> parent,
                 std::optional<int64_t> people = std::nullopt) {
    auto normalized = normalize_place_text(name);
    return BuiltPlace{.id = std::move(id),
                      .level = std::move(level),
                      .name = std::move(name),
                      .country_code = "US",
                      .parent_id = std::move(parent),
                      .population = people,
                      .names = {normalized}};
}

// Illinois, abbreviated "Ills", with Sangamon County and its towns: Springfield, a city; Rochester, a
// village of a long name; Chatham, a town added without counted people.
class SpellingIndex : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_);
        std::vector<BuiltPlace> places{
            place("country:US", "country", "United States", std::nullopt),
            place("admin1:US.IL", "region", "Illinois", "country:US"),
            place("admin2:US.IL.167", "county", "Sangamon County", "admin1:US.IL"),
            place("g:springfield", "locality", "Springfield", "admin2:US.IL.167", 114000),
            place("g:rochester", "locality", "Rochester", "admin2:US.IL.167", 3700),
            place("town:US:chatham", "locality", "Chatham", "admin2:US.IL.167"),
        };
        places[2].names.emplace_back("sangamon");
        std::vector<AbbreviationRow> abbreviations{{"ills", "admin1:US.IL"}}, codes;
        auto written = write_gazetteer(std::move(places), {}, {abbreviations, codes}, file_);
        ASSERT_TRUE(written) << written.error().message;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The spellings of a kind (0 areas, 1 places) that the variant stands for.
    std::set<std::string> spellings_of(const std::string& variant, int64_t kind) const {
        auto conn = db::open_sqlite_plain(file_, db::PlainAccess::ReadOnly, 5000);
        EXPECT_TRUE(conn);
        auto read = conn->prepare(
            "SELECT s.letters FROM spelling_variants v JOIN spellings s ON s.id=v.spelling AND s.kind=v.kind "
            "WHERE v.variant=?1 AND v.kind=?2");
        EXPECT_TRUE(read && read->bind_all(variant, kind));
        std::set<std::string> found;
        while (read && read->step().value_or(false)) found.insert(read->get<std::string>(0).value_or("?"));
        return found;
    }

    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() /
        ("spelling-index-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::path file_ = folder_ / "gazetteer.sqlite";
};

}  // namespace

// The first seven letters of each spelling stand for it, and so do they with one left out, and two for a
// long name.
TEST_F(SpellingIndex, AVariantMapsToTheSpellingsItIsLeftOutOf) {
    struct Case {
        const char* variant;
        int64_t kind;
        std::set<std::string> spellings;
    };
    for (const auto& c : std::initializer_list<Case>{
             {"springf", 1, {"springfield"}},
             {"sprngf", 1, {"springfield"}},
             // two left out of a city's long name, not of a village's
             {"sprnf", 1, {"springfield"}},
             {"rochst", 1, {"rochester"}},
             {"rochs", 1, {}},
             // a county by its own name, two left out of its long name, as a place and as an area
             {"sngmo", 1, {"sangamoncounty"}},
             {"sngmo", 0, {"sangamon", "sangamoncounty"}},
             // one of a double letter left out
             {"ilinoi", 0, {"illinois"}},
             {"ilinoi", 1, {}},
             // a form records abbreviate by is an area's spelling
             {"ill", 0, {"ills"}},
             // a town added without people is never read by its spelling
             {"chatham", 1, {}},
             {"chatam", 1, {}},
             {"uniteds", 0, {"unitedstates"}},
         })
        EXPECT_EQ(spellings_of(c.variant, c.kind), c.spellings) << c.variant << " " << c.kind;
}

TEST_F(SpellingIndex, LookUpsBySpellingReadIt) {
    auto gazetteer = open_gazetteer_readonly(file_);
    ASSERT_TRUE(gazetteer);
    struct Case {
        const char* letters;
        Spelled kind;
        std::size_t most;
        std::vector<NearSpelling> near;
    };
    for (const auto& c : std::initializer_list<Case>{
             {"sprinfgield", Spelled::Places, 1, {{"springfield", 1}}},
             {"sprinfgeld", Spelled::Places, 2, {{"springfield", 2}}},
             {"sprinfgeld", Spelled::Places, 1, {}},
             {"rochestre", Spelled::Places, 1, {{"rochester", 1}}},
             // a village two letters off is not among them
             {"rocheter", Spelled::Places, 2, {{"rochester", 1}}},
             {"rochstre", Spelled::Places, 2, {}},
             {"ilinoise", Spelled::Areas, 2, {{"illinois", 2}}},
             {"ilinoise", Spelled::Places, 2, {}},
         }) {
        auto near = query_spellings_near(*gazetteer, c.kind, c.letters, c.most);
        ASSERT_TRUE(near) << near.error().message;
        EXPECT_EQ(*near, c.near) << c.letters << " within " << c.most;
    }
    auto springfield = query_places_spelled(*gazetteer, "springfield");
    ASSERT_TRUE(springfield && springfield->size() == 1);
    EXPECT_EQ(springfield->front().id, "g:springfield");
    EXPECT_TRUE(query_places_spelled(*gazetteer, "chatham").value_or(std::vector<GazetteerPlace>{{}}).empty());
    auto going_on = query_area_spellings_going_on(*gazetteer, "sang");
    ASSERT_TRUE(going_on);
    EXPECT_EQ(*going_on, (std::vector<AreaSpelling>{{"sangamon", "sangamon", "county"},
                                                    {"sangamoncounty", "sangamon county", "county"}}));
}

// A place lies within an area where walking up from it reaches the area; the walk's steps and the ids on
// the way down order the places as a walk down would meet them.
TEST_F(SpellingIndex, APlaceLiesWithinTheAreasItsParentsReach) {
    auto gazetteer = open_gazetteer_readonly(file_);
    ASSERT_TRUE(gazetteer);
    auto springfield = query_place_by_id(*gazetteer, "g:springfield");
    auto county = query_place_by_id(*gazetteer, "admin2:US.IL.167");
    ASSERT_TRUE(springfield && *springfield && county && *county);
    auto within = [&](const GazetteerPlace& place, const std::string& area) {
        auto found = query_place_within(*gazetteer, place, area);
        EXPECT_TRUE(found);
        return found.value_or(std::nullopt);
    };
    EXPECT_EQ(within(**springfield, "admin1:US.IL"),
              (PlaceWithin{.steps = 2, .from = 0, .path = {"admin2:US.IL.167", "g:springfield"}}));
    EXPECT_EQ(within(**county, "country:US"),
              (PlaceWithin{.steps = 2, .from = 0, .path = {"admin1:US.IL", "admin2:US.IL.167"}}));
    EXPECT_EQ(within(**county, "admin2:US.IL.167"), std::nullopt);
    EXPECT_EQ(within(**springfield, "admin1:US.XX"), std::nullopt);
}
