#include "db/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "core/fault_points.h"
#include "core/files.h"
#include "core/ids.h"
#include "core/text.h"
#include "db/change_log.h"
#include "db/tree_db.h"
#include "db/work_area.h"

namespace brevanty::db {

namespace {

constexpr std::string_view catalog_file_name = "catalog.sqlite";
constexpr std::string_view last_opened_tree_key = "last_opened_tree_id";
// Put in a tree folder before its catalog row goes: a folder that holds it and that no row names
// is one a delete did not finish, and the next start removes it. A folder without it is never
// removed for want of a row, so a catalog lost or replaced costs no tree. The mark holds this
// text and the tree's id, which no other program writes there.
constexpr std::string_view deleting_marker_name = "deleting";
constexpr std::string_view deleting_mark_prefix = "brevanty deleting tree ";
// A delete that meets a reader creating the database's journal files tries again this often.
constexpr int folder_removal_attempts = 3;
// A start may take a mark away between its opening and its locking; the delete then makes another.
constexpr int mark_attempts = 5;
// Why a start keeps a tree folder that holds a file named as the mark, for the log.
constexpr std::string_view kept_not_a_tree_folder = "it holds a file named deleting but is no tree folder";
constexpr std::string_view kept_foreign_mark = "its file named deleting is no mark of the program's";
// SQLite's texts for a file that is no database, or one whose pages are broken.
constexpr std::string_view not_a_database_text = "file is not a database";
constexpr std::string_view malformed_database_text = "database disk image is malformed";
constexpr std::string_view empty_catalog_reason = "the file is empty";

constexpr std::string_view catalog_schema =
    "PRAGMA foreign_keys=ON; CREATE TABLE IF NOT EXISTS trees(id TEXT PRIMARY KEY,name TEXT NOT NULL,created_at "
    "TEXT NOT NULL,state TEXT NOT NULL DEFAULT 'ready'); CREATE TABLE IF NOT EXISTS catalog_meta(key TEXT PRIMARY "
    "KEY,value TEXT NOT NULL);";

Result<std::vector<std::string>> importing_tree_ids(Connection& catalog) {
    Statement stmt = BV_TRY(catalog.prepare("SELECT id FROM trees WHERE state='importing'"));
    std::vector<std::string> ids;
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        ids.push_back(BV_TRY(row.get<std::string>(0)));
        return {};
    }));
    return ids;
}

Result<int64_t> count_people(const std::filesystem::path& data_dir, std::string_view tree_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    return conn.query_value<int64_t>("SELECT count(*) FROM people");
}

Result<std::uint64_t> file_size_or_zero(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec == std::errc::no_such_file_or_directory) return 0;
    if (ec) return fail(ec.message());
    return size;
}

Result<bool> any_tree_folder(const std::filesystem::path& data_dir) {
    std::error_code ec;
    std::filesystem::directory_iterator it(trees_folder(data_dir), ec);
    if (ec == std::errc::no_such_file_or_directory) return false;
    if (ec) return fail(ec.message());
    return it != std::filesystem::directory_iterator();
}

// SQLite reads a catalog of 0 bytes as a new, empty one. When trees are on disk that is a catalog
// that lost its contents, not a first start: answered as damaged, so the trees are neither
// forgotten nor ever swept as having no row. (A first start killed before the catalog's first
// write leaves 0 bytes and no tree, and carries on.)
Status check_catalog_not_emptied(const std::filesystem::path& data_dir) {
    const std::filesystem::path file = data_dir / catalog_file_name;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    if (BV_TRY(file_size_or_zero(file)) != 0) return {};
    std::filesystem::path journal = file;
    journal += "-wal";
    if (BV_TRY(file_size_or_zero(journal)) != 0) return {};
    if (!BV_TRY(any_tree_folder(data_dir))) return {};
    return fail(fmt::format("{}: {}", damaged_catalog_message, empty_catalog_reason));
}

// A catalog that is no database says so in words the tree list can show.
Error catalog_error(Error error) {
    if (error.message == not_a_database_text || error.message == malformed_database_text)
        return Error(fmt::format("{}: {}", damaged_catalog_message, error.message));
    return error;
}

// Moves a tree folder into a work folder of its own, where no reader of the tree can reach it any
// more and the next start finishes its removal if this one cannot, then removes it. A folder that
// cannot be moved (the work area on another disk) is removed where it is, its mark last, so that
// what stays is still known as a delete that did not finish and removed by a later start.
void discard_tree_folder(const std::filesystem::path& data_dir, const std::filesystem::path& folder) {
    const std::string id = folder.filename().string();
    std::filesystem::path target = folder;
    auto work = WorkFolder::create_for(data_dir, work_kind::deleted, id);
    if (work) {
        std::error_code ec;
        std::filesystem::rename(folder, work->path() / id, ec);
        if (!ec) target = work->path() / id;
    }
    for (int attempt = 0; attempt < folder_removal_attempts; ++attempt)
        if (files::remove_folder_last(target, deleting_marker_name)) return;
}

std::string deleting_mark_text(const std::filesystem::path& folder) {
    return std::string(deleting_mark_prefix) + folder.filename().string() + "\n";
}

// The mark of a delete under way. Its process holds a lock on it from before its first byte until
// the folder is gone or the mark is taken back, so a start that gets the lock knows that delete
// ended: with the row gone it did not finish (the folder goes), with the row still there it did
// not happen (the mark goes).
class DeletingMark {
public:
    // No mark for a folder that went missing outside the program: its row goes all the same.
    static Result<DeletingMark> place(const std::filesystem::path& folder) {
        DeletingMark mark;
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) return mark;
        const std::filesystem::path file = folder / deleting_marker_name;
        const std::string text = deleting_mark_text(folder);
        for (int attempt = 0; attempt < mark_attempts; ++attempt) {
            // Not truncated before the lock: another delete of the tree may be writing it.
            files::FileDescriptor opened(::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
            if (!opened.valid()) return fail(files::system_error_text(errno));
            if (::flock(opened.get(), LOCK_EX) != 0) return fail(files::system_error_text(errno));
            if (!files::still_linked(opened.get())) continue;
            mark.file_ = file;
            mark.lock_ = std::move(opened);
            if (::ftruncate(mark.lock_.get(), 0) != 0) {
                const int error = errno;
                mark.withdraw();
                return fail(files::system_error_text(error));
            }
            if (Status written = files::write_all(mark.lock_.get(), text.data(), text.size()); !written) {
                mark.withdraw();
                return fail(written.error());
            }
            return mark;
        }
        return fail(files::system_error_text(EAGAIN));
    }

    // Takes the mark away: the delete did not happen.
    void withdraw() {
        if (!lock_.valid()) return;
        ::unlink(file_.c_str());
        lock_ = files::FileDescriptor();
    }

private:
    std::filesystem::path file_;
    files::FileDescriptor lock_;
};

// What a start does with the marks of deletes that ended.
enum class MarkedFolders {
    RemoveUnlisted,  // the catalog tells which trees stand: a marked folder it does not list goes
    KeepAll,         // the catalog was made anew and lists none: every marked folder stays, unmarked
};

// A marked tree folder whose delete ended: removed when no row names it any more, unmarked when
// its row stands. Only a mark of the program's counts, and only once its lock is free: a delete
// still under way holds it.
void settle_deleting_mark(const std::filesystem::path& data_dir, Connection& catalog,
                          const std::filesystem::path& folder, MarkedFolders rule) {
    // Gone meanwhile: its delete finished.
    auto mark = files::open_file((folder / deleting_marker_name).string(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (!mark) return;
    if (::flock(mark->get(), LOCK_EX | LOCK_NB) != 0 || !files::still_linked(mark->get())) return;
    const std::string text = deleting_mark_text(folder);
    if (files::read_small_file(mark->get(), text.size()) != text) {
        log_kept_entry(folder, kept_foreign_mark);
        return;
    }
    // Read under the lock: no delete can take the row away meanwhile.
    auto listed =
        catalog.query_value<int64_t>("SELECT EXISTS(SELECT 1 FROM trees WHERE id=?1)", folder.filename().string());
    if (!listed) return;
    if (*listed != 0 || rule == MarkedFolders::KeepAll) ::unlink((folder / deleting_marker_name).c_str());
    else discard_tree_folder(data_dir, folder);
}

// The tree folders that hold a mark, each settled. The folders are listed first: a tree made
// meanwhile holds no mark.
void settle_deleting_marks(const std::filesystem::path& data_dir, Connection& catalog, MarkedFolders rule) {
    std::vector<std::filesystem::path> marked;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(trees_folder(data_dir), ec), end; !ec && it != end; it.increment(ec)) {
        struct stat info;
        if (::lstat((it->path() / deleting_marker_name).c_str(), &info) != 0) continue;
        std::error_code status_error;
        const bool folder = it->symlink_status(status_error).type() == std::filesystem::file_type::directory;
        if (!folder || !is_record_id(it->path().filename().string()))
            log_kept_entry(it->path(), kept_not_a_tree_folder);
        else if (!S_ISREG(info.st_mode)) log_kept_entry(it->path(), kept_foreign_mark);
        else marked.push_back(it->path());
    }
    for (const auto& folder : marked) settle_deleting_mark(data_dir, catalog, folder, rule);
}

// Removes a tree that a process which ended left importing, the way a delete removes one, and
// only while it is still importing: one whose import finished since the ids were read keeps its
// row and folder, and loses the mark. The folder path is built from the stored id only when that
// id has the form of a tree id, so a row holding a path or other text never leads outside the
// trees folder.
Status purge_importing_tree(const std::filesystem::path& data_dir, Connection& catalog, const std::string& id) {
    const bool has_folder = is_uuid_text(id);
    const std::filesystem::path folder = trees_folder(data_dir) / id;
    DeletingMark mark;
    if (has_folder) mark = BV_TRY(DeletingMark::place(folder));
    auto removed = catalog.execute("DELETE FROM trees WHERE id=?1 AND state='importing'", id);
    if (!removed || *removed == 0) {
        mark.withdraw();
        return removed ? Status{} : fail(removed.error());
    }
    if (has_folder) discard_tree_folder(data_dir, folder);
    return {};
}

// The trees that processes which ended left behind: those left importing (one a running process
// still fills keeps its guard locked) and the folders of deletes that did not finish. What
// cannot be removed now stays for a later start.
void clean_up_trees(const std::filesystem::path& data_dir, Connection& catalog) {
    // Read every id before removing anything.
    auto importing = importing_tree_ids(catalog);
    fault_points::reach(fault_point::importing_trees_read);
    for (const auto& id : importing.value_or(std::vector<std::string>{}))
        if (!work_folder_in_use(data_dir, work_kind::tree, id)) (void)purge_importing_tree(data_dir, catalog, id);
    settle_deleting_marks(data_dir, catalog, MarkedFolders::RemoveUnlisted);
}

}  // namespace

std::string_view tree_state_text(TreeState state) {
    return state == TreeState::Importing ? "importing" : "ready";
}

std::filesystem::path trees_folder(const std::filesystem::path& data_dir) {
    return data_dir / "trees";
}

namespace {

Result<Connection> open_catalog_file(const std::filesystem::path& data_dir) {
    BV_TRY_STATUS(check_catalog_not_emptied(data_dir));
    Connection conn = BV_TRY(open_sqlite_connection(data_dir / catalog_file_name));
    BV_TRY_STATUS(conn.execute_batch(catalog_schema));
    // Catalogs written before trees had states: every existing tree becomes ready.
    if (BV_TRY(conn.query_value<int64_t>("SELECT count(*) FROM pragma_table_info('trees') WHERE name='state'")) == 0)
        BV_TRY(conn.execute("ALTER TABLE trees ADD COLUMN state TEXT NOT NULL DEFAULT 'ready'"));
    BV_TRY(insert_catalog_meta_value(conn, last_opened_tree_key, ""));
    return conn;
}

}  // namespace

Result<Connection> open_catalog(const std::filesystem::path& data_dir) {
    auto conn = open_catalog_file(data_dir);
    if (!conn) return fail(catalog_error(conn.error()));
    return conn;
}

Result<std::filesystem::path> init_store(const std::filesystem::path& data_dir) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (ec) return fail(ec.message());
    sweep_work_area(data_dir);
    // A catalog made anew here (the old one was lost) names no tree: every tree folder beside it
    // is kept and loses its mark, so that a later start, which finds this catalog, removes none.
    const bool catalog_found = std::filesystem::exists(data_dir / catalog_file_name, ec);
    // A catalog that cannot be opened (damaged, or locked by another program past the busy
    // time-out) does not stop the start: every command then answers its message, and the
    // clean-up waits for a start that can read the catalog.
    auto catalog = open_catalog(data_dir);
    if (catalog && catalog_found) clean_up_trees(data_dir, *catalog);
    else if (catalog) settle_deleting_marks(data_dir, *catalog, MarkedFolders::KeepAll);
    return data_dir;
}

Result<std::filesystem::path> resolve_tree_folder(const std::filesystem::path& data_dir, std::string_view tree_id) {
    // The form check keeps separators and other text out of the folder path.
    if (!is_uuid_text(tree_id)) return fail(std::string(invalid_tree_id_message));
    Connection catalog = BV_TRY(open_catalog(data_dir));
    if (BV_TRY(catalog.query_value<int64_t>("SELECT EXISTS(SELECT 1 FROM trees WHERE id=?1)", tree_id)) == 0)
        return fail(std::string(tree_not_found_message));
    return trees_folder(data_dir) / std::string(tree_id);
}

Result<std::vector<TreeSummary>> list_catalog_trees(const std::filesystem::path& data_dir) {
    std::vector<TreeSummary> trees;
    {
        Connection catalog = BV_TRY(open_catalog(data_dir));
        // Trees created with the same stamp: the later row first.
        Statement stmt = BV_TRY(catalog.prepare(
            "SELECT id,name,created_at FROM trees WHERE state='ready' ORDER BY created_at DESC,rowid DESC"));
        BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
            trees.push_back(TreeSummary{BV_TRY(row.get<std::string>(0)), BV_TRY(row.get<std::string>(1)),
                                        BV_TRY(row.get<std::string>(2)), 0});
            return {};
        }));
    }
    // One tree that cannot be opened is listed with its reason and hides none of the others. One
    // whose row went since it was read was deleted meanwhile, and is not listed.
    std::vector<TreeSummary> listed;
    for (auto& tree : trees) {
        auto count = count_people(data_dir, tree.id);
        if (count) tree.people_count = *count;
        else if (count.error().message == tree_not_found_message) continue;
        else tree.open_error = count.error().message;
        listed.push_back(std::move(tree));
    }
    return listed;
}

Status rename_tree_in_catalog(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view name) {
    BV_TRY(resolve_tree_folder(data_dir, tree_id));
    std::string trimmed = trim(name);
    if (trimmed.empty()) return fail(std::string(enter_tree_name_message));
    {
        Connection catalog = BV_TRY(open_catalog(data_dir));
        BV_TRY(catalog.execute("UPDATE trees SET name=?1 WHERE id=?2", trimmed, tree_id));
    }
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    BV_TRY(record_change(conn, change_summary::renamed_tree, change_kind::manual,
                         {make_plain_change_subject(subject_kind::tree, trimmed)}));
    return {};
}

namespace {

Status remove_tree_row(const std::filesystem::path& data_dir, std::string_view tree_id) {
    Connection catalog = BV_TRY(open_catalog(data_dir));
    auto tx = BV_TRY(Transaction::begin(catalog, Transaction::Behavior::Immediate));
    BV_TRY(catalog.execute("DELETE FROM trees WHERE id=?1", tree_id));
    // Cleared only when it names this tree, in one statement.
    BV_TRY(
        catalog.execute("UPDATE catalog_meta SET value='' WHERE key=?1 AND value=?2", last_opened_tree_key, tree_id));
    return tx.commit();
}

}  // namespace

Status remove_tree_from_store(const std::filesystem::path& data_dir, std::string_view tree_id) {
    auto folder = BV_TRY(resolve_tree_folder(data_dir, tree_id));
    // The mark, then the row, then the folder: the catalog never names a folder that is gone, and
    // a folder left behind is known as one to remove.
    DeletingMark mark = BV_TRY(DeletingMark::place(folder));
    fault_points::reach(fault_point::tree_folder_marked);
    if (Status removed = remove_tree_row(data_dir, tree_id); !removed) {
        // The tree stays, listed and usable: nothing may mark it for a later start to remove.
        mark.withdraw();
        return removed;
    }
    fault_points::reach(fault_point::tree_row_removed);
    // The tree is gone from the list now, whatever happens to its files: a folder that cannot be
    // removed (a reader of the tree in another process still writing its journal) is removed at
    // the next start.
    discard_tree_folder(data_dir, folder);
    return {};
}

namespace {

// Whether `path` is `folder` or lies below it, both resolved.
bool is_within(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [in_folder, in_path] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return in_folder == folder.end();
}

// The folders of the store, each resolved: D, the trees folder and the work area, and each tree
// folder with its media folder, any of which a user may have linked elsewhere.
std::vector<std::filesystem::path> resolved_store_folders(const std::filesystem::path& data_dir) {
    std::vector<std::filesystem::path> folders{data_dir, trees_folder(data_dir), work_area_folder(data_dir)};
    std::error_code ec;
    for (std::filesystem::directory_iterator it(trees_folder(data_dir), ec), end; !ec && it != end; it.increment(ec)) {
        folders.push_back(it->path());
        folders.push_back(it->path() / media_folder_name);
    }
    std::vector<std::filesystem::path> resolved;
    for (const auto& folder : folders) {
        // A folder that is not there holds nothing to protect.
        if (auto real = std::filesystem::canonical(folder, ec); !ec) resolved.push_back(std::move(real));
    }
    return resolved;
}

}  // namespace

Result<bool> is_store_folder(const std::filesystem::path& data_dir, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return fail(ec.message());
    const auto store = resolved_store_folders(data_dir);
    return std::any_of(store.begin(), store.end(), [&](const auto& own) { return is_within(resolved, own); });
}

Status mark_tree_ready(const std::filesystem::path& data_dir, std::string_view tree_id) {
    Connection catalog = BV_TRY(open_catalog(data_dir));
    if (BV_TRY(catalog.execute("UPDATE trees SET state='ready' WHERE id=?1 AND state='importing'", tree_id)) != 1)
        return fail(std::string(importing_tree_not_found_message));
    return {};
}

Result<std::optional<std::string>> read_catalog_meta_value(Connection& catalog, std::string_view key) {
    return catalog.query_optional_value<std::string>("SELECT value FROM catalog_meta WHERE key=?1", key);
}

Status write_catalog_meta_value(Connection& catalog, std::string_view key, std::string_view value) {
    BV_TRY(catalog.execute(
        "INSERT INTO catalog_meta(key,value) VALUES(?1,?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value", key,
        value));
    return {};
}

Result<bool> insert_catalog_meta_value(Connection& catalog, std::string_view key, std::string_view value) {
    return BV_TRY(catalog.execute("INSERT INTO catalog_meta(key,value) VALUES(?1,?2) ON CONFLICT(key) DO NOTHING", key,
                                  value)) == 1;
}

Status delete_catalog_meta_value(Connection& catalog, std::string_view key) {
    BV_TRY(catalog.execute("DELETE FROM catalog_meta WHERE key=?1", key));
    return {};
}

Result<std::optional<std::string>> read_catalog_meta_value(const std::filesystem::path& data_dir,
                                                           std::string_view key) {
    Connection catalog = BV_TRY(open_catalog(data_dir));
    return read_catalog_meta_value(catalog, key);
}

Status write_catalog_meta_value(const std::filesystem::path& data_dir, std::string_view key, std::string_view value) {
    Connection catalog = BV_TRY(open_catalog(data_dir));
    return write_catalog_meta_value(catalog, key, value);
}

Status delete_catalog_meta_value(const std::filesystem::path& data_dir, std::string_view key) {
    Connection catalog = BV_TRY(open_catalog(data_dir));
    return delete_catalog_meta_value(catalog, key);
}

Result<std::optional<std::string>> read_last_opened_tree(const std::filesystem::path& data_dir) {
    Connection catalog = BV_TRY(open_catalog(data_dir));
    auto stored = BV_TRY(read_catalog_meta_value(catalog, last_opened_tree_key));
    if (!stored || stored->empty()) return std::optional<std::string>{};
    if (BV_TRY(catalog.query_value<int64_t>("SELECT EXISTS(SELECT 1 FROM trees WHERE id=?1 AND state='ready')",
                                            *stored)) != 0)
        return stored;
    // The tree was deleted or is not ready: forget it.
    BV_TRY_STATUS(write_catalog_meta_value(catalog, last_opened_tree_key, ""));
    return std::optional<std::string>{};
}

Status store_last_opened_tree(const std::filesystem::path& data_dir, std::string_view tree_id) {
    BV_TRY(resolve_tree_folder(data_dir, tree_id));
    return write_catalog_meta_value(data_dir, last_opened_tree_key, tree_id);
}

}  // namespace brevanty::db
