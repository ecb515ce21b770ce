/*
 * Checks the tree database schema against a real SQLite file in a temporary data folder. The
 * script test pins the exact text of the schema script and reruns it on a live tree. The foreign
 * key test covers rejected inserts, protected sources and cascading deletes. The upgrade tests
 * build a tree, swap its file for a hand-written older schema, and open it through open_tree_db.
 * They then compare the result with a connection that skips the upgrade. The last test races
 * several first opens of the same older file.
 */
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "db/change_log.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "support.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
namespace fs = std::filesystem;

namespace {

// A tree database as an older version of the program left it: no sex or preferred birth fact
// column... except that `sex` was already added by an upgrade that stopped halfway; changes
// without subjects, attachments without type and time, none of the review and place tables,
// and only some of the indexes.
constexpr std::string_view older_schema = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY,value TEXT NOT NULL);
INSERT INTO meta VALUES('revision','7'),('home_person_id','');
CREATE TABLE people(id TEXT PRIMARY KEY,name TEXT NOT NULL,notes TEXT NOT NULL DEFAULT '',living_status TEXT NOT NULL DEFAULT 'unknown',version INTEGER NOT NULL DEFAULT 1,sex TEXT NOT NULL DEFAULT '');
CREATE TABLE names(id TEXT PRIMARY KEY,person_id TEXT NOT NULL REFERENCES people(id) ON DELETE CASCADE,value TEXT NOT NULL);
CREATE TABLE sources(id TEXT PRIMARY KEY,title TEXT NOT NULL,url TEXT NOT NULL DEFAULT '',citation TEXT NOT NULL DEFAULT '',notes TEXT NOT NULL DEFAULT '');
CREATE TABLE facts(id TEXT PRIMARY KEY,person_id TEXT NOT NULL REFERENCES people(id) ON DELETE CASCADE,kind TEXT NOT NULL,date_text TEXT NOT NULL DEFAULT '',place TEXT NOT NULL DEFAULT '',detail TEXT NOT NULL DEFAULT '',provenance TEXT NOT NULL,source_id TEXT REFERENCES sources(id),version INTEGER NOT NULL DEFAULT 1);
CREATE TABLE relationships(id TEXT PRIMARY KEY,from_id TEXT NOT NULL REFERENCES people(id) ON DELETE CASCADE,to_id TEXT NOT NULL REFERENCES people(id) ON DELETE CASCADE,kind TEXT NOT NULL,provenance TEXT NOT NULL,source_id TEXT REFERENCES sources(id),version INTEGER NOT NULL DEFAULT 1);
CREATE TABLE attachments(id TEXT PRIMARY KEY,person_id TEXT NOT NULL REFERENCES people(id) ON DELETE CASCADE,name TEXT NOT NULL,relative_path TEXT NOT NULL);
CREATE TABLE changes(id TEXT PRIMARY KEY,created_at TEXT NOT NULL,summary TEXT NOT NULL,kind TEXT NOT NULL,inverse_json TEXT,forward_json TEXT,undone INTEGER NOT NULL DEFAULT 0);
CREATE TABLE dismissed_issues(issue_key TEXT PRIMARY KEY,fingerprint TEXT NOT NULL,dismissed_at TEXT NOT NULL);
CREATE TABLE research_sessions(id TEXT PRIMARY KEY,created_at TEXT NOT NULL,query_json TEXT NOT NULL);
CREATE TABLE candidates(id TEXT PRIMARY KEY,session_id TEXT NOT NULL REFERENCES research_sessions(id) ON DELETE CASCADE,source_id TEXT NOT NULL,external_id TEXT NOT NULL,name TEXT NOT NULL,url TEXT NOT NULL,details_json TEXT NOT NULL,accessed_at TEXT NOT NULL);
CREATE INDEX idx_people_name ON people(name);
CREATE INDEX idx_facts_person ON facts(person_id);
INSERT INTO people(id,name) VALUES('p1','Ann');
INSERT INTO attachments VALUES('a1','p1','photo.jpg','media/a1');
INSERT INTO changes(id,created_at,summary,kind) VALUES('c1','2019-05-01T10:00:00+00:00','Added person: Ann','manual');
)";

// Each test gets its own store, because gtest builds a new fixture per test and each fixture owns
// a fresh TempDir.
class TreeFiles : public ::testing::Test {
protected:
    fs::path data() const { return dir_.path(); }
    // The store must be initialised before create_tree_database can catalog a tree; ASSERT stops
    // the test at once if that fails.
    void SetUp() override { ASSERT_TRUE(init_store(data())); }

    // A catalogued tree whose database is replaced by one in the older schema.
    TreeSummary older_tree() {
        // The new tree's catalog entry stays, so open_tree_db still finds it by id after the file
        // under it is replaced.
        TreeSummary tree = create_tree_database(data(), "Old", TreeState::Ready).value();
        fs::path file = data() / "trees" / tree.id / "tree.sqlite";
        // Removing the current-schema file means the batch runs on an empty database, where its
        // plain CREATE TABLE statements cannot collide with existing tables.
        fs::remove(file);
        Connection conn = open_sqlite_connection(file).value();
        EXPECT_TRUE(conn.execute_batch(older_schema));
        return tree;
    }

    // Goes straight to open_sqlite_connection rather than open_tree_db, so inspecting the file
    // never runs the upgrade itself.
    Connection raw_connection(const TreeSummary& tree) {
        return open_sqlite_connection(data() / "trees" / tree.id / "tree.sqlite", OpenMode::ExistingOnly).value();
    }

    // Every table, column and index, as SQLite keeps their definitions.
    std::string schema_of(const TreeSummary& tree) {
        // Sorting by name makes the joined text stable enough to compare before and after. The IS
        // NOT NULL filter drops SQLite's automatic indexes, which store no SQL.
        return raw_connection(tree)
            .query_value<std::string>(
                "SELECT group_concat(name||':'||sql,'\n') FROM "
                "(SELECT name,sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name)")
            .value();
    }

private:
    test_support::TempDir dir_;
};

using store_schema = TreeFiles;
using store_upgrade = TreeFiles;

}  // namespace

TEST_F(store_schema, ScriptIsOneStatementPerLine) {
    const std::string& script = tree_schema_script();
    // The exact length pins the script, so any edit to it must also update this test.
    EXPECT_EQ(script.size(), 4347u);
    EXPECT_TRUE(script.starts_with("\nPRAGMA foreign_keys=ON;\nCREATE TABLE IF NOT EXISTS meta("));
    // A leading newline plus one newline after each of the 28 statements gives 29, which holds
    // only if each statement sits on its own line.
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 29);
    EXPECT_EQ(std::count(script.begin(), script.end(), ';'), 28);

    // Running it again on an existing tree changes nothing.
    TreeSummary tree = create_tree_database(data(), "T", TreeState::Ready).value();
    std::string before = schema_of(tree);
    Connection conn = open_tree_db(data(), tree.id).value();
    // Only works if every statement in the script is idempotent, as with IF NOT EXISTS.
    ASSERT_TRUE(conn.execute_batch(script));
    EXPECT_EQ(schema_of(tree), before);
    // A fresh tree reads revision 1, and rerunning the script must not raise it.
    EXPECT_EQ(read_tree_revision(conn), 1);
}

TEST_F(store_schema, ForeignKeysCascadeAndProtectCitedSources) {
    TreeSummary tree = create_tree_database(data(), "T", TreeState::Ready).value();
    Connection conn = open_tree_db(data(), tree.id).value();
    ASSERT_TRUE(conn.execute_batch(R"(
        INSERT INTO people(id,name) VALUES('p1','Ann'),('p2','Bo');
        INSERT INTO sources(id,title) VALUES('s1','Book');
        INSERT INTO names(id,person_id,value) VALUES('n1','p1','Anna');
        INSERT INTO facts(id,person_id,kind,provenance,source_id) VALUES('f1','p1','birth','user','s1');
        INSERT INTO relationships(id,from_id,to_id,kind,provenance) VALUES('r1','p2','p1','biological_parent','user');
        INSERT INTO attachments(id,person_id,name,relative_path) VALUES('a1','p1','x','media/a1');
        INSERT INTO birthplace_resolutions VALUES('p1','fp','f1','[]','t');
        INSERT INTO place_resolutions(fact_id,status,created_at) VALUES('f1','approved','t');
        INSERT INTO research_sessions VALUES('rs','t','{}');
        INSERT INTO candidates VALUES('c','rs','s','e','n','u','{}','t');
    )"));
    // Rejected only because the connection enforces foreign keys: no person has id 'nobody'.
    EXPECT_EQ(
        error_of(conn.execute("INSERT INTO facts(id,person_id,kind,provenance) VALUES('f2','nobody','k','user')")),
        "FOREIGN KEY constraint failed");
    // Fact f1 cites s1, and that reference has no ON DELETE clause, so deleting the source fails.
    EXPECT_EQ(error_of(conn.execute("DELETE FROM sources WHERE id='s1'")), "FOREIGN KEY constraint failed");

    ASSERT_TRUE(conn.execute("DELETE FROM people WHERE id='p1'"));
    ASSERT_TRUE(conn.execute("DELETE FROM research_sessions"));
    // The test expects deleting p1 to clear every dependent row, including r1, where p1 is only
    // the to_id. Deleting the session clears the candidate, so the sum is 0.
    EXPECT_EQ(
        conn.query_value<int64_t>(
            "SELECT (SELECT count(*) FROM names)+(SELECT count(*) FROM facts)+(SELECT count(*) FROM relationships)"
            "+(SELECT count(*) FROM attachments)+(SELECT count(*) FROM birthplace_resolutions)"
            "+(SELECT count(*) FROM place_resolutions)+(SELECT count(*) FROM candidates)"),
        0);
}

TEST_F(store_upgrade, OlderTreeIsUpgradedInPlaceOnce) {
    TreeSummary tree = older_tree();
    {
        auto conn = open_tree_db(data(), tree.id);
        ASSERT_TRUE(conn) << error_of(conn);
        // The older file already had sex from the halfway upgrade, so the upgrade must skip that
        // column rather than fail on adding it twice.
        EXPECT_EQ(conn->query_value<std::string>("SELECT sex FROM people"), "");
        EXPECT_EQ(conn->query_value<std::optional<std::string>>("SELECT preferred_birth_fact_id FROM people").value(),
                  std::nullopt);
        // The added column starts empty, and the back-fill then names the person of the summary.
        EXPECT_EQ(conn->query_value<std::string>("SELECT subjects_json FROM changes"),
                  R"([{"kind":"person","id":null,"label":"Ann"}])");
        // Concatenation with NULL yields NULL, so "|" shows that both added attachment columns
        // hold empty strings.
        EXPECT_EQ(conn->query_value<std::string>("SELECT content_type||'|'||created_at FROM attachments"), "|");
        // All 10 names, six tables and four indexes, must exist after the upgrade; none were in
        // the older file.
        EXPECT_EQ(conn->query_value<int64_t>(
                      "SELECT count(*) FROM sqlite_master WHERE name IN ('issue_suggestions','birthplace_resolutions',"
                      "'reviewed_issues','intentional_disconnected_groups','place_overrides','place_resolutions',"
                      "'idx_names_person','idx_attachments_person','idx_facts_person_kind','idx_facts_first_dates')"),
                  10);
        // Upgrading is not a logged change.
        EXPECT_EQ(read_tree_revision(*conn), 7);
    }
    // Captured after the first connection's scope closes, so the upgraded file is what gets
    // compared below.
    std::string upgraded = schema_of(tree);

    // A second open finds nothing to do and writes nothing.
    Connection watcher = raw_connection(tree);
    // The watcher opens before the second open_tree_db. data_version changes if any other
    // connection commits, and schema_version changes on any schema edit, so an unchanged pair
    // shows nothing was written.
    int64_t data_version = watcher.query_value<int64_t>("PRAGMA data_version").value();
    int64_t schema_version = watcher.query_value<int64_t>("PRAGMA schema_version").value();
    ASSERT_TRUE(open_tree_db(data(), tree.id));
    EXPECT_EQ(watcher.query_value<int64_t>("PRAGMA data_version"), data_version);
    EXPECT_EQ(watcher.query_value<int64_t>("PRAGMA schema_version"), schema_version);
    EXPECT_EQ(schema_of(tree), upgraded);
}

// Two operations opening the same older tree at once both see columns missing; the second must
// not fail with "duplicate column name".
TEST_F(store_upgrade, SimultaneousFirstOpensAllSucceed) {
    constexpr int rounds = 5;
    constexpr int openers = 8;
    for (int round = 0; round < rounds; ++round) {
        // Each round builds a new older tree, so every round races a first upgrade rather than an
        // open of an already upgraded file.
        TreeSummary tree = older_tree();
        std::vector<std::string> results(openers);
        // The latch releases all 8 threads together, which widens the window where several of them
        // find the same columns missing.
        std::latch start(openers);
        std::vector<std::jthread> threads;
        for (int i = 0; i < openers; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                results[i] = error_of(open_tree_db(data(), tree.id));
            });
        // Clearing the vector destroys the jthreads, which joins them, so every result is written
        // before it is checked.
        threads.clear();
        for (const auto& result : results) EXPECT_EQ(result, "ok") << "round " << round;
    }
}
