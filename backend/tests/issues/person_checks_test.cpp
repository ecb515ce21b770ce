/*
 * Runs find_issues over one-person trees to test the checks that look only inside a person. One is
 * a birth fact whose date range lies wholly after a death fact. The other is birth facts that name
 * places that still differ once normalised. findings_for sets the person's version to 3 before
 * building the tree, so chronology fingerprints start with "3:". Most tests read the findings of
 * one kind. The last one checks how the two kinds interleave across several people.
 */
#include <gtest/gtest.h>

#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::issues;
using namespace brevanty::issues::testing;

namespace {

// Takes the person by value so it can stamp version 3 on it and move it into the tree.
std::vector<Issue> findings_for(Person p, std::string_view kind) {
    p.version = 3;
    return of_kind(find_issues(tree({std::move(p)})), kind);
}

}  // namespace

TEST(Chronology, DeathBeforeBirthFinding) {
    const auto found =
        findings_for(person("p1", "Ann Lee", {fact("b1", "birth", "1850"), fact("d1", "death", "1840")}), "chronology");
    ASSERT_EQ(found.size(), 1u);
    const Issue& issue = found[0];
    EXPECT_EQ(issue.key, "chronology:b1:d1");
    EXPECT_EQ(issue.title, "Ann Lee: death before birth");
    EXPECT_EQ(issue.explanation,
              "The deterministic date ranges do not overlap: death is entirely before birth. Keep the original date "
              "text and compare the cited records before editing either fact.");
    EXPECT_EQ(issue.evidence,
              (std::vector<std::string>{"Birth: 1850 (recorded year 1850)", "Death: 1840 (recorded year 1840)"}));
    EXPECT_EQ(issue.confidence, "high");
    EXPECT_EQ(issue.severity, "high");
    EXPECT_EQ(issue.category, "chronology");
    EXPECT_EQ(issue.fix_effort, "quick");
    EXPECT_EQ(issue.person_ids, std::vector<std::string>{"p1"});
    // The proposed fact is the death fact. The fingerprint joins the version with the two recorded
    // years, so 3, 1850 and 1840 give "3:1850:1840".
    EXPECT_EQ(issue.proposed_fact_id, "d1");
    EXPECT_EQ(issue.merge_candidate, std::nullopt);
    EXPECT_EQ(issue.revision, 7);
    EXPECT_EQ(issue.fingerprint, "3:1850:1840");
}

TEST(Chronology, WhichDatesConflict) {
    struct Case {
        const char* birth;
        const char* death;
        bool finding;
    };
    // A finding needs the death's latest year to fall below the birth's earliest year, so equal
    // years overlap and pass. BEF 1850 ends before an 1850 birth, and an AFT 1850 birth starts
    // after an 1850 death, so both conflict. A blank or unparsed date on either side gives
    // nothing, and spaces, day and month around the year are accepted.
    const Case cases[] = {
        {"1850", "ABT 1848", false},  // the death may reach 1853
        {"1850", "BEF 1850", true},  {"AFT 1850", "1850", true},
        {"BEF 1850", "1800", false},  // no earliest birth year
        {"1850", "AFT 1800", false},  // no latest death year
        {"1850", "1850", false},     {"1850", "unknown", false},
        {"", "1800", false},         {" 12 MAR 1850 ", "1849", true},
    };
    for (const auto& c : cases) {
        const auto found = findings_for(
            person("p1", "Ann", {fact("b1", "birth", c.birth), fact("d1", "death", c.death)}), "chronology");
        EXPECT_EQ(found.size(), c.finding ? 1u : 0u) << c.birth << " / " << c.death;
    }
}

// Only the exact kinds "birth" and "death" are compared, so "Birth" and "Death" are skipped. Two
// births by two deaths give four findings, ordered by birth and then by death, in fact order.
TEST(Chronology, EveryBirthAgainstEveryDeathInFactOrder) {
    const auto found =
        findings_for(person("p1", "Ann",
                            {fact("b1", "birth", "1850"), fact("b2", "birth", "1860"), fact("d1", "death", "1801"),
                             fact("d2", "death", "1802"), fact("x", "Birth", "1900"), fact("y", "Death", "1700")}),
                     "chronology");
    EXPECT_EQ(keys_of(found), (std::vector<std::string>{"chronology:b1:d1", "chronology:b1:d2", "chronology:b2:d1",
                                                        "chronology:b2:d2"}));
    EXPECT_EQ(found[3].evidence[0], "Birth: 1860 (recorded year 1860)");
    // The fourth pair is b2 against d2, so its fingerprint carries 1860 and 1802.
    EXPECT_EQ(found[3].fingerprint, "3:1860:1802");
}

// b3 names no place and is left out of the evidence and the fingerprint. The blank-date b2 still
// takes part with its place.
TEST(Birthplace, VariationFinding) {
    const auto found = findings_for(
        person("p1", "Ann Lee",
               {fact("b1", "birth", "1850", "Cork"), fact("b2", "birth", " ", "Dublin"), fact("b3", "birth", "1851")}),
        "birthplace");
    ASSERT_EQ(found.size(), 1u);
    const Issue& issue = found[0];
    EXPECT_EQ(issue.key, "birthplace:p1");
    EXPECT_EQ(issue.title, "Ann Lee: possible birthplace variation");
    EXPECT_EQ(issue.explanation,
              "Multiple birth facts name different places. Historical place names and changing boundaries may explain "
              "the variation; keep every source fact and record how the places relate.");
    // Birth facts in stored order: by date text, so the blank date comes first.
    EXPECT_EQ(issue.evidence, (std::vector<std::string>{"Birthplace: Dublin", "Birthplace: Cork \u00b7 1850"}));
    EXPECT_EQ(issue.confidence, "medium");
    EXPECT_EQ(issue.severity, "medium");
    EXPECT_EQ(issue.category, "place_conflicts");
    EXPECT_EQ(issue.fix_effort, "assisted");
    EXPECT_EQ(issue.person_ids, std::vector<std::string>{"p1"});
    EXPECT_EQ(issue.proposed_fact_id, std::nullopt);
    // Entries sorted by bytes: "b1:1850:cork" < "b2: :dublin".
    EXPECT_EQ(issue.fingerprint, "b1:1850:cork|b2: :dublin");
}

// Places are compared after normalising case and punctuation, so "Cork." matches "Cork" and
// "boston ma" matches "Boston, MA". An empty place, or one that normalises to nothing such as "?",
// is not a second place, and a single birth fact cannot vary.
TEST(Birthplace, WhichPlacesDiffer) {
    struct Case {
        std::vector<std::string> places;
        bool finding;
    };
    const Case cases[] = {
        {{"Cork", "Cork."}, false},
        {{"Boston, MA", "boston ma"}, false},
        {{"Boston", "Boston, Lincolnshire"}, true},
        {{"Cork", "?"}, false},
        {{"Cork"}, false},
        {{"Cork", "", "Dublin"}, true},
    };
    for (const auto& c : cases) {
        std::vector<Fact> facts;
        // Every fact here shares the date 1850, so only the places can make the birth facts
        // differ.
        for (std::size_t i = 0; i < c.places.size(); ++i)
            facts.push_back(fact("b" + std::to_string(i), "birth", "1850", c.places[i]));
        EXPECT_EQ(findings_for(person("p1", "Ann", facts), "birthplace").size(), c.finding ? 1u : 0u)
            << ::testing::PrintToString(c.places);
    }
}

TEST(Birthplace, EvidenceAndFingerprintOfOddPlaces) {
    // A place of spaces is shown but leaves the fingerprint; a place that normalises to nothing
    // is in both, its entry ending in ":".
    const auto found = findings_for(
        person("p1", "Ann",
               {fact("z", "birth", "1850", "Dublin"), fact("a", "birth", "", "Cork"), fact("m", "birth", "1851", "  "),
                fact("q", "birth", "1852", "?"), fact("c", "Birth", "1853", "Paris")}),
        "birthplace");
    ASSERT_EQ(found.size(), 1u);
    // The capitalised "Birth" fact c, with Paris, takes no part. Evidence follows the date text,
    // "" then 1850, 1851 and 1852, and adds the " · year" suffix only when a date is present.
    EXPECT_EQ(found[0].evidence, (std::vector<std::string>{"Birthplace: Cork", "Birthplace: Dublin \u00b7 1850",
                                                           "Birthplace:    \u00b7 1851", "Birthplace: ? \u00b7 1852"}));
    // Fingerprint entries are id:date:normalised place, sorted by bytes into a, q, z.
    EXPECT_EQ(found[0].fingerprint, "a::cork|q:1852:|z:1850:dublin");
}

// The fingerprint holds the date text and not just the year, so adding ABT to the same year
// changes it.
TEST(Birthplace, ChangedBirthDateChangesFingerprint) {
    auto fingerprint = [](const char* date) {
        const auto found = findings_for(
            person("p1", "Ann", {fact("b1", "birth", date, "Cork"), fact("b2", "birth", "1850", "Dublin")}),
            "birthplace");
        return found.at(0).fingerprint;
    };
    EXPECT_NE(fingerprint("1850"), fingerprint("ABT 1850"));
}

// The two people share a spouse link only so that no unlinked finding is added. Output follows the
// people order, q then p, not id order. Within each person the chronology findings come before the
// birthplace finding.
TEST(PersonChecks, ChronologyBeforeBirthplacePerPersonInPeopleOrder) {
    auto troubled = [](std::string id) {
        return person(id, id,
                      {fact(id + "b1", "birth", "1850", "Cork"), fact(id + "b2", "birth", "1851", "Dublin"),
                       fact(id + "d", "death", "1800")});
    };
    const auto found = find_issues(tree({troubled("q"), troubled("p")}, {link("r", "q", "p", "spouse")}));
    EXPECT_EQ(keys_of(found), (std::vector<std::string>{"chronology:qb1:qd", "chronology:qb2:qd", "birthplace:q",
                                                        "chronology:pb1:pd", "chronology:pb2:pd", "birthplace:p"}));
}
