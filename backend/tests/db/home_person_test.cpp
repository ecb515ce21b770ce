/*
 * Tests that reading, setting and clearing a tree's home person keep the stored meta value and the
 * change log in step. The fixture's read uses a fresh connection, stored reads the raw meta row,
 * and set and clear call the writers with the fixture's data and tree id. Each test checks which
 * calls log an entry and with which subjects, which calls are refused and with what message, and
 * that a read which finds a deleted person empties the row without moving the revision.
 */
#include <gtest/gtest.h>

#include "db/home_person.h"
#include "db/people.h"
#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
using test_support::person_subject;

namespace {

class HomePerson : public test_support::TreeFixture {
protected:
    // value() unwraps the result, so a failed read throws inside the test instead of being
    // compared with an expected value.
    std::optional<std::string> read() {
        auto conn = open();
        return read_home_person(conn).value();
    }
    // Reads the meta row directly, not through read_home_person, so a test can tell an empty
    // stored string apart from a read that reports none.
    std::string stored() {
        return open().query_value<std::string>("SELECT value FROM meta WHERE key='home_person_id'").value();
    }
    Status set(std::string_view id) { return store_home_person(data(), tree_id(), id); }
    Status clear() { return clear_home_person_record(data(), tree_id()); }
};

using home_person = HomePerson;

}  // namespace

TEST_F(home_person, NewTreeHasNone) {
    EXPECT_EQ(read(), std::nullopt);
    expect_not_logged([&] { return clear(); });
}

// Setting the person who is already chosen logs nothing. Each logged entry names the new person by
// id and name.
TEST_F(home_person, SettingLogsTheNewPersonOnlyWhenItChanges) {
    Person ann = add_person("Ann");
    Person bob = add_person("Bob");
    expect_logged([&] { return set(ann.id); }, "Set home person", "manual",
                  std::vector<ChangeSubject>{person_subject(ann.id, "Ann")});
    expect_not_logged([&] { return set(ann.id); });
    expect_logged([&] { return set(bob.id); }, "Set home person", "manual",
                  std::vector<ChangeSubject>{person_subject(bob.id, "Bob")});
    EXPECT_EQ(read(), bob.id);
}

// A refused set leaves the earlier choice stored. The messages differ by cause: an unknown person,
// an unknown tree, or a malformed tree id.
TEST_F(home_person, UnknownPersonOrTreeIsRefused) {
    Person ann = add_person("Ann");
    ASSERT_TRUE(set(ann.id));
    expect_refused([&] { return set("nobody"); }, "Home person not found in this tree");
    EXPECT_EQ(stored(), ann.id);
    EXPECT_EQ(error_of(store_home_person(data(), unknown_tree_id(), ann.id)), "Tree not found");
    EXPECT_EQ(error_of(clear_home_person_record(data(), "bad")), "Invalid tree ID");
}

// Without the meta row the reader still answers none, but both writers fail with the query's
// no-rows error, so the writers need the row to exist.
TEST_F(home_person, MissingRowFailsWritersButReadsAsNone) {
    Person ann = add_person("Ann");
    ASSERT_TRUE(open().execute("DELETE FROM meta WHERE key='home_person_id'"));
    EXPECT_EQ(read(), std::nullopt);
    expect_refused([&] { return set(ann.id); }, "Query returned no rows");
    expect_refused([&] { return clear(); }, "Query returned no rows");
}

// The read finds that the stored person is gone, writes an empty string back and leaves the
// revision as it was. A later clear then has nothing to clear and logs nothing.
TEST_F(home_person, StaleChoiceIsRepairedByAReadWithoutAnEntry) {
    Person ann = add_person("Ann");
    ASSERT_TRUE(set(ann.id));
    ASSERT_TRUE(delete_people_records(data(), tree_id(), {ann.id}));
    expect_refused([&] { return set(ann.id); }, "Home person not found in this tree");
    int64_t before = revision();
    EXPECT_EQ(read(), std::nullopt);
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(revision(), before);
    expect_not_logged([&] { return clear(); });
}

// Here clear runs while the stored id still names the deleted person, so it logs. The subject is
// the tree, labelled "Home person", because there is no person left to name.
TEST_F(home_person, ClearingLogsATreeSubjectAlsoForAStaleChoice) {
    Person ann = add_person("Ann");
    ASSERT_TRUE(set(ann.id));
    ASSERT_TRUE(delete_people_records(data(), tree_id(), {ann.id}));
    expect_logged([&] { return clear(); }, "Cleared home person", "manual",
                  std::vector<ChangeSubject>{{"tree", std::nullopt, "Home person", std::nullopt}});
    EXPECT_EQ(stored(), "");
}
