/*
 * Tests the issue suggestion cache, which stores one text per issue key and model along with the
 * fingerprint it was made for. A load returns the text only when key, fingerprint and model all
 * match exactly. A save replaces any row for the same key and model. The fixture opens a database
 * from test_support::TreeFixture, which holds the issue_suggestions table and the tree's revision
 * and change counters.
 */
#include <gtest/gtest.h>

#include "db/tree_fixture.h"
#include "issues/suggestion_cache.h"

using namespace brevanty;
using namespace brevanty::issues;
using test_support::error_of;

namespace {

class SuggestionCache : public test_support::TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        conn = open();
    }

    // Expects the call itself to succeed and returns the inner optional, which is empty on a cache
    // miss.
    std::optional<std::string> load(std::string_view key, std::string_view fingerprint, std::string_view model) {
        auto text = load_cached_issue_suggestion(conn, key, fingerprint, model);
        EXPECT_TRUE(text) << error_of(text);
        return text.value_or(std::nullopt);
    }
    void save(std::string_view key, std::string_view fingerprint, std::string_view model, std::string_view text) {
        auto saved = save_issue_suggestion(conn, key, fingerprint, model, text);
        EXPECT_TRUE(saved) << error_of(saved);
    }
    int64_t rows() { return conn.query_value<int64_t>("SELECT count(*) FROM issue_suggestions").value(); }

    db::Connection conn;
};

}  // namespace

TEST_F(SuggestionCache, FindsOnlyAnExactMatchOfKeyFingerprintAndModel) {
    // Each of the three parts is compared with its case and spacing.
    EXPECT_EQ(load("chronology:p1", "fp1", "llama3"), std::nullopt);
    // The text comes back byte for byte, non-ASCII and odd spacing included.
    const std::string text = "{ \"explanation\":\"Geburt \xC3\xBC\" ,\"cached\":false}";
    save("chronology:p1", "fp1", "llama3", text);
    EXPECT_EQ(load("chronology:p1", "fp1", "llama3"), text);
    EXPECT_EQ(load("chronology:p1", "fp1", "Llama3"), std::nullopt);
    EXPECT_EQ(load("chronology:p1", "fp1", "llama3 "), std::nullopt);
    EXPECT_EQ(load("chronology:p1", "FP1", "llama3"), std::nullopt);
    EXPECT_EQ(load("chronology:p2", "fp1", "llama3"), std::nullopt);
}

// Two models for the same key and fingerprint keep separate rows.
TEST_F(SuggestionCache, KeepsOneRowPerIssueAndModel) {
    save("dup:p1:p2", "fp1", "llama3", "one");
    save("dup:p1:p2", "fp1", "mistral", "two");
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(load("dup:p1:p2", "fp1", "llama3"), "one");
    EXPECT_EQ(load("dup:p1:p2", "fp1", "mistral"), "two");
}

// A miss on a new fingerprint leaves the old row in place. Only the next save replaces it, and
// after that the old fingerprint misses.
TEST_F(SuggestionCache, AChangedFingerprintMissesAndTheNextStoreReplacesTheRow) {
    save("chronology:p1", "fp1", "llama3", "old");
    EXPECT_EQ(load("chronology:p1", "fp2", "llama3"), std::nullopt);
    EXPECT_EQ(rows(), 1);
    save("chronology:p1", "fp2", "llama3", "new");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(load("chronology:p1", "fp2", "llama3"), "new");
    EXPECT_EQ(load("chronology:p1", "fp1", "llama3"), std::nullopt);
}

TEST_F(SuggestionCache, StoringAgainKeepsTheSecondTextAndTime) {
    // The row is written directly with an early created_at so the test can see a save overwrite
    // the time as well as the text.
    ASSERT_TRUE(conn.execute("INSERT INTO issue_suggestions VALUES('k','fp','m','first','2000-01-01T00:00:00Z')"));
    save("k", "fp", "m", "second");
    EXPECT_EQ(load("k", "fp", "m"), "second");
    auto created = conn.query_value<std::string>("SELECT created_at FROM issue_suggestions WHERE issue_key='k'");
    ASSERT_TRUE(created);
    EXPECT_NE(*created, "2000-01-01T00:00:00Z");
    EXPECT_TRUE(created->starts_with("20")) << *created;
}

// Saving a suggestion leaves the tree's revision and change count as they were.
TEST_F(SuggestionCache, StoringIsNoChangeOfTheTree) {
    int64_t before = revision();
    int64_t changes = change_count();
    save("k", "fp", "m", "text");
    EXPECT_EQ(revision(), before);
    EXPECT_EQ(change_count(), changes);
}

// Both calls pass on the SQLite message unchanged.
TEST_F(SuggestionCache, DatabaseFailuresAnswerTheDatabaseMessage) {
    ASSERT_TRUE(conn.execute_batch("DROP TABLE issue_suggestions"));
    auto loaded = load_cached_issue_suggestion(conn, "k", "fp", "m");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().message, "no such table: issue_suggestions");
    auto saved = save_issue_suggestion(conn, "k", "fp", "m", "text");
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, "no such table: issue_suggestions");
}
