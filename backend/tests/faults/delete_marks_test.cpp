// A delete of a tree that did not happen (its process killed just after it marked the folder, or
// refused because another program held the catalog) leaves the tree listed, and the start after
// it leaves no mark on that tree: so a later start whose catalog was lost or replaced keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/review_fixture.h"
#include "core/fault_points.h"
#include "db/store.h"
#include "fault_vfs.h"
#include "killed_process.h"
#include "other_process.h"

using namespace brevanty;
using namespace brevanty::commands::testing;
using namespace brevanty::faults;

namespace {

namespace fs = std::filesystem;

// Another program takes the catalog's write lock once a delete has marked its folder.
std::filesystem::path catalog_to_lock;
std::unique_ptr<OtherProcessWriteLock> catalog_lock;

void lock_catalog_once_marked(std::string_view point) {
    if (point == db::fault_point::tree_folder_marked && !catalog_lock)
        catalog_lock = std::make_unique<OtherProcessWriteLock>(catalog_to_lock);
}

class DeleteMarks : public ReviewTest {
protected:
    void SetUp() override {
        install_fault_vfs();
        ReviewTest::SetUp();
        add_person_id("Ann Lee", fact("birth", "1900", "Boston"));
        ASSERT_TRUE(db::init_store(data_dir));
        fs::path other = root / "other-data";
        ASSERT_TRUE(db::init_store(other));
        other_catalog = other / "catalog.sqlite";
    }
    void TearDown() override {
        fault_points::set_handler(nullptr);
        catalog_lock.reset();
        set_instant_busy_waits(false);
        ReviewTest::TearDown();
    }

    fs::path mark() const { return data_dir / "trees" / tree / "deleting"; }

    // The listed tree's name and people, "" when it is not listed or cannot be opened.
    std::string listed_tree() {
        for (const auto& t : value_of("list_trees", "{}").array)
            if (text_of(t, "id") == tree && t.find("openError") == nullptr)
                return text_of(t, "name") + " of " + std::to_string(t.find("peopleCount")->unsigned_);
        return "";
    }

    // The catalog's files, taken away (and put back afterwards) as a user who lost it would see.
    void remove_catalog() {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(data_dir / ("catalog.sqlite" + std::string(suffix)));
    }

    fs::path other_catalog;
};

}  // namespace

TEST_F(DeleteMarks, ADeleteThatDidNotHappenLeavesNoMarkForALaterStartWithoutTheCatalog) {
    const std::string listed = listed_tree();
    ASSERT_EQ(listed, "Review of 1");
    struct Failure {
        std::string name;
        std::function<void()> fail_delete;
    };
    const std::vector<Failure> failures{
        {"killed after its mark",
         [&] {
             const KillOutcome outcome =
                 run_killed_at(data_dir, db::fault_point::tree_folder_marked, "delete_tree", tree_args(tree));
             ASSERT_TRUE(outcome.killed) << outcome.output;
             // What the start after it has to clear.
             EXPECT_TRUE(fs::exists(mark()));
         }},
        {"refused for a catalog another program holds",
         [&] {
             catalog_to_lock = data_dir / "catalog.sqlite";
             set_instant_busy_waits(true);
             fault_points::set_handler(lock_catalog_once_marked);
             const Answer answer = run("delete_tree", tree_args(tree));
             fault_points::set_handler(nullptr);
             ASSERT_TRUE(catalog_lock && catalog_lock->held()) << (catalog_lock ? catalog_lock->error() : "");
             catalog_lock.reset();
             set_instant_busy_waits(false);
             EXPECT_EQ(answer.text, "database is locked");
             // The delete took its own mark back before it answered.
             EXPECT_FALSE(fs::exists(mark()));
         }},
    };
    const std::vector<std::pair<std::string, std::function<void()>>> losses{
        {"the catalog lost", [&] { remove_catalog(); }},
        {"the catalog replaced by one of another data folder",
         [&] {
             remove_catalog();
             fs::copy_file(other_catalog, data_dir / "catalog.sqlite");
         }},
    };
    for (const Failure& failure : failures) {
        for (const auto& [loss, lose_catalog] : losses) {
            SCOPED_TRACE(failure.name + ", then " + loss);
            failure.fail_delete();
            EXPECT_EQ(listed_tree(), listed);

            ASSERT_TRUE(db::init_store(data_dir));
            EXPECT_FALSE(fs::exists(mark()));
            EXPECT_EQ(listed_tree(), listed);

            const fs::path kept = root / "catalog-kept.sqlite";
            fs::copy_file(data_dir / "catalog.sqlite", kept, fs::copy_options::overwrite_existing);
            lose_catalog();
            ASSERT_TRUE(db::init_store(data_dir));
            EXPECT_TRUE(fs::exists(data_dir / "trees" / tree / "tree.sqlite"));

            remove_catalog();
            fs::copy_file(kept, data_dir / "catalog.sqlite");
            EXPECT_EQ(listed_tree(), listed);
        }
    }
}

// The catalog lost before any start after the killed delete: the start that makes a new one keeps
// the marked tree and takes its mark, so the start after that, which finds a catalog listing no
// tree, removes nothing either.
TEST_F(DeleteMarks, ACatalogLostBeforeTheStartAfterAKilledDeleteCostsNoTree) {
    const KillOutcome outcome =
        run_killed_at(data_dir, db::fault_point::tree_folder_marked, "delete_tree", tree_args(tree));
    ASSERT_TRUE(outcome.killed) << outcome.output;
    ASSERT_TRUE(fs::exists(mark()));
    remove_catalog();
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(db::init_store(data_dir));
        EXPECT_TRUE(fs::exists(data_dir / "trees" / tree / "tree.sqlite")) << start;
        EXPECT_FALSE(fs::exists(mark())) << start;
    }
}
