/*
 * Tests issue detection against a real stored tree. The fixture creates a store and one tree
 * database in a temporary directory, fills its people, names, facts and relationships tables with
 * direct SQL inserts, and keeps a connection open. Tests then call load_tree_snapshot on that
 * connection or detect_issues on the directory and tree id. They check the order of the snapshot,
 * issue keys and fingerprints, and how rows in dismissed_issues and birthplace_resolutions mark
 * issues dismissed or reviewed. They also check the revision stamped on each issue and the error
 * text returned when opening or reading fails.
 */
#include <gtest/gtest.h>

#include "db/change_log.h"
#include "db/store.h"
#include "db/support.h"
#include "db/tree_db.h"
#include "issues/issues.h"

using namespace brevanty;
using namespace brevanty::issues;
using test_support::error_of;

namespace {

class StoredTree : public ::testing::Test {
protected:
    // Every test gets a fresh TempDir, so each tree starts empty, with the name "Smith" and the
    // Ready state; rows inserted through conn are what detect_issues later reads back by directory
    // and id.
    void SetUp() override {
        ASSERT_TRUE(db::init_store(dir_.path()));
        tree_id = db::create_tree_database(dir_.path(), "Smith", db::TreeState::Ready).value().id;
        conn = db::open_tree_db(dir_.path(), tree_id).value();
    }

    // A failing ASSERT inside a void helper only returns from the helper, so the test goes on and
    // later expectations report the gap; last_error is streamed to show the SQL failure. An
    // omitted sex is stored as empty text.
    void add_person(std::string_view id, std::string_view name, std::string_view sex = "") {
        ASSERT_TRUE(conn.execute("INSERT INTO people(id,name,sex) VALUES(?1,?2,?3)", id, name, sex))
            << conn.last_error();
    }
    void add_variant(std::string_view id, std::string_view person_id, std::string_view value) {
        ASSERT_TRUE(conn.execute("INSERT INTO names(id,person_id,value) VALUES(?1,?2,?3)", id, person_id, value))
            << conn.last_error();
    }
    // Provenance is fixed to 'manual' and the date goes into date_text as given, so tests can
    // store imprecise or odd dates such as "ABT 1849"; an omitted place is stored as empty text.
    void add_fact(std::string_view id, std::string_view person_id, std::string_view kind, std::string_view date,
                  std::string_view place = "") {
        ASSERT_TRUE(
            conn.execute("INSERT INTO facts(id,person_id,kind,date_text,place,provenance) "
                         "VALUES(?1,?2,?3,?4,?5,'manual')",
                         id, person_id, kind, date, place))
            << conn.last_error();
    }
    // In add_family and the tests, `from` is the parent side of a biological_parent link, as in l1
    // from p3 to p1.
    void add_link(std::string_view id, std::string_view from, std::string_view to, std::string_view kind) {
        ASSERT_TRUE(
            conn.execute("INSERT INTO relationships(id,from_id,to_id,kind,provenance) "
                         "VALUES(?1,?2,?3,?4,'manual')",
                         id, from, to, kind))
            << conn.last_error();
    }

    // Two John Smiths, children of Pat Smith, one of them dying before his birth; Zed stands apart.
    void add_family() {
        // Insertion order differs from both id order and name order, which lets the snapshot test
        // show that people come back sorted by name.
        add_person("p2", "john smith");
        add_person("p4", "Zed Stray");
        add_person("p1", "John Smith");
        add_person("p3", "Pat Smith");
        add_variant("n2", "p1", "Johnny Smith");
        add_variant("n1", "p1", "Jack Smith");
        // p2 is born 1851 but dies 1840, which produces the chronology:f2b:f2d finding.
        add_fact("f2b", "p2", "birth", "1851", "Dublin");
        add_fact("f2d", "p2", "death", "1840");
        add_fact("f1b", "p1", "birth", "1850", "Cork");
        add_fact("f3b", "p3", "birth", "1820");
        add_link("l1", "p3", "p1", "biological_parent");
        add_link("l2", "p3", "p2", "biological_parent");
    }

    // The message after EXPECT_TRUE is only evaluated when the expectation fails, so error() is
    // never read on success; on failure an empty list is returned and the test's own checks report
    // the rest.
    std::vector<Issue> detect() {
        auto issues = detect_issues(dir_.path(), tree_id);
        EXPECT_TRUE(issues.has_value()) << issues.error().message;
        return issues.value_or(std::vector<Issue>{});
    }

    test_support::TempDir dir_;
    std::string tree_id;
    db::Connection conn;
};

// Keeps issue order, so comparisons against it check sorting as well as membership.
std::vector<std::string> keys_of(const std::vector<Issue>& issues) {
    std::vector<std::string> keys;
    for (const auto& issue : issues) keys.push_back(issue.key);
    return keys;
}

}  // namespace

TEST_F(StoredTree, LoadsPeopleInNameOrderWithVariantsAndFacts) {
    add_family();
    add_person("p0", "Pat Smith", "F");
    add_fact("f1x", "p1", "residence", "1870");
    // The expected fact order fits kind first, then date text as bytes ("1850" before "ABT 1849"),
    // then storage order for the tied burials; the 1870 residence still comes after the 1900
    // burial.
    add_fact("f1a", "p1", "birth", "ABT 1849");
    // Facts of one kind and date keep the order they were stored in.
    add_fact("f1z", "p1", "burial", "1900");
    add_fact("f1c", "p1", "burial", "1900");
    // Setting notes and a version other than the default checks that both columns reach the
    // PersonView.
    ASSERT_TRUE(conn.execute("UPDATE people SET notes='Baptised twice',version=4 WHERE id='p1'"));
    ASSERT_TRUE(conn.execute("INSERT INTO sources(id,title) VALUES('s1','Register')"));
    // Attaching a source is what makes a fact cited: f1x, last in John's facts, is cited and f1b
    // is not.
    ASSERT_TRUE(conn.execute("UPDATE facts SET source_id='s1' WHERE id='f1x'"));
    auto tree = load_tree_snapshot(conn);
    ASSERT_TRUE(tree.has_value()) << tree.error().message;
    // A fresh tree with no recorded change reads as revision 1; RevisionIsReadAtTheStart shows it
    // rising to 2 after record_change.
    EXPECT_EQ(tree->revision, 1);
    std::vector<std::string_view> ids;
    for (const auto& person : tree->people) ids.push_back(person.id);
    // Name bytes; the two Pat Smiths in the order they were stored.
    EXPECT_EQ(ids, (std::vector<std::string_view>{"p1", "p3", "p0", "p4", "p2"}));
    const PersonView& john = tree->people[0];
    EXPECT_EQ(john.name, "John Smith");
    EXPECT_EQ(john.notes, "Baptised twice");
    EXPECT_EQ(john.version, 4);
    EXPECT_EQ(tree->people[2].sex, "F");
    EXPECT_EQ(std::vector<std::string_view>(john.variants.begin(), john.variants.end()),
              (std::vector<std::string_view>{"Jack Smith", "Johnny Smith"}));
    std::vector<std::string_view> facts;
    for (const auto& fact : john.facts) facts.push_back(fact.id);
    EXPECT_EQ(facts, (std::vector<std::string_view>{"f1b", "f1a", "f1z", "f1c", "f1x"}));
    EXPECT_EQ(john.facts[0].place, "Cork");
    EXPECT_EQ(john.facts[0].date_text, "1850");
    EXPECT_FALSE(john.facts[0].cited);
    EXPECT_TRUE(john.facts[4].cited);
    EXPECT_TRUE(tree->people[1].variants.empty());
    ASSERT_EQ(tree->relationships.size(), 2u);
    EXPECT_EQ(tree->relationships[0].id, "l1");
    EXPECT_EQ(tree->relationships[0].from_id, "p3");
    EXPECT_EQ(tree->relationships[0].to_id, "p1");
    EXPECT_EQ(tree->relationships[1].kind, "biological_parent");
}

// A person's variants and facts are all his, in their order, whether each person's rows are
// stored one after the other (left where they were read) or apart (laid out anew).
TEST_F(StoredTree, VariantsAndFactsStoredTogetherOrApartBelongToTheirPerson) {
    add_person("pa", "Ann Lee");
    add_person("pb", "Bob Lee");
    add_variant("na2", "pa", "Annie");
    add_variant("na1", "pa", "Ann");
    add_variant("nb1", "pb", "Robert");
    add_fact("fa1", "pa", "death", "1900");
    add_fact("fa2", "pa", "birth", "1850");
    add_fact("fb1", "pb", "birth", "1855");
    auto fact_ids = [](const PersonView& person) {
        std::vector<std::string_view> ids;
        for (const auto& fact : person.facts) ids.push_back(fact.id);
        return ids;
    };
    auto variants = [](const PersonView& person) {
        return std::vector<std::string_view>(person.variants.begin(), person.variants.end());
    };
    // Here each person's variant and fact rows sit together, inserted in an order the snapshot
    // sorts: variants by value (Ann before Annie), facts birth before death.
    auto together = load_tree_snapshot(conn);
    ASSERT_TRUE(together) << together.error().message;
    ASSERT_EQ(together->people.size(), 2u);
    EXPECT_EQ(fact_ids(together->people[0]), (std::vector<std::string_view>{"fa2", "fa1"}));
    EXPECT_EQ(fact_ids(together->people[1]), (std::vector<std::string_view>{"fb1"}));
    EXPECT_EQ(variants(together->people[0]), (std::vector<std::string_view>{"Ann", "Annie"}));
    EXPECT_EQ(variants(together->people[1]), (std::vector<std::string_view>{"Robert"}));

    // These rows are stored after Bob's, so Ann's rows are no longer adjacent; the loader must
    // still gather them, and they land sorted among her others ("Anna" between "Ann" and "Annie",
    // the residence last).
    add_variant("na3", "pa", "Anna");
    add_fact("fa3", "pa", "residence", "1870");
    auto apart = load_tree_snapshot(conn);
    ASSERT_TRUE(apart) << apart.error().message;
    EXPECT_EQ(fact_ids(apart->people[0]), (std::vector<std::string_view>{"fa2", "fa1", "fa3"}));
    EXPECT_EQ(fact_ids(apart->people[1]), (std::vector<std::string_view>{"fb1"}));
    EXPECT_EQ(variants(apart->people[0]), (std::vector<std::string_view>{"Ann", "Anna", "Annie"}));
    EXPECT_EQ(variants(apart->people[1]), (std::vector<std::string_view>{"Robert"}));
}

TEST_F(StoredTree, DetectsSortsAndMarksStoredDecisions) {
    add_family();
    // The stored fingerprint '1' matches the one detection gives unlinked:p4, so that finding
    // comes back dismissed; p1, p2 and p3 are linked through Pat and are not unlinked.
    ASSERT_TRUE(conn.execute("INSERT INTO dismissed_issues VALUES('unlinked:p4','1','t')"));
    const auto issues = detect();
    // The undismissed findings come first and the dismissed unlinked:p4 last; the next test shows
    // a finding moving from back to front when its dismissal stops applying.
    EXPECT_EQ(keys_of(issues), (std::vector<std::string>{"chronology:f2b:f2d", "duplicate:p1:p2", "unlinked:p4"}));
    ASSERT_EQ(issues.size(), 3u);
    for (const auto& issue : issues) EXPECT_EQ(issue.revision, 1) << issue.key;
    EXPECT_EQ(issues[0].title, "john smith: death before birth");
    // The fingerprint carries the birth and death texts, so editing either date changes it.
    EXPECT_EQ(issues[0].fingerprint, "1:1851:1840");
    EXPECT_FALSE(issues[0].dismissed);
    EXPECT_EQ(issues[1].title, "Strong duplicate candidate: John Smith");
    // p1 and p2 both have the default version 1, followed by each relationship touching either
    // person as id:from:to:kind, joined by |.
    EXPECT_EQ(issues[1].fingerprint, "1:1:l1:p3:p1:biological_parent|l2:p3:p2:biological_parent");
    // Two variants and a fact against two facts: the tie keeps the earlier person.
    EXPECT_EQ(issues[1].merge_candidate, (MergeCandidate{"p1", "p2"}));
    EXPECT_TRUE(issues[2].dismissed);
    EXPECT_FALSE(issues[2].reviewed);
}

TEST_F(StoredTree, EditingTheDataReopensADismissal) {
    add_family();
    // The dismissal row is written with exactly the fingerprint detection produces, so the finding
    // starts out dismissed and sorts last.
    ASSERT_TRUE(conn.execute("INSERT INTO dismissed_issues VALUES('chronology:f2b:f2d','1:1851:1840','t')"));
    auto dismissed = detect();
    EXPECT_EQ(dismissed.back().key, "chronology:f2b:f2d");
    EXPECT_TRUE(dismissed.back().dismissed);
    // A new death date changes the fingerprint, so the stored row no longer matches: the finding
    // is undismissed and moves to the front.
    ASSERT_TRUE(conn.execute("UPDATE facts SET date_text='1841' WHERE id='f2d'"));
    auto reopened = detect();
    EXPECT_EQ(reopened.front().key, "chronology:f2b:f2d");
    EXPECT_FALSE(reopened.front().dismissed);
    // The dismissal row was never deleted, so restoring the old date makes the fingerprints match
    // again and the finding is dismissed once more.
    ASSERT_TRUE(conn.execute("UPDATE facts SET date_text='1840' WHERE id='f2d'"));
    auto closed = detect();
    EXPECT_EQ(closed.back().key, "chronology:f2b:f2d");
    EXPECT_TRUE(closed.back().dismissed);
}

TEST_F(StoredTree, BirthplaceClassificationCountsAsReviewed) {
    add_person("p1", "Ann Lee");
    add_fact("b1", "p1", "birth", "1850", "Cork");
    add_fact("b2", "p1", "birth", "1851", "Dublin");
    // The stored text mirrors the two birth facts as id:date:lowercased place, joined by |; with
    // b1 chosen, the birthplace finding is reviewed but stays undismissed.
    ASSERT_TRUE(
        conn.execute("INSERT INTO birthplace_resolutions VALUES('p1','b1:1850:cork|b2:1851:dublin','b1','[]','t')"));
    const auto issues = detect();
    ASSERT_EQ(keys_of(issues), std::vector<std::string>{"birthplace:p1"});
    EXPECT_TRUE(issues[0].reviewed);
    EXPECT_FALSE(issues[0].dismissed);
}

TEST_F(StoredTree, RevisionIsReadAtTheStart) {
    add_person("p1", "Ann");
    add_person("p2", "Bob");
    {
        // One recorded change committed in an immediate transaction moves the tree to revision 2
        // before detection runs.
        auto tx = db::Transaction::begin(conn, db::Transaction::Behavior::Immediate).value();
        ASSERT_TRUE(db::record_change(conn, "Added person", "manual", {}));
        ASSERT_TRUE(tx.commit());
    }
    const auto issues = detect();
    ASSERT_EQ(issues.size(), 2u);
    // Ann and Bob share no link, so each gets an unlinked finding, in name order.
    EXPECT_EQ(issues[0].revision, 2);
    EXPECT_EQ(issues[0].key, "unlinked:p1");
}

TEST_F(StoredTree, SmallTreesHaveNoFindings) {
    EXPECT_TRUE(detect().empty());
    add_person("p1", "Ann");
    // A lone person gets no unlinked finding, unlike the two unrelated people in
    // RevisionIsReadAtTheStart.
    EXPECT_TRUE(detect().empty());
    EXPECT_EQ(issue_json_array(detect()), "[]");
}

TEST_F(StoredTree, OpenFailuresAreTheAnswer) {
    // A malformed id is rejected before any lookup; a well-formed id with no tree behind it gives
    // "Tree not found".
    EXPECT_EQ(error_of(detect_issues(dir_.path(), "not-a-tree")), "Invalid tree ID");
    EXPECT_EQ(error_of(detect_issues(dir_.path(), "0f8fad5b-d9cb-469f-a165-70867728950e")), "Tree not found");
}

TEST_F(StoredTree, ReadFailureEndsTheRun) {
    add_person("p1", "Ann");
    add_person("p2", "Bob");
    // The X'..' literal stores a blob in date_text; reading that column as text fails, and
    // detect_issues returns the read error's message instead of issues.
    ASSERT_TRUE(conn.execute_batch(
        "INSERT INTO facts(id,person_id,kind,date_text,provenance) VALUES('f','p1','birth',X'31383530','manual')"));
    EXPECT_EQ(error_of(detect_issues(dir_.path(), tree_id)), "Invalid column type Blob at index: 3, name: date_text");
}
