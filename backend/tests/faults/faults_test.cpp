// A full disk, failing syncs, a file size limit and a database locked by another process,
// met by tree creation, import, backup, restore, save and undo through the dispatcher: the call answers a plain
// message and never success, and what was stored before is still there, whole.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "commands/review_fixture.h"
#include "db/store.h"
#include "db/work_area.h"
#include "fault_vfs.h"
#include "other_process.h"
#include "store_snapshot.h"

using namespace brevanty;
using namespace brevanty::commands::testing;
using namespace brevanty::faults;

namespace {

const char* const kSmallGedcom =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Tom /Reed/\n1 BIRT\n2 DATE 1 JAN 1880\n2 PLAC Leeds\n"
    "0 @I2@ INDI\n1 NAME Ada /Reed/\n1 BIRT\n2 DATE 1882\n"
    "0 @I3@ INDI\n1 NAME Kit /Reed/\n1 BIRT\n2 DATE 1905\n2 PLAC York\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1904\n1 CHIL @I3@\n"
    "0 TRLR\n";

// Bytes that do not compress, more than the file size limit below lets any file grow to.
constexpr std::size_t kLargeFileBytes = 2 * 1024 * 1024;
constexpr rlim_t kLimitAboveDatabases = 1024 * 1024;

std::string incompressible_bytes(std::size_t size) {
    std::mt19937 rng(7);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// The small family, padded under its header with lines the reader skips, so that the import's
// copy of the file is larger than any database it writes.
std::string padded_gedcom() {
    std::string text = kSmallGedcom;
    std::string padding;
    for (std::size_t i = 0; padding.size() < kLargeFileBytes; ++i)
        padding += "1 _PAD " + std::string(90, static_cast<char>('a' + i % 26)) + "\n";
    return text.insert(text.find("0 @I1@"), padding);
}

std::string json_text(const std::string& text) {
    json::Writer w;
    w.string(text);
    return w.text();
}

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files the process writes may not grow beyond this many bytes while it lives: SQLite and the
// plain file writes see the system's own "file too large" failure.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    bool set() const { return set_; }

private:
    rlimit saved_{};
    bool set_ = false;
};

// One operation under test: what it needs made first (before any fault), its call, and what a
// success must have left behind.
struct Operation {
    std::string name;
    std::function<void()> prepare;
    std::function<Answer()> run;
    std::function<void()> check_done;
};

class Faults : public ReviewTest {
protected:
    void SetUp() override {
        install_fault_vfs();
        ReviewTest::SetUp();
        gedcom = root / "small.ged";
        std::ofstream(gedcom) << padded_gedcom();
        std::ofstream(root / "scan.bin", std::ios::binary) << incompressible_bytes(kLargeFileBytes);
        archive = root / "review.zip";
        old_archive = root / "restore-me.zip";
        fill_tree();
    }
    void TearDown() override {
        disarm_faults();
        set_instant_busy_waits(false);
        ReviewTest::TearDown();
    }

    // People, facts, links, an approved fix and a merge (the undo's subject), an imported tree and
    // an archive of the tree, all made before any fault.
    void fill_tree() {
        ann = add_person_id("Ann Lee", fact("birth", "1900", "Boston") + "," + fact("death", "1850", "Salem"));
        const std::string mother = add_person_id("Mary Hale", fact("birth", "1820"));
        const std::string child = add_person_id("John Hale", fact("birth", "1850", "Boston"));
        value_of("add_relationship", tree_args(tree, R"(,"fromId":")" + mother + R"(","toId":")" + child +
                                                         R"(","kind":"biological_parent")"));
        const auto chronology = issue("chronology:");
        ASSERT_TRUE(chronology.is_object());
        ASSERT_TRUE(run("approve_issue",
                        tree_args(tree, R"(,"key":")" + text_of(chronology, "key") + R"(","expectedRevision":)" +
                                            std::to_string(revision_of(chronology))))
                        .ok);
        EXPECT_NE(merge_pair("Abe Hale"), "");
        // A scan too large to compress, so archives are larger than any database.
        value_of("add_attachment",
                 tree_args(tree, R"(,"personId":")" + ann + R"(","path":)" + json_text((root / "scan.bin").string())));
        ASSERT_TRUE(run("import_gedcom", import_args("Earlier import")).ok);
        ASSERT_EQ(run("backup_tree", tree_args(tree, ",\"path\":" + json_text(old_archive.string()))).text, "null");
        // A good archive already where the backup under test writes: a failed backup must keep it.
        ASSERT_EQ(run("backup_tree", tree_args(tree, ",\"path\":" + json_text(archive.string()))).text, "null");
    }

    // Two people of this name with the same birth, merged from the review: the merge's change id.
    std::string merge_pair(const std::string& name) {
        const std::string a = add_person_id(name, fact("birth", "1870", "Lynn"));
        const std::string b = add_person_id(name, fact("birth", "1870", "Lynn"));
        json::Value pair;
        for (auto& found : issues()) {
            const json::Value* ids = found.find("personIds");
            if (text_of(found, "key").starts_with("duplicate:") && ids && ids->array.size() == 2 &&
                ((ids->array[0].string == a && ids->array[1].string == b) ||
                 (ids->array[0].string == b && ids->array[1].string == a)))
                pair = found;
        }
        if (!pair.is_object()) {
            ADD_FAILURE() << "no duplicate pair for " << name;
            return "";
        }
        auto merged = run("apply_issue_resolution",
                          tree_args(tree, R"(,"key":")" + text_of(pair, "key") + R"(","expectedRevision":)" +
                                              std::to_string(revision_of(pair)) +
                                              R"(,"resolution":{"operation":"merge_people","survivorId":")" + a +
                                              R"(","duplicateId":")" + b + R"(","mergePlan":{"primaryName":")" + name +
                                              R"(","decisions":{}}})"));
        EXPECT_TRUE(merged.ok) << merged.text;
        return merged.ok ? json::parse(merged.text)->string : "";
    }

    std::string import_args(const std::string& name) const {
        return "{\"path\":" + json_text(gedcom.string()) + ",\"name\":" + json_text(name) +
               ",\"onProgress\":\"__CHANNEL__:1\"}";
    }

    std::string ann_input(const std::string& name) {
        return tree_args(tree, R"(,"input":{"id":")" + ann + R"(","name":")" + name +
                                   R"(","variants":["A. Lee"],"notes":"edited","livingStatus":"deceased","facts":[)" +
                                   fact("burial", "1960", "Salem") + "]}");
    }

    std::vector<std::string> tree_names() {
        std::vector<std::string> names;
        for (const auto& t : value_of("list_trees", "{}").array) names.push_back(text_of(t, "name"));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<Operation> operations() {
        return {
            {"create", [] {}, [this] { return run("create_tree", R"({"name":"Fresh"})"); },
             [this] {
                 const auto names = tree_names();
                 EXPECT_TRUE(std::find(names.begin(), names.end(), "Fresh") != names.end());
             }},
            {"import", [] {}, [this] { return run("import_gedcom", import_args("Reed")); },
             [this] {
                 const auto names = tree_names();
                 EXPECT_TRUE(std::find(names.begin(), names.end(), "Reed") != names.end());
             }},
            {"backup", [] {},
             [this] { return run("backup_tree", tree_args(tree, ",\"path\":" + json_text(archive.string()))); },
             [this] {
                 int error = 0;
                 zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
                 ASSERT_NE(z, nullptr) << error;
                 EXPECT_GE(zip_name_locate(z, "tree.sqlite", 0), 0);
                 zip_discard(z);
             }},
            {"restore", [] {},
             [this] { return run("restore_tree", "{\"path\":" + json_text(old_archive.string()) + "}"); },
             [this] {
                 const auto names = tree_names();
                 EXPECT_TRUE(std::find(names.begin(), names.end(), "Review (restored)") != names.end());
             }},
            {"save", [] {}, [this] { return run("save_person", ann_input("Ann Lee-Marsh")); },
             [this] { EXPECT_EQ(text_of(person_detail(ann), "name"), "Ann Lee-Marsh"); }},
            {"undo",
             [this] {
                 static const char* const first[] = {"Cal", "Dov", "Eli", "Fin", "Gus", "Hal", "Ivo",
                                                     "Jem", "Kip", "Lou", "Max", "Ned", "Obi", "Pip",
                                                     "Rex", "Sid", "Ted", "Uri", "Vic", "Wes"};
                 pair_name = std::string(first[pairs++ % std::size(first)]) + " Hale";
                 merge_change = merge_pair(pair_name);
             },
             [this] { return run("undo_change", tree_args(tree, R"(,"changeId":")" + merge_change + "\"")); },
             [this] {
                 int hales = 0;
                 for (const auto& p : value_of("list_people", tree_args(tree)).array)
                     hales += text_of(p, "name") == pair_name;
                 EXPECT_EQ(hales, 2);
             }},
        };
    }

    // What the user can see of the store: the listed trees and every ready tree's rows.
    std::string visible_state() {
        std::string out = run("list_trees", "{}").text + "\n";
        for (const auto& t : value_of("list_trees", "{}").array)
            out += dump_database(data_dir / "trees" / text_of(t, "id") / "tree.sqlite");
        return out + "archive " + std::to_string(std::hash<std::string>{}(file_bytes(archive))) + "\n";
    }

    // The start-up's preparation, as the next start of the program runs it.
    void restart() { ASSERT_TRUE(db::init_store(data_dir).has_value()); }

    // Runs the operation under a fault. A failure must answer one of the messages and leave the
    // store as it was (at once for what the user sees, and whole after the next start); a success
    // must have done its work. `must_fail` is for faults that leave no way to succeed.
    void expect_safe(const Operation& op, const std::function<void()>& arm, const std::function<void()>& disarm,
                     const std::set<std::string>& messages, bool must_fail, const std::string& label) {
        SCOPED_TRACE(op.name + " under " + label);
        op.prepare();
        restart();
        const std::string visible_before = visible_state();
        const std::string store_before = store_snapshot(data_dir);
        arm();
        const Answer answer = op.run();
        disarm();
        EXPECT_EQ(store_integrity(data_dir), "ok");
        if (answer.ok) {
            EXPECT_FALSE(must_fail) << "answered success: " << answer.text;
            op.check_done();
            return;
        }
        EXPECT_TRUE(messages.contains(answer.text)) << "message: " << answer.text;
        EXPECT_EQ(visible_state(), visible_before);
        restart();
        EXPECT_EQ(store_snapshot(data_dir), store_before);
        const auto work_area = db::work_area_folder(data_dir);
        EXPECT_FALSE(std::filesystem::exists(work_area) && !std::filesystem::is_empty(work_area)) << "work area left";
        // Once the fault is gone the same call works.
        const Answer again = op.run();
        EXPECT_TRUE(again.ok) << again.text;
        if (again.ok) op.check_done();
    }

    std::filesystem::path gedcom, archive, old_archive;
    std::string ann, merge_change, pair_name;
    std::size_t pairs = 0;
};

const std::set<std::string> kFullMessages{"database or disk is full"};
const std::set<std::string> kIoMessages{"disk I/O error"};
const std::set<std::string> kLockedMessages{"database is locked"};
const std::set<std::string> kTooLargeMessages{"File too large", "disk I/O error", "Write error: File too large"};

}  // namespace

TEST_F(Faults, FullDiskAtEveryStageFailsCleanly) {
    // The disk fills after this many more bytes of the store's databases (and the backup's copy,
    // which is made in the data folder's work area).
    for (const auto& op : operations()) {
        for (std::int64_t budget : {0, 4096, 16384, 65536, 262144}) {
            expect_safe(
                op,
                [&] {
                    arm_faults({{data_dir.string()}, budget, false});
                },
                disarm_faults, kFullMessages, budget == 0, "a disk full after " + std::to_string(budget) + " bytes");
        }
    }
}

TEST_F(Faults, FailingSyncsFailCleanly) {
    for (const auto& op : operations())
        expect_safe(
            op,
            [&] {
                arm_faults({{data_dir.string()}, -1, true});
            },
            disarm_faults, kIoMessages, false, "failing syncs");
}

TEST_F(Faults, FileSizeLimitFailsCleanly) {
    // The system's own refusal, for the files written without SQLite too (the import's copy of the
    // file, the archive, the restored files).
    for (const auto& op : operations()) {
        // Below every database, and above them but below the import's copy, the archive and
        // the restored scan.
        for (rlim_t limit : {rlim_t{4096}, kLimitAboveDatabases}) {
            std::unique_ptr<FileSizeLimit> held;
            expect_safe(
                op,
                [&] {
                    held = std::make_unique<FileSizeLimit>(limit);
                    ASSERT_TRUE(held->set());
                },
                [&] { held.reset(); }, kTooLargeMessages, false,
                "files limited to " + std::to_string(limit) + " bytes");
        }
    }
}

TEST_F(Faults, LockedCatalogFailsEveryOperation) {
    // Every operation writes the catalog (the import and restore their new tree's row, the others
    // the catalog's own upkeep on open), so another writer holding it stops all of them.
    for (const auto& op : operations()) {
        std::unique_ptr<OtherProcessWriteLock> lock;
        expect_safe(
            op,
            [&] {
                set_instant_busy_waits(true);
                lock = std::make_unique<OtherProcessWriteLock>(data_dir / "catalog.sqlite");
                ASSERT_TRUE(lock->held()) << lock->error();
            },
            [&] {
                lock.reset();
                set_instant_busy_waits(false);
            },
            kLockedMessages, true, "a locked catalog");
    }
}

TEST_F(Faults, LockedTreeStopsItsWritersAndNotItsBackup) {
    const auto tree_file = data_dir / "trees" / tree / "tree.sqlite";
    for (const auto& op : operations()) {
        if (op.name != "save" && op.name != "undo") continue;
        std::unique_ptr<OtherProcessWriteLock> lock;
        expect_safe(
            op,
            [&] {
                set_instant_busy_waits(true);
                lock = std::make_unique<OtherProcessWriteLock>(tree_file);
                ASSERT_TRUE(lock->held()) << lock->error();
            },
            [&] {
                lock.reset();
                set_instant_busy_waits(false);
            },
            kLockedMessages, true, "a locked tree");
    }

    // A backup only reads the tree: it goes ahead and copies what was committed, without the
    // other writer's unfinished table.
    {
        set_instant_busy_waits(true);
        OtherProcessWriteLock lock(tree_file);
        ASSERT_TRUE(lock.held()) << lock.error();
        EXPECT_EQ(run("backup_tree", tree_args(tree, ",\"path\":" + json_text(archive.string()))).text, "null");
        set_instant_busy_waits(false);
    }
    auto restored = run("restore_tree", "{\"path\":" + json_text(archive.string()) + "}");
    ASSERT_TRUE(restored.ok) << restored.text;
    const auto copy = data_dir / "trees" / json::parse(restored.text)->string / "tree.sqlite";
    EXPECT_EQ(dump_database(copy), dump_database(tree_file));
    EXPECT_EQ(dump_database(copy).find("held_by_other"), std::string::npos);
}

TEST_F(Faults, WritesWaitForALockAnotherProcessHolds) {
    // Another process holds the tree's write lock for two seconds. Every write waits for it, as
    // the busy time-out allows, and then succeeds: also those that read before they write.
    const auto tree_file = data_dir / "trees" / tree / "tree.sqlite";
    struct Write {
        std::string name;
        std::function<void()> prepare;
        std::function<Answer()> run;
    };
    const std::vector<Write> writes{
        {"a new person", [] {},
         [this] {
             return run("save_person", tree_args(tree, R"(,"input":{"id":null,"name":"Una Hale","variants":[],)"
                                                       R"("notes":"","livingStatus":"unknown","facts":[]})"));
         }},
        {"an edited person", [] {}, [this] { return run("save_person", ann_input("Ann Lee-Marsh")); }},
        {"an undo", [this] { merge_change = merge_pair("Oli Hale"); },
         [this] { return run("undo_change", tree_args(tree, R"(,"changeId":")" + merge_change + "\"")); }},
        {"the home person", [] {},
         [this] { return run("set_home_person", tree_args(tree, R"(,"personId":")" + ann + "\"")); }},
        {"a source", [] {},
         [this] {
             return run("add_source", tree_args(tree, R"(,"title":"Census","url":"","citation":"","notes":"")"));
         }},
        {"a rename", [] {}, [this] { return run("rename_tree", tree_args(tree, R"(,"name":"Review again")")); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.prepare();
        auto lock = std::make_unique<OtherProcessWriteLock>(tree_file);
        ASSERT_TRUE(lock->held()) << lock->error();
        std::thread release([&lock] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            lock.reset();
        });
        const Answer answer = write.run();
        release.join();
        EXPECT_TRUE(answer.ok) << answer.text;
    }
}
