/*
 * Tests the in-memory duplicate finder and its helpers, building trees with the fixture's person,
 * fact, cited, link and tree helpers instead of a database. duplicates runs find_issues on a built
 * snapshot and keeps only the duplicate issues. Siblings builds the common case of two same-named
 * children of one dated parent, and most cases check its titles, evidence lines and merge
 * candidate. Further tests cover Kinship lookups by role, joined_person_labels,
 * choose_merge_survivor, is_merge_eligible, and how a group sharing one name is cut down once it
 * has 51 members.
 */
#include <gtest/gtest.h>

#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::issues;
using namespace brevanty::issues::testing;

namespace {

// The four duplicate classes; each title ends with the first person's name after the colon.
constexpr const char* strong_title = "Strong duplicate candidate: John Smith";
constexpr const char* conflicting_title = "Conflicting evidence / unlikely duplicate: John Smith";
constexpr const char* possible_title = "Possible duplicate requiring review: John Smith";
constexpr const char* insufficient_title = "Insufficient evidence: John Smith";
constexpr const char* absent_years = "Unknown: one or both birth dates are absent or too imprecise to compare.";

std::string provenance(int a, int b) {
    return "Provenance: cited facts \u2014 " + std::to_string(a) + " / " + std::to_string(b) +
           "; imported or user-entered evidence still requires source review.";
}

std::vector<Issue> duplicates(std::vector<Person> people, std::vector<Relationship> relationships = {}) {
    return of_kind(find_issues(tree(std::move(people), std::move(relationships))), "duplicate");
}

// Two John Smiths born in the given years, both children of Pat Smith (born 1820).
struct Siblings {
    // The birth fact is pushed in the constructor, so facts[0] of a and b is always the birth that
    // DifferentPlacesAddEvidenceOnly edits.
    Person a = person("A", "John Smith");
    Person b = person("B", "John Smith");
    Person parent = person("P", "Pat Smith", {fact("pb", "birth", "1820")});

    Siblings(const char* year_a, const char* year_b) {
        a.facts.push_back(fact("ab", "birth", year_a));
        b.facts.push_back(fact("bb", "birth", year_b));
    }
    // The two parent links come first and extra links follow, which is why fingerprints list l1
    // and l2 ahead of anything added.
    std::vector<Issue> run(std::vector<Relationship> extra = {}) const {
        std::vector<Relationship> links = {link("l1", "P", "A"), link("l2", "P", "B")};
        links.insert(links.end(), extra.begin(), extra.end());
        return duplicates({a, b, parent}, links);
    }
};

}  // namespace

TEST(Duplicates, NameOnlyPair) {
    Person a = person("A", "John Smith");
    // Names that differ only in case still match; with no dates or relatives the pair is only
    // insufficient evidence.
    Person b = person("B", "john smith");
    a.version = 4;
    b.version = 2;
    const auto found = duplicates({a, b});
    ASSERT_EQ(found.size(), 1u);
    const Issue& issue = found[0];
    EXPECT_EQ(issue.key, "duplicate:A:B");
    EXPECT_EQ(issue.kind, "duplicate");
    EXPECT_EQ(issue.title, insufficient_title);
    EXPECT_EQ(issue.confidence, "low");
    EXPECT_EQ(issue.severity, "medium");
    EXPECT_EQ(issue.category, "duplicates");
    EXPECT_EQ(issue.fix_effort, "manual");
    EXPECT_EQ(issue.explanation,
              "The names align, but dates or family evidence are incomplete. Do not infer identity from the name "
              "alone.");
    EXPECT_EQ(issue.evidence,
              (std::vector<std::string>{"Supporting: matching recorded name \u2014 John Smith / john smith",
                                        absent_years, provenance(0, 0)}));
    EXPECT_EQ(issue.person_ids, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(issue.proposed_fact_id, std::nullopt);
    EXPECT_EQ(issue.merge_candidate, std::nullopt);
    // The fingerprint is the two versions, 4 and 2, then the relationships of the pair, which is
    // empty here.
    EXPECT_EQ(issue.fingerprint, "4:2:");
}

TEST(Duplicates, StrongPairWithMergeCandidate) {
    Siblings pair("1850", "1851");
    pair.b.facts.push_back(cited(fact("bd", "death", "1900")));
    // The spouse link joins neither A nor B, so it appears in neither the evidence nor the
    // fingerprint.
    const auto found = pair.run({link("l3", "X", "Y", "spouse")});
    ASSERT_EQ(found.size(), 1u);
    const Issue& issue = found[0];
    EXPECT_EQ(issue.title, strong_title);
    EXPECT_EQ(issue.confidence, "high");
    EXPECT_EQ(issue.explanation,
              "Several deterministic identifiers align, including a family connection. This is an evidence "
              "classification, not a calibrated probability; confirm original sources before merging.");
    // Each sibling list holds the other person, labelled with birth and death years, and is
    // reported as Unknown; the cited death gives B one cited fact.
    EXPECT_EQ(issue.evidence, (std::vector<std::string>{
                                  "Supporting: matching recorded name \u2014 John Smith / John Smith",
                                  "Supporting: close birth years \u2014 1850 / 1851",
                                  "Supporting: parents \u2014 Pat Smith (b. 1820) / Pat Smith (b. 1820)",
                                  "Unknown: siblings \u2014 John Smith (b. 1851; d. 1900) / John Smith (b. 1850)",
                                  provenance(0, 1),
                              }));
    EXPECT_EQ(issue.fingerprint, "1:1:l1:P:A:biological_parent|l2:P:B:biological_parent");
    // B has more facts, so B is kept.
    EXPECT_EQ(issue.merge_candidate, (MergeCandidate{"B", "A"}));
}

TEST(Duplicates, BirthYearsDecideClassAndMergeCandidate) {
    struct Case {
        const char* year_a;
        const char* year_b;
        const char* title;  // nullptr: no finding
        bool merge_candidate;
    };
    // Birth years at most two apart with a shared parent are strong, a gap of three gives no
    // finding either way round, and "BEF 1850" cannot be compared, so that pair stays insufficient
    // despite the 30-year gap.
    const Case cases[] = {
        {"1850", "1850", strong_title, true},     {"1850", "1851", strong_title, true},
        {"1850", "1852", strong_title, false},  // strong, but the re-check wants at most one year
        {"1850", "1853", nullptr, false},         {"1853", "1850", nullptr, false},
        {"1850", "", insufficient_title, false},  {"BEF 1850", "1880", insufficient_title, false},
        {"ABT 1850", "1846", strong_title, true},  // about 1850 starts at 1845
    };
    for (const auto& c : cases) {
        const auto found = Siblings(c.year_a, c.year_b).run();
        if (!c.title) {
            EXPECT_TRUE(found.empty()) << c.year_a << " / " << c.year_b;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.year_a << " / " << c.year_b;
        EXPECT_EQ(found[0].title, c.title) << c.year_a << " / " << c.year_b;
        EXPECT_EQ(found[0].merge_candidate.has_value(), c.merge_candidate) << c.year_a << " / " << c.year_b;
    }
}

TEST(Duplicates, CloseYearsWithoutSharedRelativeArePossible) {
    // Years two apart but no shared relative gives the middle class, with medium confidence.
    const auto found = duplicates({person("A", "John Smith", {fact("a", "birth", "1850")}),
                                   person("B", "John Smith", {fact("b", "birth", "1852")})});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, possible_title);
    EXPECT_EQ(found[0].confidence, "medium");
    EXPECT_EQ(found[0].evidence[1], "Supporting: close birth years \u2014 1850 / 1852");
}

TEST(Duplicates, DifferentParentsContradict) {
    // Quinn's death text is blank, so his label shows no year; Pat has no birth fact, so his label
    // is his bare name.
    const auto found = duplicates({person("A", "John Smith", {fact("a", "birth", "1850")}),
                                   person("B", "John Smith", {fact("b", "birth", "1850")}), person("P", "Pat Smith"),
                                   person("Q", "Quinn Smith", {fact("q", "death", " ")})},
                                  {link("l1", "P", "A"), link("l2", "Q", "B")});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, conflicting_title);
    EXPECT_EQ(found[0].confidence, "low");
    EXPECT_EQ(found[0].explanation,
              "Family or biographical evidence conflicts with the name match. Different parents can reflect adoption, "
              "step-parenting, or an error, but this record pair is not eligible for a merge suggestion.");
    EXPECT_EQ(found[0].evidence[2], "Contradiction: parents \u2014 Pat Smith / Quinn Smith");
    EXPECT_EQ(found[0].merge_candidate, std::nullopt);
}

TEST(Duplicates, OneSidedRelativesAreUnknown) {
    // Only A has a parent and a partner, so both relative lines are Unknown with an empty second
    // side; Z is no person in the tree and is labelled Unknown person.
    const auto found = duplicates({person("A", "John Smith"), person("B", "John Smith"), person("P", "Pat Smith")},
                                  {link("l1", "P", "A"), link("l2", "A", "Z", "partner")});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, insufficient_title);
    EXPECT_EQ(found[0].evidence,
              (std::vector<std::string>{"Supporting: matching recorded name \u2014 John Smith / John Smith",
                                        absent_years, "Unknown: parents \u2014 Pat Smith / ",
                                        "Unknown: spouses or partners \u2014 Unknown person / ", provenance(0, 0)}));
}

TEST(Duplicates, Contradictions) {
    struct Case {
        const char* name;
        const char* sex_a;
        const char* sex_b;
        const char* death_a;
        const char* death_b;
        const char* title;
        // The evidence slice from index 4 to the last line skips name, years, parents and
        // siblings, and the provenance line at the end.
        std::vector<std::string> extra_lines;  // between the relatives and the provenance line
        bool merge_candidate;
    };
    const Case cases[] = {
        {"same sex in other case", "M", "m", "", "", strong_title, {}, true},
        {"sex differs",
         "M",
         "F",
         "",
         "",
         conflicting_title,
         {"Contradiction: recorded sex differs \u2014 M / F"},
         false},
        {"one sex blank", "M", " ", "", "", strong_title, {}, true},
        {"stored sex compared untrimmed",
         "M",
         " m",
         "",
         "",
         conflicting_title,
         {"Contradiction: recorded sex differs \u2014 M /  m"},
         false},
        {"death ranges apart",
         "",
         "",
         "1900",
         "1910",
         conflicting_title,
         {"Contradiction: recorded death date ranges do not overlap."},
         false},
        {"death ranges overlap, starts apart", "", "", "ABT 1900", "1903", strong_title, {}, false},
        {"death starts one apart",
         "",
         "",
         "1900",
         "1901",
         conflicting_title,
         {"Contradiction: recorded death date ranges do not overlap."},
         false},
        {"open death ranges", "", "", "BEF 1900", "AFT 1850", strong_title, {}, true},
        {"one death unreadable", "", "", "1900", "unknown", strong_title, {}, true},
    };
    // Every case uses equal 1850 births and the shared parent, so only sex and death dates change
    // the outcome.
    for (const auto& c : cases) {
        Siblings pair("1850", "1850");
        pair.a.sex = c.sex_a;
        pair.b.sex = c.sex_b;
        if (*c.death_a) pair.a.facts.push_back(fact("ad", "death", c.death_a));
        if (*c.death_b) pair.b.facts.push_back(fact("bd", "death", c.death_b));
        const auto found = pair.run();
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].title, c.title) << c.name;
        const auto& evidence = found[0].evidence;
        // Relies on at least five evidence lines; each case is asserted to have one finding first,
        // and Siblings always yields the four fixed lines plus provenance.
        std::vector<std::string> extra(evidence.begin() + 4, evidence.end() - 1);
        EXPECT_EQ(extra, c.extra_lines) << c.name;
        EXPECT_EQ(found[0].merge_candidate.has_value(), c.merge_candidate) << c.name;
    }
}

TEST(Duplicates, DifferentPlacesAddEvidenceOnly) {
    Siblings pair("1850", "1850");
    pair.a.facts[0].place = "Cork";
    pair.b.facts[0].place = "Dublin";
    const auto found = pair.run();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, strong_title);
    // Differing places add a contradiction line at index 4 but leave the class strong and the pair
    // mergeable.
    EXPECT_EQ(found[0].evidence[4],
              "Contradiction: recorded birth or death places differ; historical jurisdictions and migrations still "
              "need review.");
    EXPECT_TRUE(found[0].merge_candidate.has_value());

    Siblings same("1850", "1850");
    same.a.facts[0].place = "Cork";
    same.b.facts[0].place = "Dublin";
    // Once both people have a birth in a place that matches "cork" ignoring case and the trailing
    // dot, no place line is added and only the five base lines remain.
    same.b.facts.push_back(fact("bb2", "birth", "1850", "cork."));
    EXPECT_EQ(same.run()[0].evidence.size(), 5u);  // the birth places share "cork"
}

TEST(Duplicates, DirectlyLinkedPeopleAreNoMergeCandidates) {
    // The link makes B the parent of A, so each sees the other as a relative, and the pair is
    // conflicting despite matching names and close years.
    const auto found = duplicates({person("A", "John Smith", {fact("a", "birth", "1850")}),
                                   person("B", "John Smith", {fact("b", "birth", "1851")})},
                                  {link("l1", "B", "A")});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, conflicting_title);
    EXPECT_EQ(found[0].evidence,
              (std::vector<std::string>{
                  "Supporting: matching recorded name \u2014 John Smith / John Smith",
                  "Supporting: close birth years \u2014 1850 / 1851",
                  "Unknown: parents \u2014 John Smith (b. 1851) / ",
                  "Unknown: children \u2014  / John Smith (b. 1850)",
                  "Contradiction: the records are directly linked in this tree, so they should not be merged as "
                  "duplicates.",
                  provenance(0, 0),
              }));
    // Only the one link touching the pair enters the fingerprint.
    EXPECT_EQ(found[0].fingerprint, "1:1:l1:B:A:biological_parent");
}

TEST(Duplicates, WhichNamesPair) {
    auto with_variants = [](std::string id, std::string name, std::vector<std::string> variants) {
        Person p = person(std::move(id), std::move(name));
        p.variants = std::move(variants);
        return p;
    };
    // Sharing only a variant is no name match.
    EXPECT_TRUE(duplicates({with_variants("A", "Ann Lee", {"Lee"}), with_variants("B", "Mary Lee", {"Lee"})}).empty());
    // A variant of one equal to the other's name is.
    const auto by_variant =
        duplicates({with_variants("A", "Ann Lee", {}), with_variants("B", "Nan Lee", {"Ann  LEE"})});
    ASSERT_EQ(by_variant.size(), 1u);
    EXPECT_EQ(by_variant[0].evidence[0], "Supporting: matching recorded name \u2014 Ann Lee / Nan Lee");
    // A pair sharing several keys is taken once.
    EXPECT_EQ(
        duplicates({with_variants("A", "Ann Lee", {"Nan"}), with_variants("B", "Ann Lee", {"Nan", "ann lee"})}).size(),
        1u);
}

TEST(Duplicates, NamelessPeopleArePassedOver) {
    // The import names nameless people "Unknown person"; they must not all pair with each other.
    std::vector<Person> people;
    // Forty placeholder people would give 780 pairs; both the exact placeholder and empty names
    // are skipped.
    for (int i = 0; i < 40; ++i) people.push_back(person("u" + std::to_string(i), "Unknown person"));
    people.push_back(person("e1", ""));
    people.push_back(person("e2", ""));
    people.push_back(person("n1", "unknown person"));
    people.push_back(person("n2", "Unknown person "));
    // "unknown person" and "Unknown person " differ from the placeholder as stored, so they are
    // not skipped, yet they match each other under case and space folding.
    EXPECT_EQ(keys_of(duplicates(people)), std::vector<std::string>{"duplicate:n1:n2"});
    // A named person whose variant is the placeholder pairs with none of them either.
    Person named = person("a", "Ann");
    named.variants = {"Unknown person"};
    EXPECT_TRUE(duplicates({named, person("u", "Unknown person")}).empty());
}

TEST(Duplicates, PairOrderFollowsPeopleOrder) {
    std::vector<Person> people = {person("1", "Ann"), person("2", "Bob"), person("3", "Ann"), person("4", "Bob"),
                                  person("5", "Ann")};
    people[1].variants = {"Ann"};
    // Person 2 (Bob with variant Ann) matches every Ann and Bob 4; keys run by the first person's
    // position, then the second's, and a pair is listed once however many names it shares.
    EXPECT_EQ(keys_of(duplicates(people)),
              (std::vector<std::string>{"duplicate:1:2", "duplicate:1:3", "duplicate:1:5", "duplicate:2:3",
                                        "duplicate:2:4", "duplicate:2:5", "duplicate:3:5"}));
}

TEST(Kinship, RelatedPeopleByRole) {
    // link defaults to biological_parent; the other kinds probe which texts count as parent or
    // partner, plus a self link and a repeated mum link.
    const std::vector<Relationship> links = {
        link("1", "mum", "me"),
        link("2", "dad", "me", "adoptive_parent"),
        link("3", "mum", "sis"),
        link("4", "dad", "bro", "_parent"),
        link("5", "me", "kid"),
        link("6", "me", "wife", "spouse"),
        link("7", "ex", "me", "partner"),
        link("8", "me", "friend", "godparent"),
        link("9", "me", "me", "partner"),
        link("10", "mum", "me"),
        link("11", "gran", "mum", "Parent"),
    };
    const TreeSnapshot snapshot = tree({}, links);
    const Kinship kinship(snapshot.relationships);
    using Ids = std::vector<std::string_view>;
    // adoptive_parent and "_parent" count as parents, while "Parent" (gran to mum) and godparent
    // do not; results are sorted by id and listed once, although mum is linked twice.
    EXPECT_EQ(kinship.related_people("me", "parent"), (Ids{"dad", "mum"}));
    EXPECT_EQ(kinship.related_people("me", "child"), (Ids{"kid"}));
    EXPECT_EQ(kinship.related_people("me", "partner"), (Ids{"ex", "me", "wife"}));
    // Siblings are the other children of one's parents: sis via mum and bro via dad.
    EXPECT_EQ(kinship.related_people("me", "sibling"), (Ids{"bro", "sis"}));
    EXPECT_EQ(kinship.related_people("me", "cousin"), Ids{});
    EXPECT_EQ(kinship.related_people("mum", "parent"), Ids{});
    EXPECT_EQ(kinship.related_people("nobody", "parent"), Ids{});
    EXPECT_TRUE(kinship.are_directly_linked("friend", "me"));
    // The friend link through godparent and the self-partner link both count as direct links;
    // sharing a parent does not.
    EXPECT_TRUE(kinship.are_directly_linked("me", "me"));
    EXPECT_FALSE(kinship.are_directly_linked("sis", "me"));
    const auto of_me = kinship.links_of("me");
    // Indices into relationships of every link with "me" at either end, in order; the self link
    // (index 8) appears once.
    EXPECT_EQ(std::vector<uint32_t>(of_me.begin(), of_me.end()), (std::vector<uint32_t>{0, 1, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(kinship.links_of("nobody").empty());
}

TEST(Kinship, JoinedLabels) {
    const std::vector<Person> people = {
        person("a", "Zed", {fact("b", "birth", "1850"), fact("d", "death", "1900")}),
        person("b", "Amy", {fact("b1", "birth", "  "), fact("b2", "birth", "1851"), fact("d", "death", "ABT 1900")}),
        person("c", "Bea", {fact("b", "birth", " 1852 ")}),
        person("d", "amy"),
    };
    const TreeSnapshot snapshot = tree(people);
    const PersonIndex index(snapshot.people);
    // Labels are sorted by bytes and an unknown id becomes "Unknown person". Only Amy's first
    // birth fact is used, and its blank text gives no part, so her 1851 birth is not shown. Bea's
    // date is shown untrimmed.
    EXPECT_EQ(joined_person_labels({"a", "b", "c", "d", "ghost"}, index),
              "Amy (d. ABT 1900); Bea (b.  1852 ); Unknown person; Zed (b. 1850; d. 1900); amy");
    EXPECT_EQ(joined_person_labels({}, index), "");
}

TEST(MergeChoice, SurvivorHasMoreRecordedDetail) {
    Person a = person("a", "Ann", {fact("1", "birth", "1850")});
    Person b = person("b", "Ann", {fact("2", "birth", "1850")});
    auto survivor = [&] {
        const TreeSnapshot pair = tree({a, b});
        return std::string(choose_merge_survivor(pair.people[0], pair.people[1]));
    };
    // With equal detail, the first person passed, a, survives.
    EXPECT_EQ(survivor(), "a");
    // Blank notes add no detail; real notes make b the richer record.
    b.notes = "  ";
    EXPECT_EQ(survivor(), "a");
    b.notes = "Seen in 1881 census";
    EXPECT_EQ(survivor(), "b");
    // Each change here brings a level with b again (a variant or a second fact against b's notes),
    // and the tie goes back to a.
    a.variants = {"Annie"};
    EXPECT_EQ(survivor(), "a");
    a.variants.clear();
    a.facts.push_back(fact("3", "death", "1900"));
    EXPECT_EQ(survivor(), "a");
}

TEST(MergeChoice, EligibilityRecheck) {
    Siblings pair("1850", "1851");
    Person renamed = pair.b;
    renamed.name = "Jon Smith";
    Person later = pair.b;
    later.facts[0].date_text = "1852";
    const TreeSnapshot linked = tree({pair.a, pair.b, renamed, later}, {link("l1", "P", "A"), link("l2", "P", "B")});
    const Kinship kinship(linked.relationships);
    const auto& people = linked.people;
    // Eligible needs the same normalised name, birth years at most one apart and a shared parent:
    // people[2] fails on name, people[3] on a two-year gap, and the unlinked tree has no shared
    // parent.
    EXPECT_TRUE(is_merge_eligible(people[0], people[1], kinship));
    EXPECT_FALSE(is_merge_eligible(people[0], people[2], kinship));
    EXPECT_FALSE(is_merge_eligible(people[0], people[3], kinship));
    const TreeSnapshot unlinked = tree({pair.a, pair.b});
    EXPECT_FALSE(is_merge_eligible(unlinked.people[0], unlinked.people[1], Kinship(unlinked.relationships)));
}

namespace {

// A generated tree of `size` John Smiths: two born 1850 (a possible pair), two born 1900 of
// different sex (a conflicting pair), two born 1700 with a shared mother (a strong pair), two with
// no birth who also share the variant "Jack Smith", and the rest without any birth; besides them
// a Jack Smith without a birth.
std::vector<Issue> name_group_of(std::size_t size) {
    std::vector<Person> people;
    // Ids run from p100, so p104 and p105 are the pair born 1700 that share the mother.
    for (std::size_t i = 0; i < size; ++i) {
        const std::string id = "p" + std::to_string(100 + i);
        Person p = person(id, "John Smith");
        const char* years[] = {"1850", "1850", "1900", "1900", "1700", "1700"};
        if (i < 6) p.facts.push_back(fact(id + "-b", "birth", years[i]));
        // Facts added to p after person() is called get their person_id set to match here.
        for (auto& f : p.facts) f.person_id = id;
        if (i == 2) p.sex = "M";
        if (i == 3) p.sex = "F";
        if (i == 6 || i == 7) p.variants = {"Jack Smith"};
        people.push_back(std::move(p));
    }
    // "Jack Smith" is his name, so he matches only the two John Smiths carrying that variant.
    people.push_back(person("jack", "Jack Smith"));
    people.push_back(person("mother", "Ann Jones"));
    // The mother links make p104 and p105 a strong pair; no other pair shares a relative.
    return duplicates(people, {link("l1", "mother", "p104"), link("l2", "mother", "p105")});
}

}  // namespace

TEST(Duplicates, ALargeNameGroupListsOnlyStrongAndPossiblePairs) {
    // 51 people share the name: of the 1,275 pairs only the strong and the possible one are
    // listed, also of the two who share the variant "Jack Smith" besides; the Jack Smith who
    // shares only that small group with them is paired with each.
    const auto large = name_group_of(51);
    std::vector<std::string> listed;
    for (const auto& issue : large) listed.push_back(issue.key + " " + issue.title);
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "duplicate:p100:p101 " + std::string(possible_title),
                          "duplicate:p104:p105 " + std::string(strong_title),
                          "duplicate:p106:jack " + std::string(insufficient_title),
                          "duplicate:p107:jack " + std::string(insufficient_title),
                      }));
    // 50 people are listed as before: every pair but the twelve whose birth years lie apart, and
    // the Jack Smith's two.
    const auto small = name_group_of(50);
    // 1,225 pairs, minus the 12 between the three birth-year groups of two, plus Jack's two pairs
    // with p106 and p107, gives 1,215.
    EXPECT_EQ(small.size(), 50u * 49u / 2u - 12u + 2u);
    EXPECT_EQ(std::count_if(small.begin(), small.end(), [](const Issue& i) { return i.title == conflicting_title; }),
              1);
}

TEST(Duplicates, ALargeNameGroupPairsThoseBornWithinTwoYearsInPeopleOrder) {
    // 51 John Smiths; the first born after the second, so birth order and people order differ.
    struct Case {
        std::vector<const char*> births;  // of p100, p101, ...; the rest have none
        std::vector<std::string> keys;
    };
    // The first case shows pairs listed by people order even though p101 is born first; p101 and
    // p102 are three years apart and are not paired.
    const Case cases[] = {
        {{"1852", "1850", "1853"}, {"duplicate:p100:p101", "duplicate:p100:p102"}},
        {{"1850", "1850", "1850"}, {"duplicate:p100:p101", "duplicate:p100:p102", "duplicate:p101:p102"}},
        {{"1853", "1850", "ABT 1855"}, {"duplicate:p101:p102"}},  // "ABT 1855" reads as from 1850
        {{"1850", "1900"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<Person> people;
        for (std::size_t i = 0; i < 51; ++i) {
            const std::string id = "p" + std::to_string(100 + i);
            Person p = person(id, "John Smith");
            if (i < c.births.size()) p.facts.push_back(fact(id + "-b", "birth", c.births[i]));
            for (auto& f : p.facts) f.person_id = id;
            people.push_back(std::move(p));
        }
        std::vector<std::string> keys;
        // With no shared parents every listed pair is possible; in this large group, people
        // without a birth are not paired at all.
        for (const auto& issue : duplicates(people)) {
            keys.push_back(issue.key);
            EXPECT_EQ(issue.title, possible_title) << issue.key;
        }
        EXPECT_EQ(keys, c.keys) << c.births.front();
    }
}
