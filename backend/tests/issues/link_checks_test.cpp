/*
 * Builds small in-memory trees with the fixture helpers, runs find_issues over them and checks the
 * findings that come from links. These are a parent whose age at the child's birth is outside the
 * accepted range, two parent links that point at each other, and a person with no links at all.
 * Tests narrow the output with of_kind or read it through keys_of, so the order of the returned
 * vector is itself under test. The last test fixes the order of every check across one tree and
 * the revision each issue carries, which is the fixture's default of 7.
 */
#include <gtest/gtest.h>

#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::issues;
using namespace brevanty::issues::testing;

namespace {

// Gives the person exactly one birth fact, with the person id plus "-birth" as its id, so the age
// check has a year to work from.
Person born(std::string id, std::string name, const char* year) {
    return person(id, std::move(name), {fact(id + "-birth", "birth", year)});
}

}  // namespace

TEST(ParentAge, Finding) {
    Person parent = born("P", "Pat Lee", "1850");
    Person child = born("C", "Cal Lee", "1840");
    // The fingerprint joins the parent's version, the child's version and the link id, so 5, 6 and
    // L give "5:6:L".
    parent.version = 5;
    child.version = 6;
    // The child is listed before the parent, yet person_ids come out parent first: they follow the
    // link's from and to ends, not the people order.
    const auto found = of_kind(find_issues(tree({child, parent}, {link("L", "P", "C")})), "connection");
    ASSERT_EQ(found.size(), 1u);
    const Issue& issue = found[0];
    EXPECT_EQ(issue.key, "parent_age:L");
    EXPECT_EQ(issue.title, "Check Pat Lee and Cal Lee");
    EXPECT_EQ(issue.explanation,
              "The recorded parent-child dates imply an unusual or impossible age. Approximate dates and "
              "non-biological relationships need human review.");
    EXPECT_EQ(issue.evidence, (std::vector<std::string>{"Pat Lee born 1850", "Cal Lee born 1840",
                                                        "Recorded relationship: biological_parent"}));
    EXPECT_EQ(issue.confidence, "medium");
    EXPECT_EQ(issue.severity, "medium");
    EXPECT_EQ(issue.category, "relationships");
    EXPECT_EQ(issue.fix_effort, "manual");
    EXPECT_EQ(issue.person_ids, (std::vector<std::string>{"P", "C"}));
    EXPECT_EQ(issue.proposed_fact_id, std::nullopt);
    EXPECT_EQ(issue.fingerprint, "5:6:L");
}

// A finding appears when the parent is under 12 or over 80 at the child's birth. Ages of 12 and 80
// pass, 11 and 81 are flagged, and a birth in the parent's own year, age 0, is flagged too.
TEST(ParentAge, Bounds) {
    struct Case {
        const char* parent;
        const char* child;
        const char* kind;
        bool finding;
    };
    // A side with no usable year gives no finding: a BEF parent, or an unknown child. Against an
    // ABT 1850 parent, 1856 gives 11 and 1857 gives 12. The kinds are matched exactly, so
    // step_parent counts while "Parent", "parent" and "spouse" do not.
    const Case cases[] = {
        {"1850", "1862", "biological_parent", false},  // 12
        {"1850", "1861", "biological_parent", true},   // 11
        {"1800", "1880", "biological_parent", false},  // 80
        {"1800", "1881", "biological_parent", true},   // 81
        {"1850", "1850", "biological_parent", true},
        {"BEF 1850", "1700", "biological_parent", false},
        {"1850", "unknown", "biological_parent", false},
        {"ABT 1850", "1856", "biological_parent", true},  // the parent's year is 1845
        {"ABT 1850", "1857", "biological_parent", false},
        {"1850", "1855", "step_parent", true},
        {"1850", "1855", "Parent", false},
        {"1850", "1855", "parent", false},
        {"1850", "1855", "spouse", false},
    };
    // Each case builds a fresh two-person tree, so only the one link L can produce the connection
    // finding.
    for (const auto& c : cases) {
        const auto found = of_kind(
            find_issues(tree({born("P", "Pat", c.parent), born("C", "Cal", c.child)}, {link("L", "P", "C", c.kind)})),
            "connection");
        EXPECT_EQ(found.size(), c.finding ? 1u : 0u) << c.parent << " " << c.child << " " << c.kind;
    }
}

// A name containing "Circular" lifts the age finding's severity to high and leaves the confidence
// at medium. The child born one year after the parent is what makes the age finding exist at all.
TEST(ParentAge, CircularInANameMakesItUrgent) {
    const auto found =
        of_kind(find_issues(tree({born("P", "Circular Sam", "1850"), born("C", "Cal", "1851")}, {link("L", "P", "C")})),
                "connection");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].severity, "high");
    EXPECT_EQ(found[0].confidence, "medium");
}

// Opposite parent links give one cycle finding per link. The spouse link L3 joins no cycle. The
// adoptive link L2 makes Bob, born 1880, the parent of Ann, born 1850, an age of -30, so it also
// gets an age finding. L1 gives 30 and raises none.
TEST(CircularLinks, EachOppositeLinkIsReported) {
    const auto found = of_kind(find_issues(tree({born("A", "Ann", "1850"), born("B", "Bob", "1880")},
                                                {link("L1", "A", "B"), link("L2", "B", "A", "adoptive_parent"),
                                                 link("L3", "A", "B", "spouse")})),
                               "connection");
    // Per link: the age check first, then the circular check.
    EXPECT_EQ(keys_of(found), (std::vector<std::string>{"cycle:L1", "parent_age:L2", "cycle:L2"}));
    const Issue& cycle = found[0];
    EXPECT_EQ(cycle.title, "Circular parent relationship");
    EXPECT_EQ(cycle.explanation,
              "These people appear as parents of each other. Inspect the imported or entered links.");
    // Evidence names the two ends by id rather than by name, in the link's own direction. The
    // cycle fingerprint is just the link id.
    EXPECT_EQ(cycle.evidence, std::vector<std::string>{"A \u2192 B"});
    EXPECT_EQ(cycle.confidence, "high");
    EXPECT_EQ(cycle.severity, "high");
    EXPECT_EQ(cycle.person_ids, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(cycle.fingerprint, "L1");
    EXPECT_EQ(cycle.proposed_fact_id, std::nullopt);
    EXPECT_EQ(found[2].evidence, std::vector<std::string>{"B \u2192 A"});
}

// Ids that are not in the tree still take part in cycles. ghost→B and B→ghost pair up and keep
// "ghost" in person_ids. Neither gets an age finding, since ghost has no birth. The loop N, N2, N3
// yields nothing.
TEST(CircularLinks, SelfLinksAndMissingPeople) {
    const auto found =
        of_kind(find_issues(tree({born("A", "Ann", "1850"), born("B", "Bob", "1880")},
                                 {link("S", "A", "A"), link("G1", "ghost", "B"), link("G2", "B", "ghost"),
                                  link("N", "A", "B"), link("N2", "B", "C"), link("N3", "C", "A")})),
                "connection");
    // A self link is its own parent at age 0 and its own reverse; longer cycles are not looked for.
    EXPECT_EQ(keys_of(found), (std::vector<std::string>{"parent_age:S", "cycle:S", "cycle:G1", "cycle:G2"}));
    EXPECT_EQ(found[1].evidence, std::vector<std::string>{"A \u2192 A"});
    EXPECT_EQ(found[1].person_ids, (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(found[2].evidence, std::vector<std::string>{"ghost \u2192 B"});
    EXPECT_EQ(found[2].person_ids, (std::vector<std::string>{"ghost", "B"}));
}

// With two people and no links, both are unlinked and reported in people order. The fingerprint is
// only the person's version, 12 here.
TEST(Unlinked, Finding) {
    Person ann = person("A", "Ann Lee");
    ann.version = 12;
    const auto found = find_issues(tree({ann, person("B", "Bob")}));
    ASSERT_EQ(found.size(), 2u);
    const Issue& issue = found[0];
    EXPECT_EQ(issue.key, "unlinked:A");
    EXPECT_EQ(issue.kind, "unlinked");
    EXPECT_EQ(issue.title, "Ann Lee is not connected");
    EXPECT_EQ(issue.explanation,
              "This person has no recorded links to anyone in this tree. That may be intentional; review only if you "
              "expected a connection.");
    EXPECT_EQ(issue.evidence, std::vector<std::string>{"Person: Ann Lee"});
    EXPECT_EQ(issue.confidence, "low");
    EXPECT_EQ(issue.severity, "low");
    EXPECT_EQ(issue.category, "disconnected");
    EXPECT_EQ(issue.person_ids, std::vector<std::string>{"A"});
    EXPECT_EQ(issue.fingerprint, "12");
    EXPECT_EQ(found[1].key, "unlinked:B");
}

// A tree of zero or one person gives no unlinked finding. Any link kind counts, and one end is
// enough: C is linked through a godparent link from a missing person, so only D is reported.
TEST(Unlinked, WhoCounts) {
    EXPECT_TRUE(find_issues(tree({})).empty());
    EXPECT_TRUE(find_issues(tree({person("A", "Ann")})).empty());
    const auto found = find_issues(tree({person("A", "Ann"), person("B", "Bob"), person("C", "Cy"), person("D", "Di")},
                                        {link("L", "A", "B", "spouse"), link("M", "ghost", "C", "godparent")}));
    EXPECT_EQ(keys_of(found), std::vector<std::string>{"unlinked:D"});
}

// The two people named Ann give the duplicate finding, and A's two birthplaces give the birthplace
// finding. Each of A's births against the 1800 death gives a chronology finding. L and M are a
// one-year parent gap in each direction and a mutual pair, so each gets an age and a cycle
// finding. C and D have no links.
TEST(Detection, OrderOfTheChecks) {
    // One finding of every kind, in the order the checks run.
    std::vector<Person> people = {
        person(
            "A", "Ann",
            {fact("ab", "birth", "1850", "Cork"), fact("ab2", "birth", "1850", "Derry"), fact("ad", "death", "1800")}),
        person("B", "Ann", {fact("bb", "birth", "1851")}),
        person("C", "Cy"),
        person("D", "Di"),
    };
    const auto found = find_issues(tree(people, {link("L", "A", "B"), link("M", "B", "A")}));
    EXPECT_EQ(keys_of(found), (std::vector<std::string>{"chronology:ab:ad", "chronology:ab2:ad", "birthplace:A",
                                                        "duplicate:A:B", "parent_age:L", "cycle:L", "parent_age:M",
                                                        "cycle:M", "unlinked:C", "unlinked:D"}));
    // Every issue carries the tree's revision, the fixture default of 7.
    for (const auto& issue : found) EXPECT_EQ(issue.revision, 7) << issue.key;
}
