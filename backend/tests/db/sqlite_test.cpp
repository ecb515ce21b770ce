#include <gtest/gtest.h>

#include <string>

#include "db/sqlite.h"
#include "support.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;

namespace {

// Opens or creates a database with a parent table and a child table whose parent_id references it,
// so tests can trigger foreign key failures. Failures use EXPECT rather than ASSERT because
// gtest's ASSERT macros only work in functions returning void.
Connection open_with_table(const std::filesystem::path& file) {
    auto conn = open_sqlite_connection(file);
    EXPECT_TRUE(conn) << error_of(conn);
    auto created = conn->execute_batch(
        "CREATE TABLE parent(id TEXT PRIMARY KEY);"
        "CREATE TABLE child(id TEXT PRIMARY KEY,parent_id TEXT REFERENCES parent(id),note TEXT,n INTEGER);");
    EXPECT_TRUE(created) << error_of(created);
    return std::move(*conn);
}

}  // namespace

// Every new connection is expected to have foreign keys on, WAL journaling, synchronous level 1
// and an 8000 ms busy timeout.
TEST(sqlite_connection, AppliesTheStoreSettings) {
    test_support::TempDir dir;
    auto conn = open_sqlite_connection(dir.path() / "a.sqlite");
    ASSERT_TRUE(conn) << error_of(conn);
    EXPECT_EQ(conn->query_value<int64_t>("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(conn->query_value<std::string>("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(conn->query_value<int64_t>("PRAGMA synchronous"), 1);  // NORMAL
    EXPECT_EQ(conn->query_value<int64_t>("PRAGMA busy_timeout"), 8000);
}

// ExistingOnly fails on a missing file without creating it. CreateIfMissing makes the file, after
// which ExistingOnly succeeds.
TEST(sqlite_connection, OpenModes) {
    test_support::TempDir dir;
    auto missing = dir.path() / "missing.sqlite";
    EXPECT_EQ(error_of(open_sqlite_connection(missing, OpenMode::ExistingOnly)), "unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(missing));

    EXPECT_TRUE(open_sqlite_connection(missing, OpenMode::CreateIfMissing));
    EXPECT_TRUE(std::filesystem::exists(missing));
    EXPECT_TRUE(open_sqlite_connection(missing, OpenMode::ExistingOnly));

    // The folder must exist; a name with a NUL is refused like any open failure.
    EXPECT_FALSE(open_sqlite_connection(dir.path() / "no-folder" / "x.sqlite"));
    // The explicit length 10 keeps the embedded NUL inside the std::string, so the path really
    // contains it.
    EXPECT_EQ(error_of(open_sqlite_connection(std::filesystem::path(std::string("x\0y.sqlite", 10)))),
              "unable to open database file");
}

// Constraint, prepare and batch errors carry SQLite's text unchanged. A missing row is an error
// for query_value but an empty optional for query_optional_value.
TEST(sqlite_connection, FailuresCarrySqliteTexts) {
    test_support::TempDir dir;
    Connection conn = open_with_table(dir.path() / "a.sqlite");
    EXPECT_EQ(error_of(conn.execute("INSERT INTO child(id,parent_id) VALUES(?1,?2)", "c", "nobody")),
              "FOREIGN KEY constraint failed");
    EXPECT_EQ(error_of(conn.query_value<std::string>("SELECT id FROM parent WHERE id=?1", "x")),
              "Query returned no rows");
    auto none = conn.query_optional_value<std::string>("SELECT id FROM parent WHERE id=?1", "x");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());
    EXPECT_EQ(error_of(conn.prepare("SELECT nope FROM parent")), "no such column: nope");
    EXPECT_EQ(error_of(conn.execute_batch("CREATE TABLE parent(x);")), "table parent already exists");
    // "SELECT ?2" has parameters up to index 2, so binding the third argument fails.
    EXPECT_EQ(error_of(conn.execute("SELECT ?2", "a", "b", "c")), "column index out of range");
}

// get<T> checks each column's storage class: text reads as a string, NULL only as an optional, and
// an integer as int64 or double. A mismatch names the type, index and column, and an index past
// the row names only the index.
TEST(sqlite_connection, ReadsColumnsByStorageClass) {
    test_support::TempDir dir;
    Connection conn = open_with_table(dir.path() / "a.sqlite");
    ASSERT_TRUE(conn.execute("INSERT INTO parent(id) VALUES('p')"));
    ASSERT_TRUE(
        conn.execute("INSERT INTO child(id,parent_id,note,n) VALUES(?1,?2,?3,?4)", "c", "p", std::nullopt, int64_t{7}));
    auto stmt = conn.prepare("SELECT id,note,n,parent_id FROM child");
    ASSERT_TRUE(stmt);
    ASSERT_EQ(stmt->step(), true);
    EXPECT_EQ(stmt->get<std::string>(0), "c");
    EXPECT_EQ(stmt->get<std::optional<std::string>>(1).value(), std::nullopt);
    EXPECT_EQ(stmt->get<int64_t>(2), 7);
    // An integer column also converts to double.
    EXPECT_EQ(stmt->get<double>(2), 7.0);
    EXPECT_EQ(error_of(stmt->get<std::string>(1)), "Invalid column type Null at index: 1, name: note");
    EXPECT_EQ(error_of(stmt->get<std::string>(2)), "Invalid column type Integer at index: 2, name: n");
    EXPECT_EQ(error_of(stmt->get<int64_t>(0)), "Invalid column type Text at index: 0, name: id");
    EXPECT_EQ(error_of(stmt->get<std::string>(9)), "Invalid column index: 9");
    // Only one row was inserted, so the second step reports no row.
    EXPECT_EQ(stmt->step(), false);

    // Optional binds write NULL for none.
    std::optional<std::string> none;
    std::optional<std::string> some = "text";
    ASSERT_TRUE(conn.execute("UPDATE child SET note=?1", some));
    EXPECT_EQ(conn.query_value<std::string>("SELECT note FROM child"), "text");
    ASSERT_TRUE(conn.execute("UPDATE child SET note=?1", none));
    EXPECT_EQ(conn.query_value<std::optional<std::string>>("SELECT note FROM child").value(), std::nullopt);
    // An empty view, even one without storage behind it, is an empty text and never NULL.
    ASSERT_TRUE(conn.execute("UPDATE child SET note=?1", std::string_view{}));
    EXPECT_EQ(conn.query_value<std::optional<std::string>>("SELECT note FROM child").value(),
              std::optional<std::string>(""));
    // execute returns the number of changed rows, here the single child with n = 7.
    EXPECT_EQ(conn.execute("DELETE FROM child WHERE n=?1", 7), 1);
}

// Leaving the first scope without commit rolls the insert back. After a successful commit, a
// second commit fails.
TEST(sqlite_transaction, RollsBackUnlessCommitted) {
    test_support::TempDir dir;
    Connection conn = open_with_table(dir.path() / "a.sqlite");
    {
        auto tx = Transaction::begin(conn, Transaction::Behavior::Deferred);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(conn.execute("INSERT INTO parent(id) VALUES('dropped')"));
    }
    EXPECT_EQ(conn.query_value<int64_t>("SELECT count(*) FROM parent"), 0);
    {
        auto tx = Transaction::begin(conn, Transaction::Behavior::Immediate);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(conn.execute("INSERT INTO parent(id) VALUES('kept')"));
        ASSERT_TRUE(tx->commit());
        EXPECT_FALSE(tx->commit());
    }
    // Another connection sees only what was committed.
    auto other = open_sqlite_connection(dir.path() / "a.sqlite", OpenMode::ExistingOnly);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->query_value<std::string>("SELECT group_concat(id) FROM parent"), "kept");
}

// One prepared insert runs three times with new arguments each time. quote(note) shows '' for each
// row, so a default-constructed view was bound as text, not NULL.
TEST(sqlite_statement, RunsAgainWithNewArgumentsAndBindsEmptyViewsAsText) {
    test_support::TempDir dir;
    Connection conn = open_with_table(dir.path() / "a.sqlite");
    auto insert = conn.prepare("INSERT INTO child(id,note,n) VALUES(?1,?2,?3)");
    ASSERT_TRUE(insert) << error_of(insert);
    for (int n = 1; n <= 3; ++n) {
        const std::string id = "c" + std::to_string(n);
        ASSERT_EQ(insert->run_with(id, std::string_view(), n), 1) << n;  // a view that holds no pointer
    }
    EXPECT_EQ(conn.query_value<std::string>("SELECT group_concat(id||':'||quote(note)||':'||n,' ') FROM child"),
              "c1:'':1 c2:'':2 c3:'':3");
    // A failed run leaves the statement ready for the next one.
    EXPECT_EQ(error_of(insert->run_with("c1", "again", 4)), "UNIQUE constraint failed: child.id");
    // After the unique-constraint failure the same statement runs again, and its new values are
    // stored.
    EXPECT_EQ(insert->run_with("c4", "four", 4), 1);
    EXPECT_EQ(conn.query_value<std::string>("SELECT note FROM child WHERE id='c4'"), "four");
}
