/*
 * Tests the data folder's store. init_store builds the catalog database and, at each start, purges
 * trees left importing and settles folders marked as being deleted. Trees are created, listed,
 * renamed, removed and remembered as last opened through the catalog, each in its own folder under
 * trees holding tree.sqlite and a media folder, and catalog_meta holds key-value settings. The
 * Store fixture runs init_store on a fresh data folder and offers helpers that create trees and
 * read the catalog directly. Other tests cover tree-id validation, catalog damage, and a fault
 * point that interleaves a finishing import with a start.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/fault_points.h"
#include "core/ids.h"
#include "db/change_log.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "db/work_area.h"
#include "support.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
using test_support::names_in;
namespace fs = std::filesystem;

namespace {

// The fixture's SetUp initialises a store in the "data" subfolder of a temporary directory held by
// dir_.
class Store : public ::testing::Test {
protected:
    fs::path data() const { return dir_.path() / "data"; }

    void SetUp() override { ASSERT_TRUE(init_store(data())); }

    // A failed create is recorded as a test failure and yields a default TreeSummary, so the test
    // goes on with an empty id.
    TreeSummary create(std::string_view name, TreeState state = TreeState::Ready) {
        auto tree = create_tree_database(data(), name, state);
        EXPECT_TRUE(tree) << error_of(tree);
        return tree.value_or(TreeSummary{});
    }

    Connection catalog() { return open_catalog(data()).value(); }

    // Reads the raw stored value, where an empty string means no tree is remembered;
    // read_last_opened_tree reports that case as nullopt.
    std::string last_opened_value() {
        return catalog()
            .query_value<std::string>("SELECT value FROM catalog_meta WHERE key='last_opened_tree_id'")
            .value();
    }

    // Writes people rows straight into the tree database with fresh record ids, so the catalog's
    // people count can be checked.
    void add_people(const TreeSummary& tree, int count) {
        Connection conn = open_tree_db(data(), tree.id).value();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(conn.execute("INSERT INTO people(id,name) VALUES(?1,?2)", new_record_id(), "P"));
    }

    // Names in the order list_catalog_trees returns them; a failed listing is recorded and gives
    // an empty vector.
    std::vector<std::string> listed_names() {
        std::vector<std::string> names;
        auto trees = list_catalog_trees(data());
        EXPECT_TRUE(trees) << error_of(trees);
        for (const auto& tree : trees.value_or(std::vector<TreeSummary>{})) names.push_back(tree.name);
        return names;
    }

    // Where the store is expected to keep a tree: data/trees/<id>.
    fs::path folder_of(const TreeSummary& tree) const { return data() / "trees" / tree.id; }

private:
    test_support::TempDir dir_;
};

// A setting as read, "<error>" when the read failed.
std::optional<std::string> setting_of(const Result<std::optional<std::string>>& read) {
    return read.value_or(std::optional<std::string>("<error>"));
}

// Suites are named so that the store's tests are found together.
using store_catalog = Store;

}  // namespace

// A fresh store has catalog.sqlite, no trees, and a last-opened row that exists with an empty
// value.
TEST_F(store_catalog, StartsWithAnEmptyCatalog) {
    EXPECT_TRUE(fs::exists(data() / "catalog.sqlite"));
    EXPECT_EQ(list_catalog_trees(data()).value(), std::vector<TreeSummary>{});
    EXPECT_EQ(read_last_opened_tree(data()).value(), std::nullopt);
    EXPECT_EQ(last_opened_value(), "");
}

// Every operation taking a tree id must validate it the same way. Malformed ids get the invalid-id
// message. Braces, a URN prefix, missing hyphens, upper case and an unused id get the not-found
// message, because the catalog holds only the lower-case hyphenated text. Rename is given a blank
// name, so even the not-found answer must come before the name check.
TEST_F(store_catalog, TreeIdsAreCheckedBeforeAnythingIsTouched) {
    TreeSummary tree = create("Smith");
    std::string upper = tree.id;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string digits = tree.id;
    std::erase(digits, '-');
    struct Case {
        std::string id;
        std::string_view message;
    };
    const Case ids[] = {
        {"../" + tree.id, invalid_tree_id_message},
        {"", invalid_tree_id_message},
        {tree.id.substr(1), invalid_tree_id_message},
        {tree.id + "/..", invalid_tree_id_message},
        {"not a uuid", invalid_tree_id_message},
        // Accepted forms of a UUID, but the catalog holds only the lower-case hyphenated text.
        {"{" + tree.id + "}", tree_not_found_message},
        {"URN:uuid:" + tree.id, tree_not_found_message},
        {digits, tree_not_found_message},
        {upper, tree_not_found_message},
        {new_record_id(), tree_not_found_message},
    };
    using Operation = std::function<std::string(const std::string&)>;
    const std::pair<std::string_view, Operation> operations[] = {
        {"resolve", [&](const std::string& id) { return error_of(resolve_tree_folder(data(), id)); }},
        {"open", [&](const std::string& id) { return error_of(open_tree_db(data(), id)); }},
        {"rename", [&](const std::string& id) { return error_of(rename_tree_in_catalog(data(), id, "  ")); }},
        {"delete", [&](const std::string& id) { return error_of(remove_tree_from_store(data(), id)); }},
        {"last opened", [&](const std::string& id) { return error_of(store_last_opened_tree(data(), id)); }},
        {"history", [&](const std::string& id) { return error_of(list_tree_changes(data(), id)); }},
    };
    // Each of the six operations runs with each id; the streamed name and id show which pair
    // failed.
    for (const auto& [name, operation] : operations)
        for (const auto& c : ids) EXPECT_EQ(operation(c.id), c.message) << name << " " << c.id;

    // The real tree is still resolvable and listed after all the refused calls.
    EXPECT_EQ(resolve_tree_folder(data(), tree.id).value(), folder_of(tree));
    EXPECT_EQ(listed_names(), std::vector<std::string>{"Smith"});
}

// A blank name (spaces, a tab and an ideographic space) is refused before the trees folder is
// made. A created tree has a trimmed name, a 36-character id, tree.sqlite, an empty media folder
// and a "ready" catalog row. Its first change gives it revision 1, and home_person_id starts
// empty.
TEST_F(store_catalog, CreatesATreeWithItsFolderSchemaAndFirstChange) {
    EXPECT_EQ(error_of(create_tree_database(data(), " \t\u3000 ", TreeState::Ready)), enter_tree_name_message);
    EXPECT_FALSE(fs::exists(data() / "trees"));

    TreeSummary tree = create("  Smith family \n");
    EXPECT_EQ(tree.name, "Smith family");
    EXPECT_EQ(tree.people_count, 0);
    EXPECT_EQ(tree.id.size(), 36u);
    EXPECT_TRUE(fs::is_regular_file(folder_of(tree) / "tree.sqlite"));
    EXPECT_TRUE(fs::is_directory(folder_of(tree) / "media"));
    EXPECT_TRUE(fs::is_empty(folder_of(tree) / "media"));

    auto row = catalog().prepare("SELECT name,created_at,state FROM trees WHERE id=?1").value();
    ASSERT_TRUE(row.bind(1, tree.id));
    ASSERT_EQ(row.step(), true);
    EXPECT_EQ(row.get<std::string>(0), "Smith family");
    EXPECT_EQ(row.get<std::string>(1), tree.created_at);
    EXPECT_EQ(row.get<std::string>(2), "ready");

    Connection conn = open_tree_db(data(), tree.id).value();
    EXPECT_EQ(read_tree_revision(conn), 1);
    EXPECT_EQ(conn.query_value<std::string>("SELECT value FROM meta WHERE key='home_person_id'"), "");

    // Names need not be unique.
    TreeSummary twin = create("Smith family");
    EXPECT_NE(twin.id, tree.id);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Smith family", "Smith family"}));
}

// Older gets 3 people and an earlier created_at so that it sorts after Newer. The importing tree
// is left out, leaving two entries.
TEST_F(store_catalog, ListsReadyTreesNewestFirstWithPeopleCounts) {
    TreeSummary older = create("Older");
    TreeSummary newer = create("Newer");
    add_people(older, 3);
    ASSERT_TRUE(catalog().execute("UPDATE trees SET created_at='2001-01-01T00:00:00+00:00' WHERE id=?1", older.id));
    create("Being imported", TreeState::Importing);

    auto trees = list_catalog_trees(data());
    ASSERT_TRUE(trees) << error_of(trees);
    ASSERT_EQ(trees->size(), 2u);
    EXPECT_EQ((*trees)[0], newer);
    // The expected summary gives id, name, created_at and people count, and is compared whole.
    EXPECT_EQ((*trees)[1], (TreeSummary{older.id, "Older", "2001-01-01T00:00:00+00:00", 3}));
}

TEST_F(store_catalog, ImportingTreesAreHiddenUntilReady) {
    TreeSummary tree = create("Import", TreeState::Importing);
    EXPECT_EQ(listed_names(), std::vector<std::string>{});
    // Still reachable by id: resolved, renamed and stored as last opened.
    EXPECT_TRUE(resolve_tree_folder(data(), tree.id));
    EXPECT_TRUE(rename_tree_in_catalog(data(), tree.id, "Imported"));
    EXPECT_TRUE(store_last_opened_tree(data(), tree.id));
    // Not ready yet: the last opened tree reads as none and the stale value is cleared.
    EXPECT_EQ(read_last_opened_tree(data()).value(), std::nullopt);
    EXPECT_EQ(last_opened_value(), "");

    EXPECT_TRUE(mark_tree_ready(data(), tree.id));
    EXPECT_EQ(listed_names(), std::vector<std::string>{"Imported"});
    // mark_tree_ready only moves importing trees. A second call on the same tree and a call on an
    // unknown id both get the importing-not-found message.
    EXPECT_EQ(error_of(mark_tree_ready(data(), tree.id)), importing_tree_not_found_message);
    EXPECT_EQ(error_of(mark_tree_ready(data(), new_record_id())), importing_tree_not_found_message);
}

// The rename is logged as a second "manual" change with the tree as subject under its new name,
// raising the revision from 1 to 2; the newest change comes first in the history.
TEST_F(store_catalog, RenameStoresTheTrimmedNameAndLogsIt) {
    TreeSummary tree = create("Old");
    EXPECT_EQ(error_of(rename_tree_in_catalog(data(), tree.id, " \n ")), enter_tree_name_message);
    EXPECT_EQ(error_of(rename_tree_in_catalog(data(), "bad id", " \n ")), invalid_tree_id_message);
    ASSERT_TRUE(rename_tree_in_catalog(data(), tree.id, "  New name  "));
    EXPECT_EQ(listed_names(), std::vector<std::string>{"New name"});

    auto history = list_tree_changes(data(), tree.id).value();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].summary, "Renamed tree");
    EXPECT_EQ(history[0].kind, "manual");
    EXPECT_EQ(history[0].subjects, (std::vector<ChangeSubject>{{"tree", std::nullopt, "New name", std::nullopt}}));
    Connection conn = open_tree_db(data(), tree.id).value();
    EXPECT_EQ(read_tree_revision(conn), 2);
}

// Removing Gone deletes its folder and row but leaves Kept's last-opened mark alone. Removing Also
// gone while it is the last opened tree clears the stored value.
TEST_F(store_catalog, DeleteRemovesFolderRowAndOnlyItsOwnLastOpenedMark) {
    TreeSummary kept = create("Kept");
    TreeSummary gone = create("Gone");
    TreeSummary also_gone = create("Also gone");
    ASSERT_TRUE(store_last_opened_tree(data(), kept.id));
    ASSERT_TRUE(remove_tree_from_store(data(), gone.id));
    EXPECT_FALSE(fs::exists(folder_of(gone)));
    EXPECT_EQ(error_of(resolve_tree_folder(data(), gone.id)), tree_not_found_message);
    EXPECT_EQ(read_last_opened_tree(data()).value(), kept.id);

    ASSERT_TRUE(store_last_opened_tree(data(), also_gone.id));
    ASSERT_TRUE(remove_tree_from_store(data(), also_gone.id));
    EXPECT_EQ(last_opened_value(), "");
    EXPECT_EQ(listed_names(), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(fs::exists(folder_of(kept)));
}

// A stored id reads back while its tree exists; the later steps show what happens when the row or
// the tree it names is gone.
TEST_F(store_catalog, LastOpenedTree) {
    TreeSummary tree = create("Smith");
    ASSERT_TRUE(store_last_opened_tree(data(), tree.id));
    EXPECT_EQ(read_last_opened_tree(data()).value(), tree.id);

    // A removed settings row is seeded again, empty, by the read's own catalog open.
    ASSERT_TRUE(catalog().execute("DELETE FROM catalog_meta WHERE key='last_opened_tree_id'"));
    EXPECT_EQ(read_last_opened_tree(data()).value(), std::nullopt);
    EXPECT_EQ(last_opened_value(), "");

    // A value naming no tree at all reads as none and is cleared.
    ASSERT_TRUE(catalog().execute("UPDATE catalog_meta SET value='whatever' WHERE key='last_opened_tree_id'"));
    EXPECT_EQ(read_last_opened_tree(data()).value(), std::nullopt);
    EXPECT_EQ(last_opened_value(), "");
}

// A tree whose files were removed outside the program must not lock the user out of the others.
TEST_F(store_catalog, SettingsAreReadWrittenReplacedAndDeleted) {
    // A missing key reads as nullopt, while an empty string is a stored value distinct from none.
    EXPECT_EQ(setting_of(read_catalog_meta_value(data(), "theme")), std::optional<std::string>{});
    ASSERT_TRUE(write_catalog_meta_value(data(), "theme", "dark"));
    EXPECT_EQ(setting_of(read_catalog_meta_value(data(), "theme")), std::optional<std::string>("dark"));
    ASSERT_TRUE(write_catalog_meta_value(data(), "theme", ""));
    EXPECT_EQ(setting_of(read_catalog_meta_value(data(), "theme")), std::optional<std::string>(""));

    // Inserting keeps a row that exists.
    Connection conn = catalog();
    // insert_catalog_meta_value returns whether it added a row. On an existing key it returns
    // false and leaves the old value.
    EXPECT_EQ(insert_catalog_meta_value(conn, "theme", "light"), false);
    EXPECT_EQ(insert_catalog_meta_value(conn, "other", "one"), true);
    EXPECT_EQ(setting_of(read_catalog_meta_value(conn, "theme")), std::optional<std::string>(""));
    EXPECT_EQ(setting_of(read_catalog_meta_value(conn, "other")), std::optional<std::string>("one"));

    // Deleting removes only the named key.
    ASSERT_TRUE(delete_catalog_meta_value(data(), "theme"));
    ASSERT_TRUE(delete_catalog_meta_value(data(), "theme"));  // a missing row is fine
    EXPECT_EQ(setting_of(read_catalog_meta_value(data(), "theme")), std::optional<std::string>{});
    EXPECT_EQ(setting_of(read_catalog_meta_value(data(), "other")), std::optional<std::string>("one"));
}

// Key and value contain quotes, a semicolon and comment text. Reading them back exactly, finding
// no "x" key, and still being able to list trees show both were passed as parameters.
TEST_F(store_catalog, SettingKeysAndValuesAreBoundNotSpliced) {
    std::string key = "x' OR '1'='1";
    std::string value = "it's; DROP TABLE trees; --";
    ASSERT_TRUE(write_catalog_meta_value(data(), key, value));
    EXPECT_EQ(setting_of(read_catalog_meta_value(data(), key)), std::optional<std::string>(value));
    EXPECT_EQ(setting_of(read_catalog_meta_value(data(), "x")), std::optional<std::string>{});
    EXPECT_TRUE(list_catalog_trees(data()));
}

TEST_F(store_catalog, ASettingThatIsNoTextIsAnError) {
    // The value is stored as a blob rather than text, so the typed read fails instead of
    // converting it.
    ASSERT_TRUE(catalog().execute("INSERT INTO catalog_meta(key,value) VALUES('blob',x'00ff')"));
    EXPECT_FALSE(read_catalog_meta_value(data(), "blob"));
}

// The data path runs through a regular file, so the catalog cannot be opened and every settings
// call fails.
TEST(store_settings, FailWhenTheCatalogCannotBeOpened) {
    test_support::TempDir dir;
    { std::ofstream file(dir.path() / "plain-file"); }
    auto nowhere = dir.path() / "plain-file" / "data";
    EXPECT_FALSE(read_catalog_meta_value(nowhere, "k"));
    EXPECT_FALSE(write_catalog_meta_value(nowhere, "k", "v"));
    EXPECT_FALSE(delete_catalog_meta_value(nowhere, "k"));
}

// Seven kinds of damage are applied to seven new trees, and a row with id ".." is added. Listing
// must still succeed with all nine trees. Each damaged tree has a zero count and an open_error
// equal to what open_tree_db answers for it, while the intact tree has its count and no error.
TEST_F(store_catalog, ATreeThatCannotBeOpenedIsListedWithItsReasonBesideTheOthers) {
    TreeSummary intact = create("Intact");
    add_people(intact, 2);
    const auto database_of = [&](const TreeSummary& tree) { return folder_of(tree) / "tree.sqlite"; };
    const auto write_file = [](const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    const std::vector<std::pair<std::string, std::function<void(const TreeSummary&)>>> damages{
        {"garbage", [&](const TreeSummary& t) { write_file(database_of(t), std::string(8192, 'x')); }},
        {"empty", [&](const TreeSummary& t) { write_file(database_of(t), ""); }},
        {"cut short", [&](const TreeSummary& t) { fs::resize_file(database_of(t), 1000); }},
        {"no database", [&](const TreeSummary& t) { fs::remove(database_of(t)); }},
        {"no folder", [&](const TreeSummary& t) { fs::remove_all(folder_of(t)); }},
        {"another database",
         [&](const TreeSummary& t) {
             fs::remove(database_of(t));
             Connection other = open_sqlite_connection(database_of(t)).value();
             ASSERT_TRUE(other.execute_batch("CREATE TABLE notes(text TEXT);"));
         }},
        {"no changes table",
         [&](const TreeSummary& t) {
             Connection conn = open_tree_db(data(), t.id).value();
             ASSERT_TRUE(conn.execute_batch("DROP TABLE changes;"));
         }},
    };
    // Each tree is created under its damage's name, so SCOPED_TRACE(tree.name) shows which damage
    // a failure belongs to.
    for (const auto& [name, damage] : damages) damage(create(name));
    // A row whose id is no tree id at all.
    ASSERT_TRUE(
        catalog().execute("INSERT INTO trees(id,name,created_at) VALUES('..','Dots','2000-01-01T00:00:00+00:00')"));

    auto trees = list_catalog_trees(data());
    ASSERT_TRUE(trees) << error_of(trees);
    ASSERT_EQ(trees->size(), damages.size() + 2);
    for (const auto& tree : *trees) {
        SCOPED_TRACE(tree.name);
        if (tree.id == intact.id) {
            EXPECT_EQ(tree.people_count, 2);
            EXPECT_EQ(tree.open_error, std::nullopt);
            continue;
        }
        EXPECT_EQ(tree.people_count, 0);
        // The reason is what opening the tree answers.
        const std::string reason = error_of(open_tree_db(data(), tree.id));
        EXPECT_NE(reason, "ok");
        EXPECT_EQ(tree.open_error, std::optional<std::string>(reason));
        // The ".." row cannot be removed because its id is refused as invalid. Each other damaged
        // tree is removed, leaving only Intact's folder on disk and Intact and Dots in the list.
        if (tree.id == "..") EXPECT_EQ(reason, invalid_tree_id_message);
        else EXPECT_TRUE(remove_tree_from_store(data(), tree.id));
    }
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Intact", "Dots"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(data() / "trees"), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::exists(folder_of(intact)));
}

// The store is made in a nested folder that init_store creates. Two trees are left importing, one
// with its folder already gone, and a fake importing row uses "../victim" as its id. The second
// start removes every importing row and the remaining folder, but it does not remove the folder
// the path-like id points to.
TEST(store_startup, PurgesTreesLeftImporting) {
    test_support::TempDir dir;
    fs::path data = dir.path() / "nested" / "data";
    ASSERT_EQ(init_store(data).value(), data);

    TreeSummary ready = create_tree_database(data, "Ready", TreeState::Ready).value();
    TreeSummary with_folder = create_tree_database(data, "Half imported", TreeState::Importing).value();
    TreeSummary without_folder = create_tree_database(data, "Half restored", TreeState::Importing).value();
    fs::remove_all(data / "trees" / without_folder.id);
    // A row whose id is a path: only the row goes, whatever that path names.
    fs::create_directories(data / "victim");
    {
        Connection catalog = open_catalog(data).value();
        ASSERT_TRUE(
            catalog.execute("INSERT INTO trees(id,name,created_at,state) VALUES('../victim','x','t','importing')"));
    }

    ASSERT_EQ(init_store(data).value(), data);
    Connection catalog = open_catalog(data).value();
    EXPECT_EQ(catalog.query_value<std::string>("SELECT group_concat(id) FROM trees"), ready.id);
    EXPECT_FALSE(fs::exists(data / "trees" / with_folder.id));
    EXPECT_TRUE(fs::exists(data / "trees" / ready.id / "tree.sqlite"));
    EXPECT_TRUE(fs::exists(data / "victim"));
}

// While the UnfinishedTree from create_unfinished_tree is held, another start keeps the importing
// tree. Once it is replaced, the next start purges the row and the folder.
TEST(store_startup, KeepsATreeThatARunningProcessIsStillFilling) {
    test_support::TempDir dir;
    const fs::path data = dir.path();
    ASSERT_TRUE(init_store(data));
    auto filling = create_unfinished_tree(data, "Being imported");
    ASSERT_TRUE(filling) << error_of(filling);
    const std::string id = filling->summary.id;
    const auto state_of = [&] {
        return open_catalog(data)
            .value()
            .query_optional_value<std::string>("SELECT state FROM trees WHERE id=?1", id)
            .value();
    };
    // Another start while the import runs: its tree stays.
    ASSERT_TRUE(init_store(data));
    EXPECT_EQ(state_of(), std::optional<std::string>("importing"));
    EXPECT_TRUE(fs::exists(data / "trees" / id / "tree.sqlite"));
    // The import's process ended without finishing: the next start removes the tree.
    filling = UnfinishedTree{};
    ASSERT_TRUE(init_store(data));
    EXPECT_EQ(state_of(), std::nullopt);
    EXPECT_FALSE(fs::exists(data / "trees" / id));
}

namespace {

// An import that finishes at the moment a start of another process has read the importing trees.
struct FinishingImport {
    // The handler is a plain function taking only the point name, so its data reaches it through
    // the global below.
    fs::path data;
    UnfinishedTree tree;
};
// Set only during the test below; the handler does nothing while it is null.
FinishingImport* finishing_import = nullptr;

// At importing_trees_read, after the start has read which trees are importing, this marks the tree
// ready and releases its guard. The test then checks that the start does not purge a tree that
// finished in between.
void finish_import_now(std::string_view point) {
    if (point != fault_point::importing_trees_read || finishing_import == nullptr) return;
    ASSERT_TRUE(mark_tree_ready(finishing_import->data, finishing_import->tree.summary.id));
    finishing_import->tree.guard = WorkFolder();
}

}  // namespace

TEST(store_startup, KeepsATreeWhoseImportFinishesWhileTheStartCleansUp) {
    test_support::TempDir dir;
    ASSERT_TRUE(init_store(dir.path()));
    FinishingImport import{dir.path(), create_unfinished_tree(dir.path(), "Just imported").value()};
    const std::string id = import.tree.summary.id;
    finishing_import = &import;
    // The handler is installed only around this call and cleared afterwards, so no other call hits
    // it.
    fault_points::set_handler(finish_import_now);
    ASSERT_TRUE(init_store(dir.path()));
    fault_points::set_handler(nullptr);
    finishing_import = nullptr;
    auto trees = list_catalog_trees(dir.path());
    ASSERT_TRUE(trees) << error_of(trees);
    ASSERT_EQ(trees->size(), 1u);
    EXPECT_EQ((*trees)[0].id, id);
    EXPECT_EQ((*trees)[0].open_error, std::nullopt);
    // Nor is it taken for a delete that did not finish at a later start.
    ASSERT_TRUE(init_store(dir.path()));
    EXPECT_TRUE(fs::exists(dir.path() / "trees" / id / "tree.sqlite"));
    // No deleting mark was left in the finished tree's folder either.
    EXPECT_FALSE(fs::exists(dir.path() / "trees" / id / "deleting"));
}

namespace {

// The mark a delete puts in a tree folder before its row goes, as a delete that ended left it.
void leave_deleting_mark(const fs::path& folder) {
    // The mark's text names the folder's own id; the cases below show that only this exact form,
    // as a regular file, is taken as the store's mark.
    std::ofstream(folder / "deleting") << "brevanty deleting tree " << folder.filename().string() << "\n";
}

}  // namespace

// Runs every case twice, once with trees as a symlink to another folder. A folder is removed only
// when it holds the store's mark naming its own id, is named as a store-written id, and no catalog
// row lists it; a listed tree just loses the mark. Any other marked folder keeps its mark and is
// reported in the log, and unmarked folders are kept silently.
TEST(store_startup, SettlesTheMarksOfDeletesThatEndedAndKeepsEveryOtherFolder) {
    test_support::TempDir dir;
    // The trees folder itself may be a link to another disk, which other programs use too.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "trees linked elsewhere" : "trees in the data folder");
        const fs::path data = dir.path() / (linked ? "linked" : "plain");
        ASSERT_TRUE(init_store(data));
        if (linked) {
            fs::create_directories(dir.path() / "other-disk");
            fs::create_directory_symlink(dir.path() / "other-disk", data / "trees");
        }
        const TreeSummary listed = create_tree_database(data, "Delete not begun", TreeState::Ready).value();
        const auto trees = data / "trees";
        std::string upper = new_record_id();
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        struct Case {
            std::string name;
            fs::path folder;
            std::function<void(const fs::path&)> mark;
            bool removed;
            bool mark_stays;
            bool logged;
        };
        const auto ours = leave_deleting_mark;
        const auto foreign_text = [](const fs::path& folder) { std::ofstream(folder / "deleting") << ""; };
        const auto another_trees = [](const fs::path& folder) {
            std::ofstream(folder / "deleting") << "brevanty deleting tree " << new_record_id() << "\n";
        };
        const auto linked_mark = [&](const fs::path& folder) {
            std::ofstream(dir.path() / "mark-elsewhere")
                << "brevanty deleting tree " << folder.filename().string() << "\n";
            fs::create_symlink(dir.path() / "mark-elsewhere", folder / "deleting");
        };
        const auto none = [](const fs::path&) {};
        const std::vector<Case> cases{
            {"marked, no row", trees / new_record_id(), ours, true, false, false},
            {"marked, still listed: the delete did not happen", trees / listed.id, ours, false, false, false},
            {"no mark, no row (a catalog that lost it keeps its trees)", trees / new_record_id(), none, false, false,
             false},
            {"a file named as the mark that is none of ours", trees / new_record_id(), foreign_text, false, true, true},
            {"the mark of another tree", trees / new_record_id(), another_trees, false, true, true},
            {"a link named as the mark", trees / new_record_id(), linked_mark, false, true, true},
            {"marked, not named as a tree", trees / "photos", ours, false, true, true},
            {"marked, an id the store never writes", trees / upper, ours, false, true, true},
        };
        // Every folder also holds notes.txt, so a removal has to delete a non-empty folder.
        for (const Case& c : cases) {
            fs::create_directories(c.folder);
            std::ofstream(c.folder / "notes.txt") << "kept";
            c.mark(c.folder);
        }
        test_support::KeptLog log;
        ASSERT_TRUE(init_store(data));
        for (const Case& c : cases) {
            EXPECT_EQ(fs::exists(c.folder), !c.removed) << c.name;
            if (!c.removed) {
                EXPECT_EQ(fs::exists(c.folder / "deleting"), c.mark_stays) << c.name;
            }
            EXPECT_EQ(log.tells_kept(c.folder), c.logged) << c.name;
        }
        EXPECT_TRUE(open_tree_db(data, listed.id));
        // The listed tree still opens, and the start leaves its work area empty.
        EXPECT_EQ(names_in(work_area_folder(data)), std::set<std::string>{});
    }
}

// A zero-byte catalog beside an existing tree folder counts as damaged. init_store still succeeds,
// but listing and opening answer the damage message, and the file stays at 0 bytes. The tree is
// kept even with a deleting mark.
TEST(store_startup, AnEmptiedCatalogBesideTreesIsDamagedNotFresh) {
    test_support::TempDir dir;
    const fs::path data = dir.path();
    ASSERT_TRUE(init_store(data));
    const TreeSummary tree = create_tree_database(data, "Kept", TreeState::Ready).value();
    std::ofstream(data / "catalog.sqlite", std::ios::trunc) << "";
    // Marked as being deleted and named by no row that can be read: still not removed.
    std::ofstream(data / "trees" / tree.id / "deleting") << "";

    const std::string damaged = "The tree catalog is damaged: the file is empty";
    EXPECT_EQ(init_store(data).value(), data);
    EXPECT_EQ(error_of(list_catalog_trees(data)), damaged);
    EXPECT_EQ(error_of(open_tree_db(data, tree.id)), damaged);
    EXPECT_EQ(fs::file_size(data / "catalog.sqlite"), 0u);
    EXPECT_TRUE(fs::exists(data / "trees" / tree.id / "tree.sqlite"));

    // With no tree on disk, 0 bytes is a first start cut short, and the catalog is made.
    test_support::TempDir fresh;
    std::ofstream(fresh.path() / "catalog.sqlite") << "";
    EXPECT_TRUE(init_store(fresh.path()));
    EXPECT_EQ(list_catalog_trees(fresh.path()).value(), std::vector<TreeSummary>{});
}

// After the catalog is overwritten with non-database bytes, init_store still succeeds and each
// catalog call answers the same message. The only folder under trees is still the kept tree's.
TEST(store_startup, ACatalogThatIsNoDatabaseAnswersOneMessageAndTheStartGoesOn) {
    test_support::TempDir dir;
    const fs::path data = dir.path();
    ASSERT_TRUE(init_store(data));
    const TreeSummary tree = create_tree_database(data, "Kept", TreeState::Ready).value();
    std::ofstream(data / "catalog.sqlite", std::ios::trunc) << std::string(8192, 'x');

    EXPECT_EQ(init_store(data).value(), data);
    const std::string damaged = "The tree catalog is damaged: file is not a database";
    EXPECT_EQ(error_of(list_catalog_trees(data)), damaged);
    EXPECT_EQ(error_of(create_tree_database(data, "New", TreeState::Ready)), damaged);
    EXPECT_EQ(error_of(read_last_opened_tree(data)), damaged);
    EXPECT_TRUE(fs::exists(data / "trees" / tree.id / "tree.sqlite"));
    EXPECT_EQ(fs::directory_iterator(data / "trees")->path().filename(), tree.id);
}

// The catalog is made without the state column and without the last_opened_tree_id row. init_store
// upgrades it, so its tree reads as ready and the setting row is added empty.
TEST(store_startup, OlderCatalogGainsTreeStates) {
    test_support::TempDir dir;
    {
        Connection old = open_sqlite_connection(dir.path() / "catalog.sqlite").value();
        ASSERT_TRUE(old.execute_batch(
            "CREATE TABLE trees(id TEXT PRIMARY KEY,name TEXT NOT NULL,created_at TEXT NOT NULL);"
            "CREATE TABLE catalog_meta(key TEXT PRIMARY KEY,value TEXT NOT NULL);"
            "INSERT INTO trees VALUES('0b7e0a40-8a43-4d54-9a61-93d1f1a5a2b1','Old','2020-01-01T00:00:00+00:00');"));
    }
    ASSERT_TRUE(init_store(dir.path()));
    Connection catalog = open_catalog(dir.path()).value();
    EXPECT_EQ(catalog.query_value<std::string>("SELECT state FROM trees"), "ready");
    EXPECT_EQ(catalog.query_value<std::string>("SELECT value FROM catalog_meta WHERE key='last_opened_tree_id'"), "");
}

// The data path goes through a regular file, so the folder cannot be made and init_store fails.
TEST(store_startup, FailsWhenTheDataFolderCannotBeMade) {
    test_support::TempDir dir;
    { std::ofstream file(dir.path() / "plain-file"); }
    EXPECT_FALSE(init_store(dir.path() / "plain-file" / "data"));
}
