#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>

#include "core/ids.h"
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
    const std::string id = new_record_id();
    const fs::path dead = area / ("backup-" + id);
    fs::create_directories(dead);
    touch(dead / "tree.sqlite");
    std::ofstream(dead / "partial") << out.string();
    const std::string partial = "brevanty-backup-" + id + ".partial";
    touch(out / partial);
    touch(out / (partial + ".Xy12Z9"));
    // Files beside it that only look alike, and the user's own.
    const std::set<std::string> not_ours{"family.zip", partial + ".keep", partial + ".Xy12Z9a",
                                         "brevanty-backup-" + new_record_id() + ".partial"};
    for (const auto& name : not_ours) touch(out / name);

    // A guard and a deleted tree's folder left by ended processes go too.
    const std::string guard = "tree-" + new_record_id();
    const std::string deleted = "deleted-" + new_record_id();
    fs::create_directories(area / guard);
    fs::create_directories(area / deleted / "media");
    touch(area / deleted / "tree.sqlite");

    // Names the store never makes stay, whatever they hold.
    std::string upper = "backup-" + new_record_id();
    for (std::size_t i = 7; i < upper.size(); ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    const std::set<std::string> foreign{"notes.txt", "backup-x", "other-" + new_record_id(), upper};
    for (const auto& name : foreign) {
        if (name == "notes.txt") touch(area / name);
        else fs::create_directories(area / name);
    }

    // One that runs now.
    auto running = WorkFolder::create(dir.path(), work_kind::tree);
    ASSERT_TRUE(running) << error_of(running);

    sweep_work_area(dir.path());
    std::set<std::string> expected_area = foreign;
    expected_area.insert(running->path().filename().string());
    EXPECT_EQ(names_in(area), expected_area);
    EXPECT_EQ(names_in(out), not_ours);
}
