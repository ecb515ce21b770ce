#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive.h"
#include "commands/dispatch.h"
#include "core/fault_points.h"
#include "core/json.h"
#include "db/store.h"
#include "db/support.h"
#include "db/tree_db.h"
#include "store_test.h"

using namespace brevanty;
using namespace brevanty::commands;
using namespace brevanty::commands::testing;
using brevanty::test_support::names_in;

namespace {

// A path as a JSON string.
std::string path_value(const std::string& path) {
    json::Writer w;
    w.string(path);
    return w.text();
}

std::string path_args(const std::string& path) {
    return "{\"path\":" + path_value(path) + "}";
}

using TreeArchives = StoreTest;

const std::string kGedcomDir = std::string(BREVANTY_TEST_DATA_DIR) + "/gedcom/";

// Runs a call on a thread of its own and answers it, or none when it has not answered within
// the bound; `unblock` then frees the call so that the thread can end and the test fail.
std::optional<Answer> answer_within(std::chrono::seconds bound, const std::function<Answer()>& run,
                                    const std::function<void()>& unblock) {
    std::promise<Answer> answered;
    std::future<Answer> answer = answered.get_future();
    std::thread caller([&] { answered.set_value(run()); });
    const bool in_time = answer.wait_for(bound) == std::future_status::ready;
    if (!in_time) unblock();
    caller.join();
    if (!in_time) return std::nullopt;
    return answer.get();
}

}  // namespace

TEST(PreviewGedcom, NeedsNoStateAndAnswersThePreview) {
    // The command reads no state value, so it works even before any is registered.
    auto nothing = std::make_shared<const AppState>();
    auto answer = call(nothing, "preview_gedcom", path_args(kGedcomDir + "gramps-sample.ged"));
    ASSERT_TRUE(answer.ok) << answer.text;
    auto preview = json::parse(answer.text);
    ASSERT_TRUE(preview && preview->is_object()) << answer.text;
    EXPECT_EQ(preview->object.front().first, "peopleCount");
    EXPECT_GT(preview->find("peopleCount")->unsigned_, 0u);
}

TEST(PreviewGedcom, RefusalsAndMessages) {
    auto nothing = std::make_shared<const AppState>();
    EXPECT_EQ(call(nothing, "preview_gedcom", R"({"file":"a.ged"})").text,
              "invalid args `path` for command `preview_gedcom`: command preview_gedcom missing required key path");
    EXPECT_EQ(call(nothing, "preview_gedcom", path_args(kGedcomDir + "parse-gedcom-smallest.ged")).text,
              "GEDCOM contains no people");
}

TEST_F(TreeArchives, BackupAndRestoreAsANewTree) {
    const auto tree = create("Smith");
    const auto archive = (root / "smith.zip").string();
    EXPECT_EQ(run("backup_tree", tree_args(tree, R"(,"path":)" + path_value(archive))).text, "null");
    auto restored = run("restore_tree", "{\"path\":" + path_value(archive) + "}");
    ASSERT_TRUE(restored.ok) << restored.text;
    auto trees = value_of("list_trees", "{}");
    ASSERT_EQ(trees.array.size(), 2u);
    EXPECT_EQ(trees.array[0].find("id")->string, json::parse(restored.text)->string);
    EXPECT_EQ(trees.array[0].find("name")->string, "Smith (restored)");

    EXPECT_EQ(run("backup_tree", tree_args(tree)).text,
              "invalid args `path` for command `backup_tree`: command backup_tree missing required key path");
    EXPECT_EQ(run("restore_tree", "{\"path\":" + path_value((root / "none.zip").string()) + "}").ok, false);
}

TEST_F(TreeArchives, ChosenPathsThatAreNoRegularFileAreRefused) {
    // A named pipe with no writer would hold its reader for ever; a folder or a device is no file
    // to import either. Each is refused before it is read, and no tree is made.
    const auto pipe_ged = root / "family.ged", pipe_zip = root / "family.zip", folder = root / "folder.ged";
    ASSERT_EQ(::mkfifo(pipe_ged.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(pipe_zip.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    const std::vector<std::filesystem::path> paths{pipe_ged, pipe_zip, folder, "/dev/null"};
    for (const auto& path : paths) {
        // A reader stuck on the pipe is let go by a writer that opens and closes it.
        const auto unblock = [&] { ::close(::open(path.c_str(), O_RDWR | O_NONBLOCK)); };
        const std::vector<std::pair<std::string, std::string>> calls{
            {"preview_gedcom", path_args(path.string())},
            {"import_gedcom",
             "{\"path\":" + path_value(path.string()) + R"(,"name":"Pipe","onProgress":"__CHANNEL__:1"})"},
            {"restore_tree", path_args(path.string())},
        };
        for (const auto& [command, args] : calls) {
            SCOPED_TRACE(command + " " + path.string());
            const auto answer = answer_within(
                std::chrono::seconds(5), [&] { return run(command, args); }, unblock);
            ASSERT_TRUE(answer.has_value()) << "no answer within 5 seconds";
            EXPECT_FALSE(answer->ok);
            EXPECT_EQ(answer->text, "Select a local file");
        }
    }
    EXPECT_EQ(value_of("list_trees", "{}").array.size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(data_dir / "trees") && !std::filesystem::is_empty(data_dir / "trees"));
}

namespace {

// Every file below the folders, by path, with its bytes. SQLite's shared-memory index is left out:
// any open of a database rewrites it.
std::map<std::string, std::string> files_below(const std::vector<std::filesystem::path>& folders) {
    std::map<std::string, std::string> files;
    for (const auto& folder : folders)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_symlink() || entry.path().string().ends_with("-shm")) continue;
            std::string& bytes = files[entry.path().string()];
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
    return files;
}

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(TreeArchives, ATargetInsideTheDataFolderIsRefusedAndNothingIsWritten) {
    namespace fs = std::filesystem;
    // The work area on a scratch disk and one tree folder elsewhere, both linked into the data
    // folder, and links outside it that lead into it.
    const fs::path scratch = root / "scratch", elsewhere = root / "elsewhere", out = root / "out";
    fs::create_directories(scratch);
    fs::create_directories(elsewhere);
    fs::create_directories(out);
    fs::create_directory_symlink(scratch, data_dir / "temp");
    const auto imported = run("import_gedcom", "{\"path\":" + path_value(kGedcomDir + "gramps-sample.ged") +
                                                   R"(,"name":"Smith","onProgress":"__CHANNEL__:1"})");
    ASSERT_TRUE(imported.ok) << imported.text;
    const std::string smith = json::parse(imported.text)->string;
    const std::string other = create("Other");
    const fs::path trees = data_dir / "trees";
    ASSERT_TRUE(fs::exists(trees / smith / "original-import.ged"));
    fs::rename(trees / other, elsewhere / other);
    fs::create_directory_symlink(elsewhere / other, trees / other);
    fs::create_directory_symlink(data_dir, root / "link-to-data");
    fs::create_directory_symlink(trees / smith, out / "link-to-tree");

    const std::vector<fs::path> targets{
        trees / other / "tree.sqlite",
        data_dir / "catalog.sqlite",
        trees / smith / "tree.sqlite",
        trees / smith / "tree.sqlite-wal",
        trees / smith / "original-import.ged",
        trees / smith / "media" / "family.zip",
        data_dir / "family.zip",
        root / "link-to-data" / "catalog.sqlite",
        out / "link-to-tree" / "tree.sqlite",
        out / ".." / "data" / "catalog.sqlite",
        out / ".." / "link-to-data" / "trees" / ".." / "catalog.sqlite",
        elsewhere / other / "tree.sqlite",
        scratch / "family.zip",
    };
    const auto trees_before = run("list_trees", "{}").text;
    const auto files_before = files_below({data_dir, scratch, elsewhere, out});
    for (const fs::path& target : targets) {
        const Answer answer = run("backup_tree", tree_args(smith, R"(,"path":)" + path_value(target.string())));
        EXPECT_EQ(answer.text, "Backup path is inside the data folder where your trees are kept") << target;
    }
    EXPECT_EQ(files_below({data_dir, scratch, elsewhere, out}), files_before);
    EXPECT_EQ(run("list_trees", "{}").text, trees_before);
    EXPECT_EQ(trees_before.find("openError"), std::string::npos);

    // Beside the data folder, and through a link that leads out of it, is fine.
    for (const fs::path& target : {root / "family.zip", root / "link-to-data" / ".." / "out" / "family.zip"}) {
        EXPECT_EQ(run("backup_tree", tree_args(smith, R"(,"path":)" + path_value(target.string()))).text, "null")
            << target;
    }
}

TEST_F(TreeArchives, ADamagedTreeIsRefusedAndTheEarlierArchiveStaysAsItWas) {
    namespace fs = std::filesystem;
    const std::string tree = create("Damaged");
    {
        db::Connection conn = db::open_tree_db(data_dir, tree).value();
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(conn.execute("INSERT INTO people(id,name,notes) VALUES(?1,?2,?3)", "p" + std::to_string(i),
                                     "Person " + std::to_string(i), std::string(200, 'n')));
    }
    const fs::path archive = root / "family.zip";
    const std::string args = tree_args(tree, R"(,"path":)" + path_value(archive.string()));
    ASSERT_EQ(run("backup_tree", args).text, "null");
    const std::string earlier = file_bytes(archive);

    // One page in the middle of the file overwritten with garbage, as a failing disk leaves it.
    const fs::path database = data_dir / "trees" / tree / "tree.sqlite";
    ASSERT_FALSE(fs::exists(database.string() + "-wal") && fs::file_size(database.string() + "-wal") > 0);
    constexpr std::size_t page = 4096;
    const std::size_t pages = fs::file_size(database) / page;
    ASSERT_GT(pages, 20u);
    std::string garbage(page, '\0');
    std::mt19937 random(48);
    for (char& byte : garbage) byte = static_cast<char>(random());
    {
        std::fstream file(database, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(pages / 2 * page));
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    const Answer answer = run("backup_tree", args);
    EXPECT_FALSE(answer.ok);
    // The first fault the check found, named after the page it lies on.
    const std::regex damage(R"(This tree's database is damaged and was not backed up: Page \d+: [^\n]+)");
    EXPECT_TRUE(std::regex_match(answer.text, damage)) << answer.text;
    EXPECT_EQ(file_bytes(archive), earlier);
    EXPECT_EQ(names_in(root), (std::set<std::string>{"data", "family.zip", "gazetteer.sqlite"}));
    EXPECT_TRUE(names_in(data_dir / "temp").empty());
    // The archive kept is one the restore takes.
    const Answer restored = run("restore_tree", "{\"path\":" + path_value(archive.string()) + "}");
    EXPECT_TRUE(restored.ok) << restored.text;
}

namespace {

// A delete of the tree that a backup is writing, at the moment the backup has copied its database.
std::filesystem::path racing_data_dir;
std::string racing_tree;

void delete_tree_now(std::string_view point) {
    if (point != archive::fault_point::backup_database_copied) return;
    EXPECT_TRUE(db::remove_tree_from_store(racing_data_dir, racing_tree));
}

}  // namespace

TEST_F(TreeArchives, ABackupRacingADeleteOfItsTreeAnswersTreeNotFound) {
    racing_data_dir = data_dir;
    racing_tree = create("Doomed");
    const auto archive = root / "family.zip";
    fault_points::set_handler(delete_tree_now);
    const Answer answer = run("backup_tree", tree_args(racing_tree, R"(,"path":)" + path_value(archive.string())));
    fault_points::set_handler(nullptr);
    EXPECT_EQ(answer.text, "Tree not found");
    EXPECT_EQ(names_in(root), (std::set<std::string>{"data", "gazetteer.sqlite"}));
    EXPECT_TRUE(names_in(data_dir / "temp").empty());
}
