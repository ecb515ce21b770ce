/*
 * Checks how push_issue_with_review_state attaches stored review decisions to a finding before
 * adding it to a list. It uses an in-memory SQLite database holding the review tables. A stored
 * dismissal or review applies only while its fingerprint equals the finding's. A birthplace
 * classification stored for a person also marks that person's birthplace finding as reviewed. If a
 * table cannot be read, the call returns the database error and adds nothing.
 */
#include <gtest/gtest.h>

#include "tree_fixture.h"

using namespace brevanty;
using namespace brevanty::issues;
using namespace brevanty::issues::testing;

namespace {

// The two decision tables hold a key, a fingerprint and a time text. birthplace_resolutions is
// keyed by person and refers to people, so a person row has to exist before it.
constexpr std::string_view review_tables =
    "CREATE TABLE people(id TEXT PRIMARY KEY,name TEXT NOT NULL);"
    "CREATE TABLE dismissed_issues(issue_key TEXT PRIMARY KEY,fingerprint TEXT NOT NULL,dismissed_at TEXT NOT NULL);"
    "CREATE TABLE reviewed_issues(issue_key TEXT PRIMARY KEY,fingerprint TEXT NOT NULL,reviewed_at TEXT NOT NULL);"
    "CREATE TABLE birthplace_resolutions(person_id TEXT PRIMARY KEY REFERENCES people(id) ON DELETE CASCADE,"
    "fingerprint TEXT NOT NULL,preferred_fact_id TEXT NOT NULL,alternatives_json TEXT NOT NULL,"
    "reviewed_at TEXT NOT NULL);";

class StoredState : public ::testing::Test {
protected:
    // Inserts person p1 because birthplace_resolutions rows refer to it.
    void SetUp() override {
        conn = *db::open_sqlite_connection(":memory:");
        ASSERT_TRUE(conn.execute_batch(review_tables));
        ASSERT_TRUE(conn.execute("INSERT INTO people(id,name) VALUES('p1','Ann')"));
    }
    void store(std::string_view table, std::string_view key, std::string_view fingerprint) {
        // INSERT OR REPLACE keeps one row per issue key, so a later store overwrites the earlier
        // fingerprint.
        const std::string sql = std::string("INSERT OR REPLACE INTO ") + std::string(table) + " VALUES(?1,?2,'t')";
        ASSERT_TRUE(conn.execute(sql, key, fingerprint)) << conn.last_error();
    }
    // Builds a fresh StoredReviewState for each call, so every call reads the tables as they stand
    // then. Returning an empty Issue when nothing was pushed avoids calling front on an empty
    // list.
    Issue attach(Issue issue) {
        StoredReviewState state(conn);
        std::vector<Issue> list;
        auto status = push_issue_with_review_state(list, state, std::move(issue));
        EXPECT_TRUE(status.has_value()) << status.error().message;
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? Issue{} : list.front();
    }
    db::Connection conn;
};

Issue chronology_issue(std::string fingerprint) {
    return new_issue({.key = "chronology:b:d",
                      .kind = "chronology",
                      .title = "Ann: death before birth",
                      .confidence = "high",
                      .person_ids = {"p1"},
                      .proposed_fact_id = "d",
                      .revision = 1,
                      .fingerprint = std::move(fingerprint)});
}

Issue birthplace_issue(std::string fingerprint) {
    return new_issue({.key = "birthplace:p1",
                      .kind = "birthplace",
                      .title = "Ann: possible birthplace variation",
                      .confidence = "medium",
                      .person_ids = {"p1"},
                      .revision = 1,
                      .fingerprint = std::move(fingerprint)});
}

}  // namespace

// Matching is by exact text, so a trailing space in the fingerprint counts as a change. Dismissed
// and reviewed are separate flags read from separate tables, and both can be set at once.
TEST_F(StoredState, DecisionsCountOnlyWithTheCurrentFingerprint) {
    EXPECT_FALSE(attach(chronology_issue("1:1850:1840")).dismissed);
    store("dismissed_issues", "chronology:b:d", "1:1850:1840");
    const Issue same = attach(chronology_issue("1:1850:1840"));
    EXPECT_TRUE(same.dismissed);
    EXPECT_FALSE(same.reviewed);
    // An edited date changes the fingerprint and re-opens the issue; editing it back closes it again.
    EXPECT_FALSE(attach(chronology_issue("1:1850:1841")).dismissed);
    EXPECT_FALSE(attach(chronology_issue("1:1850:1840 ")).dismissed);
    EXPECT_TRUE(attach(chronology_issue("1:1850:1840")).dismissed);

    store("reviewed_issues", "chronology:b:d", "1:1850:1840");
    const Issue both = attach(chronology_issue("1:1850:1840"));
    EXPECT_TRUE(both.dismissed);
    EXPECT_TRUE(both.reviewed);
}

// A classification row for p1 with the finding's fingerprint marks it reviewed, and one with
// another fingerprint does not. A reviewed_issues row with the current fingerprint still marks it
// reviewed when the classification is stale.
TEST_F(StoredState, BirthplaceClassificationMarksReviewed) {
    ASSERT_TRUE(conn.execute("INSERT OR REPLACE INTO birthplace_resolutions VALUES('p1',?1,'b1','[]','t')",
                             std::string("b1:1850:cork|b2:1851:dublin")));
    EXPECT_TRUE(attach(birthplace_issue("b1:1850:cork|b2:1851:dublin")).reviewed);
    EXPECT_FALSE(attach(birthplace_issue("b1:1850:cork|b2:1852:dublin")).reviewed);
    // Only birthplace findings read the classification.
    EXPECT_FALSE(attach(chronology_issue("b1:1850:cork|b2:1851:dublin")).reviewed);
    store("reviewed_issues", "birthplace:p1", "b1:1850:cork|b2:1852:dublin");
    EXPECT_TRUE(attach(birthplace_issue("b1:1850:cork|b2:1852:dublin")).reviewed);
}

// Dropping reviewed_issues makes the read fail. The SQLite message comes back as the error, and
// the finding is not pushed.
TEST_F(StoredState, ReadFailureDiscardsTheIssue) {
    ASSERT_TRUE(conn.execute_batch("DROP TABLE reviewed_issues"));
    StoredReviewState state(conn);
    std::vector<Issue> list;
    const auto status = push_issue_with_review_state(list, state, chronology_issue("x"));
    ASSERT_FALSE(status.has_value());
    EXPECT_EQ(status.error().message, "no such table: reviewed_issues");
    EXPECT_TRUE(list.empty());
}
