/*
 * Checks the research evidence helpers against tables of cases: leading_year's reading of a date's
 * year, wikitree_confidence's two-year window, and grade_hit's evidence notes and confidence. Two
 * helpers build a ResultItem and a Query with defaults, so each case lists only what it varies.
 * Each loop tags a failure with the case's date or description. The expectations fix the exact
 * note strings grade_hit writes into its three lists and the order they appear in.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "research/evidence.h"
#include "research/providers.h"

using namespace brevanty;
using namespace brevanty::research;

namespace {

// The starting confidence matters: the cases below show grade_hit keeping it, raising it or
// lowering it.
ResultItem hit(std::string_view type, std::string title, std::string date = "", std::string place = "",
               std::string_view first_confidence = confidence::low) {
    ResultItem item;
    item.record_type = type;
    item.title = std::move(title);
    item.date = std::move(date);
    item.place = std::move(place);
    item.confidence = first_confidence;
    return item;
}

// Unset birth year, place and relatives mean the search gave none; the cases show that blank
// strings for place and relatives count as unset.
Query query(std::string name, std::optional<int32_t> birth_year = std::nullopt,
            std::optional<std::string> place = std::nullopt, std::optional<std::string> relatives = std::nullopt) {
    Query q;
    q.name = std::move(name);
    q.birth_year = birth_year;
    q.place = std::move(place);
    q.relatives = std::move(relatives);
    return q;
}

using Notes = std::vector<std::string>;

}  // namespace

// Accepted forms are four leading digits, or a sign followed by three digits; whatever follows is
// ignored. Traced: "-0451" reads the sign and "045", giving -45; "185" followed by a non-digit
// byte gives nothing, while "1850é" gives 1850.
TEST(LeadingYear, FourDigitsOrASignAndThree) {
    struct Case {
        std::string_view date;
        std::optional<int32_t> year;
    };
    const Case cases[] = {
        {"1850-03-02", 1850}, {"0850", 850},       {"-045", -45},  {"+185", 185}, {"1850", 1850},
        {"abt 1850", {}},     {"185", {}},         {"18.5", {}},   {"", {}},      {"c. 1850", {}},
        {"1850é", 1850},      {"185\xC3\xA9", {}}, {"-0451", -45},
    };
    for (const auto& c : cases) EXPECT_EQ(leading_year(c.date), c.year) << c.date;
}

// Medium needs both a parsed year and an asked year no more than two apart: 1852 against 1850
// differs by 2 and is medium, while 1853 differs by 3 and is low. No parsable year, or no asked
// year, gives low.
TEST(WikiTreeConfidence, WithinTwoYearsOfTheAskedBirthYear) {
    EXPECT_EQ(wikitree_confidence("1852-00-00", 1850), confidence::medium);
    EXPECT_EQ(wikitree_confidence("1853-01-01", 1850), confidence::low);
    EXPECT_EQ(wikitree_confidence("1848", 1850), confidence::medium);
    EXPECT_EQ(wikitree_confidence("c. 1850", 1850), confidence::low);
    EXPECT_EQ(wikitree_confidence("1850", std::nullopt), confidence::low);
}

// The evidence notes and confidence of the search, one case per row.
TEST(GradeHit, NotesAndConfidence) {
    // The three Notes lists are compared as whole vectors, so the expected order of the notes is
    // part of what is tested.
    struct Case {
        const char* what;
        ResultItem hit;
        Query query;
        Notes matching, conflicting, unknown;
        std::string_view confidence;
    };
    const std::string name_exact = "Name matches the search exactly";
    const std::string name_overlaps = "Name overlaps the search";
    const std::string relatives =
        "Known relatives are not available in this result; compare the original profile or record";
    // The rows pin down these rules. An exact name match ignores case, including Å and Ö, but a
    // trailing space breaks it and falls back to overlap. An empty title overlaps any name. A
    // place matches when the asked place lies inside the hit's place ("York" in "New York, USA"),
    // and that raises confidence to medium. The newspaper and archive rows end low with an
    // inspection note in place of name notes.
    const Case cases[] = {
        {"case-insensitive exact name, one year off",
         hit(record_type::tree_profile, "ANNA Lind", "1851-02-03", "", confidence::medium),
         query("anna lind", 1850),
         {name_exact, "Birth year within two years of 1850"},
         {},
         {},
         confidence::medium},
        {"exact name, three years off",
         hit(record_type::tree_profile, "Anna Lind", "1853", "", confidence::low),
         query("Anna Lind", 1850),
         {name_exact},
         {"Recorded year 1853 differs from expected birth year 1850"},
         {},
         confidence::low},
        {"other name within two years keeps its first confidence",
         hit(record_type::tree_profile, "Hanna Berg", "1849", "", confidence::medium),
         query("Anna Lind", 1850),
         {"Birth year within two years of 1850"},
         {},
         {"Name variant requires review"},
         confidence::medium},
        {"Wikidata entry stays low with one name note",
         hit(record_type::knowledge_profile, "Anna Lind"),
         query("Anna Lind", std::nullopt, "Ystad"),
         {name_exact},
         {},
         {"Place unavailable from this search result"},
         confidence::low},
        {"trailing space never matches exactly but overlaps",
         hit(record_type::tree_profile, "Anna Lind"),
         query("Anna Lind "),
         {name_overlaps},
         {},
         {},
         confidence::low},
        {"empty title overlaps every name",
         hit(record_type::tree_profile, ""),
         query("Anna"),
         {name_overlaps},
         {},
         {},
         confidence::low},
        {"Unicode lower case",
         hit(record_type::tree_profile, "ÅSA ÖBERG"),
         query("åsa öberg"),
         {name_exact},
         {},
         {},
         confidence::low},
        {"no leading year",
         hit(record_type::tree_profile, "Anna", "abt 1850"),
         query("Anna", -5),
         {name_exact},
         {},
         {"Birth year unavailable from this search result"},
         confidence::low},
        {"negative years are written with their sign",
         hit(record_type::tree_profile, "Anna", "-045"),
         query("Anna", -50),
         {name_exact},
         {"Recorded year -45 differs from expected birth year -50"},
         {},
         confidence::low},
        {"place inside the hit's place",
         hit(record_type::tree_profile, "Anna", "", "New York, USA"),
         query("Anna", std::nullopt, "York"),
         {name_exact, "Place overlaps York"},
         {},
         {},
         confidence::medium},
        {"other place",
         hit(record_type::tree_profile, "Anna", "", "Leeds"),
         query("Anna", std::nullopt, "York"),
         {name_exact},
         {"Listed place Leeds differs from York"},
         {},
         confidence::low},
        {"blank place and blank relatives add nothing",
         hit(record_type::tree_profile, "Anna", "", "Leeds"),
         query("Anna", std::nullopt, "  ", "   "),
         {name_exact},
         {},
         {},
         confidence::low},
        {"newspaper: inspection note, relatives note, low",
         hit(record_type::newspaper, "Anna", "1850", "York", confidence::medium),
         query("Anna", 1850, "York", "Per"),
         {},
         {},
         {"Search hit requires inspection; the title does not establish a person match", relatives},
         confidence::low},
        {"archive item is low",
         hit(record_type::archive_item, "x", "", "", confidence::medium),
         query("Anna"),
         {},
         {},
         {"Search hit requires inspection; the title does not establish a person match"},
         confidence::low},
    };
    for (const auto& c : cases) {
        // grade_hit changes its argument, so each case grades a copy and the const table stays
        // unchanged.
        ResultItem graded = c.hit;
        grade_hit(graded, c.query);
        // Each failure names its row through c.what.
        EXPECT_EQ(graded.matching_evidence, c.matching) << c.what;
        EXPECT_EQ(graded.conflicting_evidence, c.conflicting) << c.what;
        EXPECT_EQ(graded.unknown_evidence, c.unknown) << c.what;
        EXPECT_EQ(graded.confidence, c.confidence) << c.what;
    }
}
