/*
 * Tests the tree change log: the entry a new tree starts with, how record_change stores its texts
 * and raises the stored revision, how history is listed and how stored subject lists are read. The
 * ChangeLog fixture creates a store and one ready tree named Smith in a temporary folder. open()
 * opens that tree's database, and history() lists its changes, failing the test softly on error.
 * insert_change writes change rows directly, so tests can set dates, undo state and subjects text
 * that record_change would never produce.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "db/change_log.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "support.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;

namespace {

class ChangeLog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(init_store(dir_.path()));
        tree_ = create_tree_database(dir_.path(), "Smith", TreeState::Ready).value();
    }

    // Each call opens a new connection; tests keep one in a local variable when several statements
    // must share it, as in a transaction.
    Connection open() { return open_tree_db(dir_.path(), tree_.id).value(); }

    // On error the test fails softly and gets an empty list, so later checks still run.
    std::vector<ChangeEntry> history() {
        auto entries = list_tree_changes(dir_.path(), tree_.id);
        EXPECT_TRUE(entries) << error_of(entries);
        return entries.value_or(std::vector<ChangeEntry>{});
    }

    // Adds a change row as any writer may have left it.
    void insert_change(std::string_view id, std::string_view created_at, std::optional<std::string_view> inverse_json,
                       int64_t undone, std::string_view subjects_json) {
        // The summary is always 's' and the kind 'k', so tests can pick out their own rows from
        // the Created tree entry.
        ASSERT_TRUE(open().execute(
            "INSERT INTO changes(id,created_at,summary,kind,inverse_json,undone,subjects_json) VALUES(?1,?2,'s','k',?3,?4,?5)",
            id, created_at, inverse_json, undone, subjects_json));
    }

    const std::filesystem::path& data() const { return dir_.path(); }
    const TreeSummary& tree() const { return tree_; }

private:
    test_support::TempDir dir_;
    TreeSummary tree_;
};

using store_change_log = ChangeLog;

}  // namespace

// A fresh tree has exactly one entry, which cannot be undone and names the tree by its label. Its
// id must be a lowercase version 4 UUID. created_at must be UTC with an optional fraction of 3, 6
// or 9 digits, and compared as text it must not come before the tree's own creation time. The
// revision starts at 1.
TEST_F(store_change_log, NewTreeHasOneCreatedEntryAtRevisionOne) {
    auto entries = history();
    ASSERT_EQ(entries.size(), 1u);
    const ChangeEntry& created = entries[0];
    EXPECT_EQ(
        json::to_json(entries),
        "[{\"id\":\"" + created.id + "\",\"createdAt\":\"" + created.created_at +
            R"(","summary":"Created tree","kind":"manual","canUndo":false,"subjects":[{"kind":"tree","id":null,"label":"Smith"}]}])");
    EXPECT_TRUE(std::regex_match(created.id,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_TRUE(std::regex_match(created.created_at,
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")));
    EXPECT_GE(created.created_at, tree().created_at);
    Connection conn = open();
    EXPECT_EQ(read_tree_revision(conn), 1);
}

TEST_F(store_change_log, WriterStoresItsTextsAndRaisesTheRevision) {
    Connection conn = open();
    // Writing 41 directly shows that record_change increments whatever value is stored, giving 42,
    // rather than counting rows.
    ASSERT_TRUE(conn.execute("UPDATE meta SET value='41' WHERE key='revision'"));
    EXPECT_EQ(read_tree_revision(conn), 41);
    // The arguments are summary, kind, subjects, inverse JSON and forward JSON; each is expected
    // back unchanged in its column.
    auto id = record_change(conn, "Approved: edit conflicting fact", "suggestion",
                            {make_plain_change_subject("tree", "Smith"), make_role_change_subject("p1", "Ann", "Kept")},
                            "{\"before\":1}", "after");
    ASSERT_TRUE(id) << error_of(id);
    EXPECT_EQ(conn.query_value<std::string>("SELECT value FROM meta WHERE key='revision'"), "42");

    auto row =
        conn.prepare("SELECT summary,kind,inverse_json,forward_json,undone,subjects_json FROM changes WHERE id=?1")
            .value();
    ASSERT_TRUE(row.bind(1, *id));
    ASSERT_EQ(row.step(), true);
    EXPECT_EQ(row.get<std::string>(0), "Approved: edit conflicting fact");
    EXPECT_EQ(row.get<std::string>(1), "suggestion");
    EXPECT_EQ(row.get<std::string>(2), "{\"before\":1}");
    EXPECT_EQ(row.get<std::string>(3), "after");
    EXPECT_EQ(row.get<int64_t>(4), 0);
    // A plain subject is written with a null id, and a role subject takes the lower-cased role as
    // its kind while keeping the role text.
    EXPECT_EQ(row.get<std::string>(5),
              R"([{"kind":"tree","id":null,"label":"Smith"},{"kind":"kept","id":"p1","label":"Ann","role":"Kept"}])");

    // No undo data and no subjects: NULLs and an empty array.
    auto plain = record_change(conn, "Renamed tree", "manual", {});
    ASSERT_TRUE(plain);
    // quote() renders SQL NULL as the text NULL, so the concatenation shows that both undo columns
    // are NULL and that the subjects are an empty array.
    EXPECT_EQ(conn.query_value<std::string>(
                  "SELECT quote(inverse_json)||quote(forward_json)||subjects_json FROM changes WHERE id=?1", *plain),
              "NULLNULL[]");
    // Each record raises the revision by one: 41, then 42, then 43.
    EXPECT_EQ(read_tree_revision(conn), 43);
}

// The transaction is never committed. After the failed foreign-key insert the block ends, and the
// test expects the person, the change and the revision raise to be gone.
TEST_F(store_change_log, RolledBackWriteLeavesRevisionAndHistory) {
    {
        Connection conn = open();
        auto tx = Transaction::begin(conn, Transaction::Behavior::Immediate);
        ASSERT_TRUE(tx);
        ASSERT_TRUE(conn.execute("INSERT INTO people(id,name) VALUES('p1','Ann')"));
        ASSERT_TRUE(record_change(conn, "Added person", "manual", {make_person_change_subject("p1", "Ann")}));
        EXPECT_EQ(read_tree_revision(conn), 2);  // the transaction sees its own raise
        EXPECT_EQ(
            error_of(conn.execute("INSERT INTO facts(id,person_id,kind,provenance) VALUES('f','ghost','k','user')")),
            "FOREIGN KEY constraint failed");
    }
    Connection conn = open();
    EXPECT_EQ(read_tree_revision(conn), 1);
    EXPECT_EQ(history().size(), 1u);
    EXPECT_EQ(conn.query_value<int64_t>("SELECT count(*) FROM people"), 0);
}

// With the revision row deleted, record_change still succeeds and the change is listed, but
// reading the revision fails, so the raise does not recreate the row.
TEST_F(store_change_log, MissingRevisionRow) {
    Connection conn = open();
    ASSERT_TRUE(conn.execute("DELETE FROM meta WHERE key='revision'"));
    ASSERT_TRUE(record_change(conn, "Added source", "manual", {make_plain_change_subject("source", "Book")}));
    EXPECT_EQ(history().size(), 2u);
    EXPECT_EQ(error_of(read_tree_revision(conn)), "Query returned no rows");
}

// Expected order, newest first: 08, then the two equal instants 07.500 and 07.5, then 07, then 06;
// the Created tree entry comes first because it is dated now. can_undo is true only when
// inverse_json is not NULL, even if empty, and undone is 0; undone values 1 and 2 both count as
// undone.
TEST_F(store_change_log, HistoryIsNewestFirstWithUndoState) {
    insert_change("whole-second", "2001-03-04T05:06:07+00:00", "{}", 0, "[]");
    insert_change("half-second", "2001-03-04T05:06:07.500+00:00", "{}", 1, "[]");
    insert_change("empty-inverse", "2001-03-04T05:06:07.5+00:00", "", 0, "[]");
    insert_change("no-inverse", "2001-03-04T05:06:08+00:00", std::nullopt, 0, "[]");
    insert_change("undone-two", "2001-03-04T05:06:06+00:00", "{}", 2, "[]");

    auto entries = history();
    std::vector<std::pair<std::string, bool>> listed;
    for (const auto& entry : entries)
        if (entry.summary == "s") listed.emplace_back(entry.id, entry.can_undo);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"no-inverse", false},  {"half-second", false}, {"empty-inverse", true},
        {"whole-second", true}, {"undone-two", false},
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(entries.front().summary, "Created tree");
}

// The reader accepts keys in any order, surrounding blanks, unknown keys, a missing or null id and
// role, and a four-element array form of kind, id, label and role. A missing or null label, a
// duplicate key, an array of the wrong length, trailing text or a non-object element empties the
// whole list.
TEST_F(store_change_log, StoredSubjectsReadLeniently) {
    using Subjects = std::vector<ChangeSubject>;
    const ChangeSubject home{"tree", std::nullopt, "Home person", std::nullopt};
    const ChangeSubject ann{"person", "p1", "Ann", std::nullopt};
    struct Case {
        std::string_view stored;
        Subjects expected;
    };
    const Case cases[] = {
        {R"([{"kind":"tree","label":"Home person"}])", {home}},
        {R"( [ {"label":"Ann","role":null,"kind":"person","id":"p1","extra":[1,{"a":null}]} ] )", {ann}},
        {R"([["person","p1","Ann",null],{"kind":"kept","id":"p1","label":"Ann","role":"Kept"}])",
         {ann, ChangeSubject{"kept", "p1", "Ann", "Kept"}}},
        // Anything unreadable empties the subject list of the whole change.
        {"not json", {}},
        {R"({"kind":"tree","label":"x"})", {}},
        {R"([{"kind":"tree"}])", {}},
        {R"([{"kind":"tree","label":null}])", {}},
        {R"([{"kind":"tree","kind":"tree","label":"x"}])", {}},
        {R"([["person","p1","Ann"]])", {}},
        {R"([["person","p1","Ann",null,null]])", {}},
        {R"([{"kind":"tree","label":"x"}] x)", {}},
        {R"([{"kind":"tree","label":"x"},3])", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_change_subjects_json(c.stored), c.expected) << c.stored;

    // The history applies the same reading.
    insert_change("c", "2000-01-01T00:00:00+00:00", std::nullopt, 0, "not json");
    // The row dated 2000 is the oldest, so it is listed last.
    EXPECT_EQ(history().back().subjects, Subjects{});
}

TEST_F(store_change_log, UnreadableRowEndsTheListing) {
    // The kind, which the open step's back-fill of subjects does not read.
    ASSERT_TRUE(open().execute_batch(
        "INSERT INTO changes(id,created_at,summary,kind) VALUES('c','2000-01-01T00:00:00+00:00','s',X'00');"));
    // The open step succeeds because it does not read kind; the listing does, and it stops with
    // the column-type error.
    EXPECT_EQ(error_of(list_tree_changes(data(), tree().id)), "Invalid column type Blob at index: 3, name: kind");
}

// The subject takes the person's current name from the people table. A missing person and any
// query failure give the same message.
TEST_F(store_change_log, Subjects) {
    Connection conn = open();
    ASSERT_TRUE(conn.execute("INSERT INTO people(id,name) VALUES('p1','Ann Lind')"));
    EXPECT_EQ(person_change_subject_by_id(conn, "p1"), (ChangeSubject{"person", "p1", "Ann Lind", std::nullopt}));
    EXPECT_EQ(error_of(person_change_subject_by_id(conn, "p2")), "Person not found in this tree");
    // Any failure reads the same, a broken table included.
    ASSERT_TRUE(conn.execute_batch("PRAGMA foreign_keys=OFF; DROP TABLE people;"));
    EXPECT_EQ(error_of(person_change_subject_by_id(conn, "p1")), "Person not found in this tree");

    EXPECT_EQ(json::to_json(make_role_change_subject("p2", "Bo", "Merged")),
              R"({"kind":"merged","id":"p2","label":"Bo","role":"Merged"})");
    // A branch label counts people, so 12 gives 12 people.
    EXPECT_EQ(json::to_json(make_plain_change_subject(subject_kind::branch, branch_subject_label(12))),
              R"({"kind":"branch","id":null,"label":"12 people"})");
}

// deleted_cleanup_records uses the singular only for exactly 1; both 0 and 3 take the plural.
TEST(store_change_summaries, FormedTexts) {
    const std::pair<std::string, std::string_view> cases[] = {
        {change_summary::added_relationship("spouse"), "Added spouse relationship"},
        {change_summary::removed_relationship("parent (type unknown)"), "Removed parent (type unknown) relationship"},
        {change_summary::attached_media("Ann 1920.jpg"), "Attached media: Ann 1920.jpg"},
        {change_summary::deleted_cleanup_records(1), "Deleted 1 cleanup record"},
        {change_summary::deleted_cleanup_records(3), "Deleted 3 cleanup records"},
        {change_summary::deleted_cleanup_records(0), "Deleted 0 cleanup records"},
    };
    for (const auto& [formed, expected] : cases) EXPECT_EQ(formed, expected);
}
