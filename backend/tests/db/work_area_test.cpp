#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ids.h"
#include "db/store.h"
#include "db/work_area.h"
#include "support.h"

using namespace brevanty;
using namespace brevanty::db;
using test_support::error_of;
using test_support::names_in;
namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file) {
    std::ofstream(file) << "bytes";
}

// What the owner of a work folder that ended leaves: the folder of that name with the record it
// was given first and, for a backup, the record of its partial file beside `target`.
fs::path leave_ended_work_folder(const fs::path& area, std::string_view kind,
                                 const std::optional<fs::path>& target = std::nullopt) {
    const std::string name = std::string(kind) + "-" + new_record_id();
    fs::create_directories(area / name);
    std::ofstream(area / name / "brevanty-work") << "brevanty work folder " << name << "\n";
    if (target) {
        std::ofstream(area / name / "partial", std::ios::binary)
            << target->string() << '\0' << "brevanty-" << name << ".partial";
    }
    return area / name;
}

// The name of the partial file a backup work folder gives its archive.
std::string partial_name_of(const fs::path& work_folder) {
    return "brevanty-" + work_folder.filename().string() + ".partial";
}

}  // namespace

TEST(store_work_area, AFolderIsKeptWhileItsOwnerRunsAndGoesWithIt) {
    test_support::TempDir dir;
    const fs::path target = dir.path() / "out" / "family.zip";
    fs::create_directories(target.parent_path());
    fs::path folder, partial;
    {
        auto work = WorkFolder::create(dir.path(), work_kind::backup);
        ASSERT_TRUE(work) << error_of(work);
        folder = work->path();
        EXPECT_EQ(folder.parent_path(), work_area_folder(dir.path()));
        const std::string id = folder.filename().string().substr(work_kind::backup.size() + 1);
        EXPECT_TRUE(is_record_id(id)) << id;
        EXPECT_TRUE(work_folder_in_use(dir.path(), work_kind::backup, id));
        auto beside = work->partial_file_beside(target);
        ASSERT_TRUE(beside) << error_of(beside);
        partial = *beside;
        EXPECT_EQ(partial.parent_path(), target.parent_path());
        touch(partial);
        touch(folder / "tree.sqlite");

        // A start while the owner runs leaves the folder and its partial file alone.
        sweep_work_area(dir.path());
        EXPECT_TRUE(fs::exists(folder / "tree.sqlite"));
        EXPECT_TRUE(fs::exists(partial));

        // Moving the value hands the folder over; the moved-from value owns nothing.
        WorkFolder moved = std::move(*work);
        *work = WorkFolder();
        EXPECT_TRUE(fs::exists(folder));
        EXPECT_EQ(moved.path(), folder);
        EXPECT_TRUE(work->path().empty());
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_EQ(names_in(target.parent_path()), std::set<std::string>{});
    EXPECT_FALSE(work_folder_in_use(dir.path(), work_kind::backup, new_record_id()));
}

TEST(store_work_area, ASweepRemovesWhatEndedOwnersLeftAndNothingElse) {
    test_support::TempDir dir;
    const fs::path area = work_area_folder(dir.path());
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);

    // What an owner killed while writing leaves: its folder (no lock held any more), the record of
    // where its partial file went, the partial file and its writer's temporary file.
    const fs::path dead = leave_ended_work_folder(area, work_kind::backup, out / "family.zip");
    touch(dead / "tree.sqlite");
    const std::string partial = partial_name_of(dead);
    touch(out / partial);
    touch(out / (partial + ".Xy12Z9"));
    // Files beside it that only look alike, and the user's own.
    const std::set<std::string> not_ours{"family.zip", partial + ".keep", partial + ".Xy12Z9a",
                                         "brevanty-backup-" + new_record_id() + ".partial"};
    for (const auto& name : not_ours) touch(out / name);

    // A guard and a deleted tree's folder left by ended processes go too.
    leave_ended_work_folder(area, work_kind::tree);
    touch(leave_ended_work_folder(area, work_kind::deleted) / "tree.sqlite");

    // Names the store never makes stay, whatever they hold.
    std::string upper = "backup-" + new_record_id();
    for (std::size_t i = 7; i < upper.size(); ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    std::set<std::string> foreign{"notes.txt", "backup-x", "other-" + new_record_id(), upper};
    for (const auto& name : foreign) {
        if (name == "notes.txt") touch(area / name);
        else fs::create_directories(area / name);
    }
    // So do folders of the store's names that hold no record of its own: empty, holding files, a
    // record that names another folder, a record that is a link, and a link to a folder of ours.
    const fs::path elsewhere = dir.path() / "elsewhere";
    const fs::path linked_folder = leave_ended_work_folder(elsewhere, work_kind::backup);
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> unrecorded{
        {"empty", [](const fs::path&) {}},
        {"files", [](const fs::path& folder) { touch(folder / "tree.sqlite"); }},
        {"another folder's record",
         [&](const fs::path& folder) { fs::copy_file(linked_folder / "brevanty-work", folder / "brevanty-work"); }},
        {"a linked record",
         [&](const fs::path& folder) {
             fs::create_symlink(linked_folder / "brevanty-work", folder / "brevanty-work");
         }},
    };
    for (const auto& [label, fill] : unrecorded) {
        const std::string name = std::string(work_kind::tree) + "-" + new_record_id();
        fs::create_directories(area / name);
        fill(area / name);
        foreign.insert(name);
    }
    const std::string link = std::string(work_kind::backup) + "-" + new_record_id();
    fs::create_directory_symlink(linked_folder, area / link);
    foreign.insert(link);

    // One that runs now.
    auto running = WorkFolder::create(dir.path(), work_kind::tree);
    ASSERT_TRUE(running) << error_of(running);

    test_support::KeptLog log;
    sweep_work_area(dir.path());
    std::set<std::string> expected_area = foreign;
    expected_area.insert(running->path().filename().string());
    EXPECT_EQ(names_in(area), expected_area);
    EXPECT_EQ(names_in(out), not_ours);
    EXPECT_EQ(names_in(linked_folder), std::set<std::string>{"brevanty-work"});
    // Each entry kept says so in the log, and nothing else does.
    for (const auto& name : foreign) EXPECT_TRUE(log.tells_kept(area / name)) << name;
    EXPECT_EQ(log.line_count(), foreign.size());
}

TEST(store_work_area, AStartThroughALinkedWorkAreaRemovesOnlyWhatItMade) {
    // The work area linked to a scratch folder that other programs use too.
    test_support::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path scratch = dir.path() / "scratch";
    const fs::path user = dir.path() / "documents";
    fs::create_directories(data);
    fs::create_directories(user);
    fs::create_directories(scratch);
    fs::create_directory_symlink(scratch, work_area_folder(data));

    // Folders of others that bear the names of work folders, with files inside, one of them a
    // record of a partial file that names the user's files.
    const std::string user_partial = "brevanty-backup-" + new_record_id() + ".partial";
    touch(user / user_partial);
    touch(user / (user_partial + ".Ab12Cd"));
    const std::vector<std::string> others{"backup-" + new_record_id(), "tree-" + new_record_id(),
                                          "deleted-" + new_record_id()};
    for (const auto& name : others) {
        fs::create_directories(scratch / name / "media");
        touch(scratch / name / "tree.sqlite");
        touch(scratch / name / "deleting");
        std::ofstream(scratch / name / "partial", std::ios::binary) << user.string();
    }
    // What an ended backup of this program left there goes, with its partial file.
    const fs::path ours = leave_ended_work_folder(scratch, work_kind::backup, user / "family.zip");
    touch(user / partial_name_of(ours));

    test_support::KeptLog log;
    ASSERT_TRUE(init_store(data));
    EXPECT_TRUE(fs::is_symlink(work_area_folder(data)));
    EXPECT_EQ(names_in(scratch), std::set<std::string>(others.begin(), others.end()));
    for (const auto& name : others) {
        EXPECT_EQ(names_in(scratch / name), (std::set<std::string>{"deleting", "media", "partial", "tree.sqlite"}))
            << name;
        EXPECT_TRUE(log.tells_kept(work_area_folder(data) / name)) << name;
    }
    EXPECT_EQ(names_in(user), (std::set<std::string>{user_partial, user_partial + ".Ab12Cd"}));
}
