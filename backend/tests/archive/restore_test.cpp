/*
 * Tests the blocking restore of a tree from a backup zip. It covers the manifest's version and
 * name rules, how entry names are normalised and which are allowed, limits on entry count and
 * sizes, refusal of links, devices and damaged or foreign databases, and a round trip through the
 * command layer and the zip tool. RestoreTest builds archives with write_zip, either by hand
 * through crafted, which puts a valid manifest first, or from a real backup of a sample tree whose
 * source is then removed. expect_refused checks the message and that the store holds no tree
 * afterwards, so every refusal must also undo whatever was unpacked before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "archive/archive.h"
#include "commands/responder.h"
#include "db/sqlite.h"
#include "support.h"

namespace brevanty::archive_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The Unix mode of a folder: type bits 040000 with rwxr-xr-x permissions.
constexpr std::uint32_t folder_mode = 040755;

constexpr std::string_view valid_manifest = R"({"createdAt":"2025-01-01T00:00:00+00:00","name":"Kin","version":1})";

class RestoreTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        archive_path = root / "crafted.zip";
    }

    Result<std::string> restore(const fs::path& archive) { return archive::restore_tree_blocking(data_dir, archive); }

    // Writes an archive of a valid manifest followed by the given entries.
    fs::path crafted(std::vector<ZipItem> entries) {
        // The manifest goes first, so the entries that follow it are what each test exercises.
        entries.insert(entries.begin(), ZipItem{"manifest.json", std::string(valid_manifest)});
        write_zip(archive_path, entries);
        return archive_path;
    }

    // The restore fails with the message and leaves no tree behind, listed or not.
    void expect_refused(const fs::path& archive, std::string_view message) {
        const auto result = restore(archive);
        // The streamed id is only evaluated when the assertion fails, that is, when the restore
        // succeeded and there is a value to print.
        ASSERT_FALSE(result) << "restored as " << *result;
        EXPECT_EQ(result.error().message, message);
        expect_no_trees();
    }

    // A backup archive of a sample tree.
    fs::path backup_of_sample() {
        const std::string id = make_sample_tree();
        const fs::path path = root / "backup.zip";
        EXPECT_TRUE(archive::backup_tree_blocking(data_dir, id, path));
        // The source tree is removed so the store is empty again and expect_no_trees can hold
        // after a refused restore.
        EXPECT_TRUE(db::remove_tree_from_store(data_dir, id));
        return path;
    }

    // The sample's backup with its database entry replaced.
    fs::path backup_with_database(const std::string& database) {
        std::vector<ZipItem> entries;
        // Every entry other than the database keeps the sample's bytes.
        for (const auto& entry : read_zip(backup_of_sample()))
            entries.push_back({entry.name, entry.name == "tree.sqlite" ? database : entry.content});
        write_zip(archive_path, entries);
        return archive_path;
    }

    fs::path archive_path;
};

TEST_F(RestoreTest, ARoundTripGivesAnEqualTreeUnderANewIdAndName) {
    const std::string id = make_sample_tree("Family");
    const TreeContent before = read_tree(id);
    const fs::path path = root / "backup.zip";
    ASSERT_TRUE(archive::backup_tree_blocking(data_dir, id, path));

    const auto restored = restore(path);
    ASSERT_TRUE(restored) << error_of(restored);
    // The restore gives the tree a new id, yet its content must equal the original's.
    EXPECT_NE(*restored, id);
    EXPECT_EQ(read_tree(*restored), before);
    EXPECT_EQ(before.files.size(), 2u);  // the import copy and the attached file

    const auto trees = db::list_catalog_trees(data_dir).value();
    ASSERT_EQ(trees.size(), 2u);
    // The restored tree is listed first, under the source's name with " (restored)" appended.
    EXPECT_EQ(trees.at(0).id, *restored);
    EXPECT_EQ(trees.at(0).name, "Family (restored)");
    EXPECT_EQ(trees.at(0).people_count, 2);
}

TEST_F(RestoreTest, TheNameComesFromTheManifestWhenItIsAString) {
    // The name is the manifest's string plus " (restored)", with the leading space trimmed;
    // "Restored tree" is used when the name is absent or not a string. For example, an empty name
    // gives " (restored)", which becomes "(restored)", and " Ås " keeps only its trailing space.
    const struct {
        std::string manifest;
        std::string name;
    } cases[] = {
        {R"({"version":1})", "Restored tree (restored)"},
        {R"({"version":1,"name":7})", "Restored tree (restored)"},
        {R"({"version":1,"name":""})", "(restored)"},
        {R"({"version":1,"name":" Ås "})", "Ås  (restored)"},
    };
    for (const auto& c : cases) {
        write_zip(archive_path, {{"manifest.json", c.manifest}});
        const auto restored = restore(archive_path);
        ASSERT_TRUE(restored) << c.manifest << ": " << error_of(restored);
        const auto trees = db::list_catalog_trees(data_dir).value();
        ASSERT_EQ(trees.size(), 1u);
        EXPECT_EQ(trees.at(0).name, c.name);
        // The tree is removed so that the next case again finds exactly one tree.
        ASSERT_TRUE(db::remove_tree_from_store(data_dir, *restored));
    }
}

TEST_F(RestoreTest, AnArchiveWithOnlyAManifestRestoresAnEmptyTree) {
    write_zip(archive_path, {{"manifest.json", std::string(valid_manifest)}});
    const auto restored = restore(archive_path);
    ASSERT_TRUE(restored) << error_of(restored);
    const TreeContent tree = read_tree(*restored);
    EXPECT_TRUE(tree.people.empty());
    // A tree restored without a database records only its creation.
    ASSERT_EQ(tree.changes.size(), 1u);
    EXPECT_EQ(tree.changes.at(0).summary, "Created tree");
}

TEST_F(RestoreTest, ManifestsOfOtherVersionsAreRefused) {
    // Only the integer 1 passes. A string, the float 1.0, a missing key, an array or any other
    // number is refused.
    for (std::string manifest : {R"({"version":2})", R"({"version":"1"})", R"({"version":1.0})", R"({"name":"x"})",
                                 R"([1])", R"({"version":-1})"}) {
        SCOPED_TRACE(manifest);
        write_zip(archive_path, {{"manifest.json", manifest}});
        expect_refused(archive_path, "Unsupported backup version");
    }
}

TEST_F(RestoreTest, AManifestMustBePresentReadableAndSmall) {
    // The manifest's name is matched case-sensitively.
    write_zip(archive_path, {{"Manifest.json", std::string(valid_manifest)}});
    expect_refused(archive_path, "Backup manifest missing");

    // A lone non-ASCII byte that begins no valid UTF-8 sequence; the parser's message is passed on
    // unchanged.
    write_zip(archive_path, {{"manifest.json", "{\"version\":1,\"name\":\"\xE9\"}"}});
    expect_refused(archive_path, "stream did not contain valid UTF-8");

    write_zip(archive_path, {{"manifest.json", "{\"version\":1,"}});
    // For truncated JSON only a non-empty message is required.
    const auto broken = restore(archive_path);
    ASSERT_FALSE(broken);
    EXPECT_FALSE(broken.error().message.empty());
    expect_no_trees();

    // Padding within the limit is read; a byte more is refused without the rest being held.
    const std::string padded_prefix = R"({"version":1,"name":")";
    const std::string padded_suffix = "\"}";
    // The prefix is 21 bytes and the suffix 2, so with room filler bytes the manifest is exactly
    // max_manifest_bytes long; room + 1 puts it one byte over.
    const std::size_t room = archive::max_manifest_bytes - padded_prefix.size() - padded_suffix.size();
    write_zip(archive_path, {{"manifest.json", padded_prefix + std::string(room, 'a') + padded_suffix}});
    const auto largest = restore(archive_path);
    ASSERT_TRUE(largest) << error_of(largest);
    ASSERT_TRUE(db::remove_tree_from_store(data_dir, *largest));
    write_zip(archive_path, {{"manifest.json", padded_prefix + std::string(room + 1, 'a') + padded_suffix}});
    expect_refused(archive_path, "Backup file exceeds size limit");
}

TEST_F(RestoreTest, AFileThatIsNoArchiveFailsWithTheReadersText) {
    write_file(archive_path, "not a zip");
    const auto result = restore(archive_path);
    ASSERT_FALSE(result);
    // A file of other bytes gets the zip reader's text, and a missing file gets the system's.
    EXPECT_EQ(result.error().message, "Not a zip archive");
    const auto missing = restore(root / "missing.zip");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "No such file or directory");
    expect_no_trees();
}

TEST_F(RestoreTest, EntryNamesAreJudgedAfterNormalising) {
    // Names are normalised first: a leading ./ is dropped and doubled or trailing slashes are
    // collapsed. A name is then unsafe if it has any .. part, even one that stays inside, is
    // absolute, has a drive letter, a backslash or a NUL byte. Otherwise only tree.sqlite, an
    // original-import. name, the media folder or a path below media is accepted. A trailing slash
    // marks a folder, so "media/" passes while a plain "media" does not.
    const struct {
        std::string name;
        std::string outcome;  // the target, or the message
    } cases[] = {
        {"tree.sqlite", "tree.sqlite"},
        {"./tree.sqlite", "tree.sqlite"},
        {"media//a.jpg", "media/a.jpg"},
        {"media/sub/a.jpg", "media/sub/a.jpg"},
        {"original-import.ged", "original-import.ged"},
        {"original-import.", "original-import."},
        {"media/", "media"},
        {"./media/photos//", "media/photos"},
        {"../evil", "Unsafe backup path"},
        {"../media/", "Unsafe backup path"},
        {"media/../../evil", "Unsafe backup path"},
        {"sub/../tree.sqlite", "Unsafe backup path"},
        {"media/a/..", "Unsafe backup path"},
        {"/etc/passwd", "Unsafe backup path"},
        {"C:/evil", "Unsafe backup path"},
        {"c:evil", "Unsafe backup path"},
        {"media\\a.jpg", "Unsafe backup path"},
        {"..\\evil", "Unsafe backup path"},
        {std::string("media/a\0b", 9), "Unsafe backup path"},
        {"Tree.sqlite", "Unexpected backup file"},
        {"Media/x.png", "Unexpected backup file"},
        {"notes.txt", "Unexpected backup file"},
        {"tree.sqlite-wal", "Unexpected backup file"},
        {"media", "Unexpected backup file"},
        {"./media/.", "Unexpected backup file"},
        {"original-import.d/x", "Unexpected backup file"},
        {"", "Unexpected backup file"},
        {"notes/", "Unexpected backup file"},
        {"tree.sqlite/", "Unexpected backup file"},
        {"original-import.d/", "Unexpected backup file"},
        {"./", "Unexpected backup file"},
    };
    for (const auto& c : cases) {
        // The result is either the normalised relative target or the refusal's message, so both
        // kinds compare against outcome.
        const auto target = archive::backup_entry_target(c.name);
        EXPECT_EQ(target ? target->string() : target.error().message, c.outcome) << c.name;
    }
}

TEST_F(RestoreTest, UnsafeAndForeignEntriesAreRefusedAndNothingIsLeft) {
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"../escaped.txt", "Unsafe backup path"},   {"media/../../escaped.txt", "Unsafe backup path"},
        {"/tmp/escaped.txt", "Unsafe backup path"}, {"media\\..\\..\\escaped.txt", "Unsafe backup path"},
        {"notes.txt", "Unexpected backup file"},    {"media/", "Unexpected backup file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A media file is unpacked before the bad entry, so each case also shows that output
        // written earlier is removed.
        expect_refused(crafted({{"media/first.jpg", "written first"}, {c.name, "payload"}}), c.message);
        // Neither the trees folder's parent nor the data folder gains the escaping file.
        EXPECT_FALSE(fs::exists(db::trees_folder(data_dir).parent_path() / "escaped.txt"));
        EXPECT_FALSE(fs::exists(data_dir / "escaped.txt"));
    }
}

// Zip tools write an entry for every folder they pack: below "media" it makes its folder and
// nothing else; anywhere else, or of any other kind, the archive is refused.
TEST_F(RestoreTest, FolderEntriesMakeFoldersBelowMediaOnly) {
    // Full folder type bits and bare permissions both count as a folder when the name ends in a
    // slash.
    const auto restored = restore(crafted({{"media/", "", folder_mode},
                                           {"media/photos/", "", folder_mode},
                                           {"media/photos/a.jpg", "photo"},
                                           {"media/empty/", "", 0755}}));  // no type recorded
    ASSERT_TRUE(restored) << error_of(restored);
    // folder_listing gives nested entries by relative path, so the empty folder appears beside the
    // photo.
    EXPECT_EQ(folder_listing(tree_folder(*restored) / "media"),
              (std::vector<std::string>{"empty", "photos", "photos/a.jpg"}));
    EXPECT_TRUE(fs::is_directory(tree_folder(*restored) / "media" / "empty"));
    ASSERT_TRUE(db::remove_tree_from_store(data_dir, *restored));

    // Even below media, a folder entry is refused when its mode is a link or a regular file, when
    // it carries bytes, or when a folder mode sits on a name without a trailing slash.
    const struct {
        ZipItem entry;
        std::string message;
    } refused[] = {
        {{"notes/", "", folder_mode}, "Unexpected backup file"},
        {{"tree.sqlite/", "", folder_mode}, "Unexpected backup file"},
        {{"original-import.d/", "", folder_mode}, "Unexpected backup file"},
        {{"./", "", folder_mode}, "Unexpected backup file"},
        {{"../media/", "", folder_mode}, "Unsafe backup path"},
        {{"media/link/", "", 0120777}, "Unexpected backup file"},
        {{"media/file/", "", 0100644}, "Unexpected backup file"},
        {{"media/full/", "bytes", folder_mode}, "Unexpected backup file"},
        {{"media/photos", "", folder_mode}, "Unexpected backup file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.entry.name);
        expect_refused(crafted({{"media/first.jpg", "written first"}, c.entry}), c.message);
    }
}

// A backup unpacked and packed again with `zip -r` holds folder entries ("media/", and one for
// a folder the user added) and still restores as the same tree.
TEST_F(RestoreTest, ABackupPackedAgainByTheZipToolRestoresTheSameTree) {
    const std::string id = make_sample_tree("Family");
    const TreeContent before = read_tree(id);
    // The commands run against an AppState whose store is this test's data folder.
    const auto state = std::make_shared<const commands::AppState>(commands::AppState{commands::StoreState{data_dir}});
    const fs::path backup = root / "backup.zip";
    // backup_tree takes the tree id and an absolute target path as JSON arguments.
    const auto backed_up = commands::testing::call(state, "backup_tree",
                                                   R"({"treeId":")" + id + R"(","path":")" + backup.string() + R"("})");
    ASSERT_TRUE(backed_up.ok) << backed_up.text;

    const fs::path unpacked = root / "unpacked";
    // Every entry is unpacked as a file, then an empty folder is added the way a user might add
    // one.
    for (const auto& entry : read_zip(backup)) write_file(unpacked / entry.name, entry.content);
    fs::create_directories(unpacked / "media" / "photos");
    const fs::path repacked = root / "repacked.zip";
    // The zip tool runs inside the unpacked folder so its entry names are relative; the single
    // quotes keep each path a single shell word.
    const std::string zip = "cd '" + unpacked.string() + "' && zip -q -r '" + repacked.string() + "' .";
    ASSERT_EQ(std::system(zip.c_str()), 0) << "the zip tool is needed: scripts/install-deps.sh installs it";
    EXPECT_THAT(zip_names(repacked), Contains("media/"));
    EXPECT_THAT(zip_names(repacked), Contains("media/photos/"));

    const auto restored = commands::testing::call(state, "restore_tree", R"({"path":")" + repacked.string() + R"("})");
    ASSERT_TRUE(restored.ok) << restored.text;
    // The command answers with a JSON string holding the new tree's id.
    const std::string restored_id = json::parse(restored.text).value().string;
    const TreeContent after = read_tree(restored_id);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.people.size(), 2u);
    EXPECT_EQ(after.files.size(), 2u);  // the import copy and the attached file
    EXPECT_TRUE(fs::is_directory(tree_folder(restored_id) / "media" / "photos"));
}

TEST_F(RestoreTest, ASymbolicLinkEntryIsRefusedAndNoLinkIsMade) {
    // A link mode is refused under each allowed name, including the database and import names.
    for (const std::string name : {"media/link.jpg", "original-import.ged", "tree.sqlite"}) {
        SCOPED_TRACE(name);
        expect_refused(crafted({{name, "/etc/passwd", 0120777}}), "Unexpected backup file");
    }
    // 0020644 is the mode of a character device.
    expect_refused(crafted({{"media/device", "", 0020644}}), "Unexpected backup file");
}

TEST_F(RestoreTest, AForeignEntryAfterTheDatabaseRemovesTheTreeAllTheSame) {
    std::vector<ZipItem> entries;
    // The whole sample backup, database included, is unpacked before the foreign entry is reached,
    // so the refusal must also remove that half-built tree.
    for (const auto& entry : read_zip(backup_of_sample())) entries.push_back({entry.name, entry.content});
    entries.push_back({"notes.txt", "foreign"});
    write_zip(archive_path, entries);
    expect_refused(archive_path, "Unexpected backup file");
}

TEST_F(RestoreTest, TheEntryCountIsLimited) {
    std::vector<ZipItem> entries;
    // Media entries 1 to 9,999 plus the manifest make exactly 10,000 entries, which is accepted;
    // one more is refused.
    for (int i = 1; i < 10'000; ++i) entries.push_back({"media/" + std::to_string(i), ""});
    const auto restored = restore(crafted(entries));  // with the manifest: 10,000 entries
    ASSERT_TRUE(restored) << error_of(restored);
    EXPECT_EQ(folder_listing(tree_folder(*restored) / "media").size(), 9'999u);
    ASSERT_TRUE(db::remove_tree_from_store(data_dir, *restored));

    entries.push_back({"media/10000", ""});
    expect_refused(crafted(entries), "Backup has too many files");
}

TEST_F(RestoreTest, AnEntryDeclaringTooManyBytesIsRefusedBeforeItIsRead) {
    crafted({{"media/large.jpg", "small content"}});
    // The size is set in the header to one byte over max_backup_entry_bytes, while the stored
    // bytes stay small.
    set_declared_size(archive_path, "media/large.jpg", 200'000'001);
    expect_refused(archive_path, "Backup file exceeds size limit");
}

TEST_F(RestoreTest, AnEntryHoldingMoreThanItDeclaresIsCutOffAtTheLimit) {
    // 200,000,001 zero bytes, deflated small, declared as 13 bytes.
    const fs::path zeros = root / "zeros";
    {
        // ftruncate sets the length without writing any data; the file reads back as zeros.
        const int fd = ::open(zeros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, archive::max_backup_entry_bytes + 1), 0);
        ::close(fd);
    }
    int code = 0;
    zip_t* zip = zip_open(archive_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    zip_file_add(zip, "manifest.json", zip_source_buffer(zip, valid_manifest.data(), valid_manifest.size(), 0), 0);
    const zip_int64_t index = zip_file_add(zip, "media/bomb.jpg", zip_source_file(zip, zeros.c_str(), 0, -1), 0);
    // Level-1 deflate still shrinks the long run of zeros to a small entry.
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    ASSERT_EQ(zip_close(zip), 0);
    fs::remove(zeros);
    // With 13 declared bytes the up-front size check passes, so the limit has to hold while the
    // entry is inflated.
    set_declared_size(archive_path, "media/bomb.jpg", 13);
    expect_refused(archive_path, "Backup file exceeds size limit");
}

TEST_F(RestoreTest, ADamagedDatabaseIsRefusedBeforeTheTreeIsOffered) {
    // A real tree database whose index pages were overwritten: the file still opens, but the
    // integrity check no longer answers "ok".
    const std::string database = read_zip(backup_of_sample()).at(0).content;
    const fs::path file = root / "damaged.sqlite";
    write_file(file, database);
    std::int64_t page = 0;
    std::int64_t page_size = 0;
    {
        auto conn = db::open_sqlite_connection(file, db::OpenMode::ExistingOnly).value();
        // The index's root page number and the page size together locate its bytes in the file.
        page =
            conn.query_value<std::int64_t>("SELECT rootpage FROM sqlite_schema WHERE name='idx_people_name'").value();
        page_size = conn.query_value<std::int64_t>("PRAGMA page_size").value();
        // The copy is put in rollback-journal mode before its bytes are read back.
        conn.execute_batch("PRAGMA journal_mode=DELETE").value();
    }
    std::string damaged = read_file(file);
    // Pages are numbered from 1, so page p starts at (p - 1) * page_size. For example, page 3 of
    // 4096-byte pages starts at byte 8192.
    const std::size_t at = static_cast<std::size_t>((page - 1) * page_size);
    // The page's first 200 bytes are kept and the rest of the page becomes 'x', which lets the
    // file still open.
    for (std::size_t i = at + 200; i < at + static_cast<std::size_t>(page_size); ++i) damaged[i] = 'x';
    expect_refused(backup_with_database(damaged), "Backup database failed integrity check");

    // 8,192 bytes without a SQLite header are rejected by SQLite itself, and its message is passed
    // on.
    const auto not_a_database = restore(backup_with_database(std::string(8192, 'z')));
    ASSERT_FALSE(not_a_database);
    EXPECT_EQ(not_a_database.error().message, "file is not a database");
    expect_no_trees();
}

TEST_F(RestoreTest, ASoundDatabaseThatIsNoTreeFailsWhenItIsOpened) {
    const fs::path file = root / "other.sqlite";
    // A sound SQLite file with an unrelated table is only found out when it is opened as a tree
    // and the people table is missing.
    db::open_sqlite_connection(file).value().execute_batch("CREATE TABLE other(x)").value();
    const auto result = restore(backup_with_database(read_file(file)));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "no such table: people");
    expect_no_trees();
}

TEST_F(RestoreTest, AnEntryWhoseDataFailsItsChecksumIsRefused) {
    crafted({{"media/photo.jpg", std::string(5000, 'p')}});
    std::string bytes = read_file(archive_path);
    // The first match is the name in the local header, which the entry's data follows.
    const std::size_t name_at = bytes.find("media/photo.jpg");
    // 15 is the length of the name, so the flipped byte lies ten bytes past its end.
    bytes[name_at + 15 + 10] ^= 0x55;  // inside the deflated data after the local header
    write_file(archive_path, bytes);
    const auto result = restore(archive_path);
    ASSERT_FALSE(result);
    // The message for a bad checksum is not fixed; any non-empty text will do.
    EXPECT_FALSE(result.error().message.empty());
    expect_no_trees();
}

}  // namespace
}  // namespace brevanty::archive_test
