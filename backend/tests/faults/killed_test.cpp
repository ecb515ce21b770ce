// A process killed at each step of creating, importing, restoring, deleting or backing up a tree:
// after the next start nothing of ours is left (no work folder, no partial archive, no tree folder
// without its row), every listed tree opens, and an archive already at the backup's target is
// either the earlier one, whole, or the new one, whole.
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "commands/review_fixture.h"
#include "db/store.h"
#include "db/support.h"
#include "db/work_area.h"
#include "killed_process.h"

using namespace brevanty;
using namespace brevanty::commands::testing;
using namespace brevanty::faults;
using brevanty::test_support::names_in;

namespace {

namespace fs = std::filesystem;

const char* const kSmallGedcom =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Tom /Reed/\n1 BIRT\n2 DATE 1 JAN 1880\n2 PLAC Leeds\n"
    "0 @I2@ INDI\n1 NAME Ada /Reed/\n1 BIRT\n2 DATE 1882\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
    "0 TRLR\n";

std::string quoted(const std::string& text) {
    json::Writer w;
    w.string(text);
    return w.text();
}

std::string file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The backup work folders of the system's temporary folder, where earlier builds put their copies.
std::set<std::string> system_backup_folders() {
    std::set<std::string> found;
    for (const auto& name : names_in(fs::temp_directory_path()))
        if (name.starts_with("brevanty-backup-")) found.insert(name);
    return found;
}

bool is_whole_archive(const fs::path& file) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) return false;
    const bool whole =
        zip_name_locate(archive, "tree.sqlite", 0) >= 0 && zip_name_locate(archive, "manifest.json", 0) >= 0;
    zip_discard(archive);
    return whole;
}

// One kill: the call and the moment it dies at, what must be seen on disk before the next start
// (the leftovers the start has to clear), and what must hold after it.
struct Kill {
    std::string point;
    std::function<std::pair<std::string, std::string>()> call;
    std::function<void()> before_start;
    std::function<void()> after_start;
};

class Killed : public ReviewTest {
protected:
    void SetUp() override {
        ReviewTest::SetUp();
        add_person_id("Ann Lee", fact("birth", "1900", "Boston"));
        add_person_id("Bob Lee", fact("birth", "1898", "Salem"));
        gedcom = root / "small.ged";
        std::ofstream(gedcom) << kSmallGedcom;
        backups = root / "backups";
        fs::create_directories(backups);
        target = backups / "family.zip";
        ASSERT_EQ(run("backup_tree", backup_args()).text, "null");
        earlier_archive = file_bytes(target);
        restorable = root / "restorable.zip";
        ASSERT_EQ(run("backup_tree", tree_args(tree, ",\"path\":" + quoted(restorable.string()))).text, "null");
        ASSERT_TRUE(db::init_store(data_dir));
        listed_before = listed_names();
        system_folders_before = system_backup_folders();
    }

    std::string backup_args() const { return tree_args(tree, ",\"path\":" + quoted(target.string())); }

    std::vector<std::string> listed_names() {
        std::vector<std::string> names;
        for (const auto& t : value_of("list_trees", "{}").array) names.push_back(text_of(t, "name"));
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every tree folder is named by a listed tree, every listed tree opens, and no work folder,
    // partial archive or copy of ours is left anywhere.
    void expect_nothing_of_ours_left() {
        std::set<std::string> listed_ids;
        for (const auto& t : value_of("list_trees", "{}").array) {
            EXPECT_EQ(t.find("openError"), nullptr) << text_of(t, "name") << " cannot be opened";
            listed_ids.insert(text_of(t, "id"));
        }
        EXPECT_EQ(names_in(data_dir / "trees"), listed_ids);
        EXPECT_EQ(names_in(db::work_area_folder(data_dir)), std::set<std::string>{});
        EXPECT_EQ(names_in(backups), std::set<std::string>{"family.zip"});
        EXPECT_EQ(system_backup_folders(), system_folders_before);
    }

    // The leftovers a kill in the middle of a backup leaves before the next start.
    void expect_partial_archive() {
        EXPECT_GT(names_in(backups).size(), 1u) << "no partial archive beside the target";
        EXPECT_EQ(names_in(db::work_area_folder(data_dir)).size(), 1u);
    }

    std::vector<Kill> kills() {
        const auto backup = [this] { return std::pair{std::string("backup_tree"), backup_args()}; };
        const auto create_tree = [] {
            return std::pair{std::string("create_tree"), std::string(R"({"name":"Half"})")};
        };
        const auto import = [this] {
            return std::pair{std::string("import_gedcom"), "{\"path\":" + quoted(gedcom.string()) +
                                                               R"(,"name":"Half","onProgress":"__CHANNEL__:1"})"};
        };
        const auto restore = [this] {
            return std::pair{std::string("restore_tree"), "{\"path\":" + quoted(restorable.string()) + "}"};
        };
        const auto earlier_archive_kept = [this] { EXPECT_EQ(file_bytes(target), earlier_archive); };
        const auto unchanged_list = [this] { EXPECT_EQ(listed_names(), listed_before); };
        const auto half_tree_on_disk = [this] {
            EXPECT_EQ(names_in(data_dir / "trees").size(), listed_before.size() + 1) << "no half-made tree folder";
        };
        return {
            {std::string(archive::fault_point::backup_database_copied), backup,
             [this] { EXPECT_EQ(names_in(db::work_area_folder(data_dir)).size(), 1u); }, earlier_archive_kept},
            {std::string(archive::fault_point::backup_archive_half_written), backup,
             [this] { expect_partial_archive(); }, earlier_archive_kept},
            {std::string(archive::fault_point::backup_archive_written), backup, [this] { expect_partial_archive(); },
             earlier_archive_kept},
            {std::string(archive::fault_point::backup_archive_in_place), backup,
             [this] { EXPECT_EQ(names_in(db::work_area_folder(data_dir)).size(), 1u); },
             [this] {
                 EXPECT_TRUE(is_whole_archive(target));
                 earlier_archive = file_bytes(target);
             }},
            {std::string(db::fault_point::tree_row_written), create_tree, unchanged_list, unchanged_list},
            {std::string(db::fault_point::tree_database_made), create_tree, half_tree_on_disk, unchanged_list},
            {std::string(db::fault_point::tree_database_made), import, half_tree_on_disk, unchanged_list},
            {std::string(db::fault_point::tree_database_made), restore, half_tree_on_disk, unchanged_list},
            {std::string(db::fault_point::tree_folder_marked),
             [this] {
                 return std::pair{std::string("delete_tree"), tree_args(victim)};
             },
             [this] { EXPECT_TRUE(fs::exists(data_dir / "trees" / victim / "deleting")) << "no mark"; },
             [this] {
                 // The delete did not happen: the tree stays, unmarked, and a delete now removes it.
                 EXPECT_FALSE(fs::exists(data_dir / "trees" / victim / "deleting"));
                 EXPECT_EQ(listed_names().size(), listed_before.size() + 1);
                 EXPECT_TRUE(run("delete_tree", tree_args(victim)).ok);
                 EXPECT_EQ(listed_names(), listed_before);
             }},
            {std::string(db::fault_point::tree_row_removed),
             [this] {
                 return std::pair{std::string("delete_tree"), tree_args(victim)};
             },
             [this] {
                 EXPECT_TRUE(fs::exists(data_dir / "trees" / victim)) << "the folder went with the row";
                 EXPECT_EQ(listed_names(), listed_before);
             },
             unchanged_list},
        };
    }

    fs::path gedcom, backups, target, restorable;
    std::string earlier_archive, victim;
    std::vector<std::string> listed_before;
    std::set<std::string> system_folders_before;
};

}  // namespace

TEST_F(Killed, NextStartLeavesNothingOfOursBehind) {
    for (const Kill& kill : kills()) {
        // Each delete takes a tree of its own, so that the list is the same before and after.
        victim = create("Doomed");
        listed_before = listed_names();
        listed_before.erase(std::find(listed_before.begin(), listed_before.end(), "Doomed"));
        const auto [command, args] = kill.call();
        SCOPED_TRACE(command + " killed at \"" + kill.point + "\"");
        const KillOutcome outcome = run_killed_at(data_dir, kill.point, command, args);
        ASSERT_TRUE(outcome.killed) << "the call did not reach the point: " << outcome.output;
        if (command != "delete_tree") {
            ASSERT_TRUE(run("delete_tree", tree_args(victim)).ok);
        }
        kill.before_start();
        ASSERT_TRUE(db::init_store(data_dir));
        kill.after_start();
        expect_nothing_of_ours_left();
    }
}
