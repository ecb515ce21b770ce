/*
 * Tests the blocking tree backup: which entries the zip holds and in what order, how each entry is
 * stored, what the manifest says, and what failures leave behind in the target and temporary
 * folders. BackupTest adds a private TMPDIR under root and a target inside root/out to StoreTest's
 * data folder; most tests create the target folder themselves before backing up. temporary_files
 * lists both that TMPDIR and the data folder's work area, so an empty result shows that neither
 * success nor failure leaves scratch files. Trees come from make_sample_tree or
 * create_tree_database.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include <stdlib.h>
#include <sys/stat.h>

#include "archive/archive.h"
#include "core/ids.h"
#include "db/sqlite.h"
#include "db/work_area.h"
#include "support.h"

namespace brevanty::archive_test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class BackupTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Nothing of the backup may go to the system's temporary folder: this test's own.
        temp = root / "tmp";
        target = root / "out" / "family.zip";
        fs::create_directories(temp);
        // The previous TMPDIR is kept so that TearDown can put it back, or unset the variable if
        // there was none.
        if (const char* earlier = ::getenv("TMPDIR")) earlier_tmpdir = earlier;
        ::setenv("TMPDIR", temp.c_str(), 1);
    }
    void TearDown() override {
        if (earlier_tmpdir) ::setenv("TMPDIR", earlier_tmpdir->c_str(), 1);
        else ::unsetenv("TMPDIR");
        // TMPDIR is restored before the base teardown, the reverse of SetUp's order.
        StoreTest::TearDown();
    }

    Status backup(const std::string& tree_id) { return archive::backup_tree_blocking(data_dir, tree_id, target); }

    // Expects exactly one file in the tree's media folder and returns its name as the archive
    // stores it, under "media/".
    std::string media_entry(const std::string& tree_id) {
        auto files = folder_listing(tree_folder(tree_id) / "media");
        EXPECT_EQ(files.size(), 1u);
        return "media/" + files.at(0);
    }

    // The temporary folders of a backup, in the data folder's work area and the system's.
    std::vector<std::string> temporary_files() {
        std::vector<std::string> files = folder_listing(temp);
        // Work-area names get a prefix, so a failing comparison shows which of the two places held
        // the leftover.
        for (const auto& name : folder_listing(db::work_area_folder(data_dir))) files.push_back("work area: " + name);
        return files;
    }

    fs::path temp;
    // Empty when TMPDIR was unset before the test began.
    std::optional<std::string> earlier_tmpdir;
    fs::path target;
};

TEST_F(BackupTest, ATreeCreatedEmptyHoldsTheDatabaseTheManifestAndItsMedia) {
    // A tree created empty has no import copy and no media, so only the database and the manifest
    // are expected, with the database first.
    const TreeSummary tree = db::create_tree_database(data_dir, "Empty", db::TreeState::Ready).value();
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(backup(tree.id));
    EXPECT_THAT(zip_names(target), ElementsAre("tree.sqlite", "manifest.json"));

    const std::string id = make_sample_tree();
    // With its import copy removed, the sample tree holds one media file, which must follow the
    // manifest.
    fs::remove(tree_folder(id) / "original-import.ged");
    ASSERT_TRUE(backup(id));
    EXPECT_THAT(zip_names(target), ElementsAre("tree.sqlite", "manifest.json", media_entry(id)));
}

TEST_F(BackupTest, EntriesAreDeflatedRegularFilesDatedAtTheStartOf1980) {
    const std::string id = make_sample_tree();
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(backup(id));
    // mktime reads the fields as local time, and a tm_isdst of -1 lets it work out daylight saving
    // itself. Every entry must carry this midnight, the earliest value a DOS-style zip timestamp
    // can hold, whatever the files' own times are.
    std::tm start{};
    start.tm_year = 80;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    const time_t expected_time = std::mktime(&start);
    const auto entries = read_zip(target);
    // The four entries are the database, the manifest, the import copy and one media file.
    ASSERT_EQ(entries.size(), 4u);
    for (const ZipEntryInfo& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE);
        EXPECT_EQ(entry.system, ZIP_OPSYS_UNIX);
        // The upper 16 bits of the external attributes hold the Unix mode; 0100644 is a regular
        // file with rw-r--r-- permissions.
        EXPECT_EQ(entry.attributes >> 16, 0100644u);
        EXPECT_EQ(entry.mtime, expected_time);
    }
}

TEST_F(BackupTest, TheManifestIsCompactWithTheCatalogNameEscaped) {
    const std::string id = make_sample_tree("  Say \"hi\" to Ås  ");
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(backup(id));
    const auto entries = read_zip(target);
    ASSERT_EQ(entries.at(1).name, "manifest.json");
    // The keys appear without spaces in the order createdAt, name, version. The name loses its
    // outer spaces, its quotes are backslash-escaped, and Å stays as raw UTF-8. createdAt is a
    // timestamp ending in +00:00.
    const std::regex form(R"(\{"createdAt":"\d{4}-\d\d-\d\dT[^"]+\+00:00","name":"Say \\"hi\\" to Ås","version":1\})");
    EXPECT_TRUE(std::regex_match(entries.at(1).content, form)) << entries.at(1).content;
}

TEST_F(BackupTest, TheDatabaseEntryIsACompleteCopyOfTheTree) {
    const std::string id = make_sample_tree();
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(backup(id));
    // The database entry is written out as a file so that it can be opened and queried like any
    // tree database.
    write_file(root / "copy.sqlite", read_zip(target).at(0).content);
    auto copy = db::open_sqlite_connection(root / "copy.sqlite", db::OpenMode::ExistingOnly);
    ASSERT_TRUE(copy) << error_of(copy);
    EXPECT_EQ(copy->query_value<std::int64_t>("SELECT count(*) FROM people").value(), 2);
    EXPECT_EQ(copy->query_value<std::int64_t>("SELECT count(*) FROM facts").value(), 1);
    // The copy carries the source tree's revision and passes SQLite's integrity check.
    EXPECT_EQ(db::read_tree_revision(*copy).value(), read_tree(id).revision);
    EXPECT_EQ(copy->query_value<std::string>("PRAGMA integrity_check").value(), "ok");
}

TEST_F(BackupTest, OnlyImportCopiesAndRegularMediaFilesGoWithTheDatabase) {
    const std::string id = make_sample_tree();
    const fs::path folder = tree_folder(id);
    write_file(folder / "original-import.zip", "PK zip bytes");
    write_file(folder / "copy-of-original-import.ged", "not archived");
    write_file(folder / "media" / "sub" / "inner.jpg", "not archived");
    // Symbolic links, files in a media subfolder, and names that merely contain original-import
    // must all be left out.
    fs::create_symlink(root / "portrait.jpg", folder / "media" / "link.jpg");
    fs::create_symlink(root / "portrait.jpg", folder / "original-import.lnk");
    // The attached file is stored under its attachment id.
    const std::string media =
        "media/" + db::list_person_attachments(data_dir, id, read_tree(id).people.at(0).id).value().at(0).id;
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(backup(id));
    const auto names = zip_names(target);
    ASSERT_EQ(names.size(), 5u);
    // The database and the manifest come first, the two import copies next in either order, and
    // the media file last.
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 2), ElementsAre("tree.sqlite", "manifest.json"));
    EXPECT_THAT(std::vector(names.begin() + 2, names.begin() + 4),
                UnorderedElementsAre("original-import.ged", "original-import.zip"));
    EXPECT_EQ(names.back(), media);
    // The media entry must hold the file's own bytes.
    for (const auto& entry : read_zip(target))
        if (entry.name == media) {
            EXPECT_EQ(entry.content, "portrait bytes");
        }
}

TEST_F(BackupTest, AFileAlreadyAtThePathIsReplacedOnlyByACompleteArchive) {
    const std::string id = make_sample_tree();
    write_file(target, "an earlier backup");

    // The media folder gone: the listing fails after the database and the manifest were added.
    fs::rename(tree_folder(id) / "media", root / "media-aside");
    // The target is never written in place: after the failure it keeps its old bytes, and no other
    // file appears beside it.
    const Status failed = backup(id);
    ASSERT_FALSE(failed);
    // The message is the system's own text for the missing folder.
    EXPECT_EQ(failed.error().message, "No such file or directory");
    EXPECT_EQ(read_file(target), "an earlier backup");
    EXPECT_THAT(folder_listing(target.parent_path()), ElementsAre("family.zip"));

    fs::rename(root / "media-aside", tree_folder(id) / "media");
    ASSERT_TRUE(backup(id));
    // The database, the manifest, the import copy and the media file: four entries.
    EXPECT_EQ(zip_names(target).size(), 4u);
    EXPECT_THAT(folder_listing(target.parent_path()), ElementsAre("family.zip"));
}

TEST_F(BackupTest, AFailedBackupLeavesNoFileWhereThereWasNone) {
    const std::string id = make_sample_tree();
    fs::create_directories(target.parent_path());
    fs::remove_all(tree_folder(id) / "media");
    EXPECT_FALSE(backup(id));
    // Without an earlier file there, the failure leaves the target folder empty.
    EXPECT_EQ(folder_listing(target.parent_path()), std::vector<std::string>{});
}

TEST_F(BackupTest, ATargetFolderThatDoesNotExistFailsWithTheSystemsText) {
    const std::string id = make_sample_tree();
    const Status result = backup(id);  // root/out was never made
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error().message, ::testing::HasSubstr("No such file or directory"));
    // The missing folder is not created along the way.
    EXPECT_FALSE(fs::exists(target.parent_path()));
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

TEST_F(BackupTest, TheTemporaryCopyIsRemovedWhetherTheBackupSucceedsOrFails) {
    const std::string id = make_sample_tree();
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(backup(id));
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});

    fs::remove_all(tree_folder(id) / "media");
    ASSERT_FALSE(backup(id));
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

TEST_F(BackupTest, ARelativePathOrATargetThatIsNoFileIsRefusedBeforeAnythingIsWritten) {
    const std::string id = make_sample_tree();
    fs::create_directories(target.parent_path());
    const fs::path pipe = target.parent_path() / "pipe.zip";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = target.parent_path() / "folder.zip";
    fs::create_directories(folder);
    // A relative path is refused whether it is bare or has a folder part. A folder, a named pipe
    // and the /dev/null device all exist but are not regular files.
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {"family.zip", "Backup path must be absolute"}, {"out/family.zip", "Backup path must be absolute"},
        {folder, "Backup path is not a file"},          {pipe, "Backup path is not a file"},
        {"/dev/null", "Backup path is not a file"},
    };
    const auto before = folder_listing(target.parent_path());
    for (const auto& c : cases) {
        const Status result = archive::backup_tree_blocking(data_dir, id, c.path);
        ASSERT_FALSE(result) << c.path;
        EXPECT_EQ(result.error().message, c.message) << c.path;
        // A relative path must not have been resolved against the working folder.
        EXPECT_FALSE(fs::exists(fs::current_path() / "family.zip"));
    }
    EXPECT_EQ(folder_listing(target.parent_path()), before);
    // The pipe is left in place and not replaced by an archive.
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

TEST_F(BackupTest, TreeIdsAreCheckedBeforeAnythingIsWritten) {
    fs::create_directories(target.parent_path());
    // A malformed id fails the format check; a freshly made, valid id names no tree.
    const struct {
        std::string id;
        std::string message;
    } cases[] = {{"not-a-uuid", "Invalid tree ID"}, {new_record_id(), "Tree not found"}};
    for (const auto& c : cases) {
        const Status result = backup(c.id);
        ASSERT_FALSE(result) << c.id;
        EXPECT_EQ(result.error().message, c.message);
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

}  // namespace
}  // namespace brevanty::archive_test
