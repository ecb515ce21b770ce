// Writing a tree into a backup archive.

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <unicode/unistr.h>

#include <fmt/format.h>

#include <deque>
#include <utility>
#include <vector>

#include "archive/archive.h"
#include "core/clock.h"
#include "core/fault_points.h"
#include "core/files.h"
#include "core/json.h"
#include "core/text.h"
#include "db/store.h"
#include "db/tree_db.h"
#include "db/work_area.h"

namespace brevanty::archive {

using namespace files;

namespace {

namespace fs = std::filesystem;

constexpr int pages_per_step = 100;
constexpr std::string_view integrity_check_heading = "*** in database main ***\n";

// Every entry is dated 1980-01-01 00:00:00 (MS-DOS date and time) and recorded as a regular
// file readable by all, writable by the owner.
constexpr zip_uint16_t entry_dos_date = 0x0021;
constexpr zip_uint16_t entry_dos_time = 0x0000;
constexpr zip_uint32_t entry_unix_mode = 0100644;
constexpr zip_uint32_t entry_deflate_level = 6;

// Copies the connection's main database into a new file with the online backup interface, a
// consistent snapshot even while other connections write. The file is made 0600 before SQLite
// opens it; SQLite gives its journal the same mode.
Status copy_database(db::Connection& source, const fs::path& target) {
    BV_TRY_STATUS(open_output_file(target, OutputFile::NewPrivate));
    db::Connection copy = BV_TRY(db::open_sqlite_plain(target, db::PlainAccess::ReadWriteExisting, 0));
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
    if (backup == nullptr) return fail(copy.last_error());
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, pages_per_step);
    } while (rc == SQLITE_OK);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return fail(sqlite3_errstr(rc));
    return {};
}

// A file name as entry text; bytes that are not UTF-8 become U+FFFD.
std::string file_name_text(const fs::path& file) {
    const std::string name = file.filename().native();
    if (is_valid_utf8(name)) return name;
    std::string text;
    icu::UnicodeString::fromUTF8(name).toUTF8String(text);
    return text;
}

// The archive being written. libzip writes it beside the path it was opened on under a temporary
// name when it is finished and renames it over that path only then; an archive given up is
// discarded with its temporary file.
class ArchiveWriter {
public:
    ArchiveWriter() = default;
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;
    ~ArchiveWriter() {
        if (archive_ != nullptr) zip_discard(archive_);
    }

    Status open(const fs::path& path) {
        int code = 0;
        archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (archive_ != nullptr) return {};
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return fail(std::move(text));
    }

    // add_archive_file: the file is read when the archive is finished, one file at a time.
    Status add_file(const fs::path& file, std::string_view name) {
        zip_source_t* source = zip_source_file(archive_, file.c_str(), 0, -1);
        if (source == nullptr) return fail(error_text());
        return add(source, name);
    }

    Status add_text(std::string text, std::string_view name) {
        const std::string& kept = texts_.emplace_back(std::move(text));
        zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
        if (source == nullptr) return fail(error_text());
        return add(source, name);
    }

    // Compresses every entry into the temporary file and renames it over the path.
    Status finish() {
        zip_register_progress_callback_with_state(archive_, progress_precision, report_progress, nullptr, nullptr);
        if (zip_close(archive_) != 0) return fail(error_text());
        archive_ = nullptr;
        return {};
    }

private:
    static constexpr double progress_precision = 0.05;

    // Halfway through, the fault tests stop the process while the temporary file is half written.
    static void report_progress(zip_t*, double done, void*) {
        if (done > 0.4 && done < 0.6) fault_points::reach(fault_point::backup_archive_half_written);
    }

    Status add(zip_source_t* source, std::string_view name) {
        const std::string entry(name);
        const zip_int64_t added = zip_file_add(archive_, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (added < 0) {
            zip_source_free(source);
            return fail(error_text());
        }
        const auto index = static_cast<zip_uint64_t>(added);
        if (zip_set_file_compression(archive_, index, ZIP_CM_DEFLATE, entry_deflate_level) != 0 ||
            zip_file_set_dostime(archive_, index, entry_dos_time, entry_dos_date, 0) != 0 ||
            zip_file_set_external_attributes(archive_, index, 0, ZIP_OPSYS_UNIX, entry_unix_mode << 16) != 0)
            return fail(error_text());
        return {};
    }

    std::string error_text() const { return zip_strerror(archive_); }

    zip_t* archive_ = nullptr;
    std::deque<std::string> texts_;  // buffers read when the archive is finished; a deque never moves them
};

// The regular files directly inside a folder, in listing order: links, folders and anything
// else are skipped, and no folder is descended into.
Result<std::vector<fs::path>> list_regular_files(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_regular_file(status)) files.push_back(it->path());
    }
    if (ec) return fail(ec.message());
    return files;
}

Status add_import_copies(ArchiveWriter& archive, const fs::path& tree_folder) {
    for (const fs::path& file : BV_TRY(list_regular_files(tree_folder))) {
        std::string name = file_name_text(file);
        if (name.starts_with(db::import_copy_prefix)) BV_TRY_STATUS(archive.add_file(file, name));
    }
    return {};
}

Status add_media_files(ArchiveWriter& archive, const fs::path& tree_folder) {
    const std::string prefix = std::string(db::media_folder_name) + "/";
    for (const fs::path& file : BV_TRY(list_regular_files(tree_folder / db::media_folder_name)))
        BV_TRY_STATUS(archive.add_file(file, prefix + file_name_text(file)));
    return {};
}

Result<std::string> query_tree_name_for_backup(const fs::path& data_dir, std::string_view tree_id) {
    db::Connection catalog = BV_TRY(db::open_catalog(data_dir));
    return catalog.query_value<std::string>("SELECT name FROM trees WHERE id=?1", tree_id);
}

// {"createdAt":…,"name":…,"version":1}: compact, keys in alphabetical order.
std::string backup_manifest_json(std::string_view tree_name) {
    json::Writer w;
    w.begin_object();
    w.key("createdAt");
    w.string(now_rfc3339());
    w.key("name");
    w.string(tree_name);
    w.key("version");
    w.integer(backup_format_version);
    w.end_object();
    return std::move(w).take();
}

Status check_backup_target(const fs::path& data_dir, const fs::path& path) {
    // The save dialog always gives an absolute path; a relative one would land wherever the
    // process happens to run.
    if (!path.is_absolute()) return fail(std::string(backup_path_not_absolute_message));
    // The archive replaces what is at the path: inside the data folder that could be a tree's
    // database or the catalog, whatever links or ".." lead there. Only the folder is resolved,
    // since the rename replaces a link at the path itself, not what it names.
    if (BV_TRY(db::is_store_folder(data_dir, path.parent_path())))
        return fail(std::string(backup_path_in_data_folder_message));
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(std::string(backup_path_not_a_file_message));
    return {};
}

// The first fault of an integrity check's first row, without the heading SQLite puts before the
// faults of a database ("*** in database main ***").
std::string_view first_fault(std::string_view check) {
    if (check.starts_with(integrity_check_heading)) check.remove_prefix(integrity_check_heading.size());
    return check.substr(0, check.find('\n'));
}

// The archive is written under a name of this backup's own beside the target and renamed over
// it only when whole: the earlier archive at the target survives any failure, and the name is
// recorded in the backup's work folder so that the next start removes a partial archive this
// process could not (it was killed, the machine went down).
Status write_backup(const fs::path& data_dir, std::string_view tree_id, const fs::path& tree_folder,
                    const fs::path& path) {
    db::WorkFolder work = BV_TRY(db::WorkFolder::create(data_dir, db::work_kind::backup));
    const fs::path partial = BV_TRY(work.partial_file_beside(path));
    ArchiveWriter archive;
    BV_TRY_STATUS(archive.open(partial));

    // In the work folder, so that a copy left by a process that ended is removed at the next start.
    const fs::path copy = work.path() / db::tree_database_file_name;
    {
        db::Connection tree = BV_TRY(db::open_tree_db(data_dir, tree_id));
        BV_TRY_STATUS(copy_database(tree, copy));
    }
    fault_points::reach(fault_point::backup_database_copied);
    // An archive the restore would refuse must never replace one it would take.
    if (const std::string check = BV_TRY(detail::query_backup_integrity_check(copy)); check != "ok")
        return fail(fmt::format("{}: {}", backup_tree_damaged_message, first_fault(check)));
    BV_TRY_STATUS(archive.add_file(copy, db::tree_database_file_name));

    const std::string name = BV_TRY(query_tree_name_for_backup(data_dir, tree_id));
    BV_TRY_STATUS(archive.add_text(backup_manifest_json(name), manifest_entry_name));
    BV_TRY_STATUS(add_import_copies(archive, tree_folder));
    BV_TRY_STATUS(add_media_files(archive, tree_folder));
    BV_TRY_STATUS(archive.finish());
    fault_points::reach(fault_point::backup_archive_written);
    std::error_code ec;
    fs::rename(partial, path, ec);
    if (ec) return fail(ec.message());
    fault_points::reach(fault_point::backup_archive_in_place);
    return {};
}

}  // namespace

Status backup_tree_blocking(const fs::path& data_dir, std::string_view tree_id, const fs::path& path) {
    const fs::path tree_folder = BV_TRY(db::resolve_tree_folder(data_dir, tree_id));
    BV_TRY_STATUS(check_backup_target(data_dir, path));
    Status written = write_backup(data_dir, tree_id, tree_folder, path);
    // A delete of the tree meanwhile fails whichever step meets it first (its name's row gone,
    // its folder gone): the user is told the tree is gone, as for any other missing tree.
    if (written) return written;
    if (auto still = db::resolve_tree_folder(data_dir, tree_id);
        !still && still.error().message == db::tree_not_found_message)
        return fail(still.error());
    return written;
}

}  // namespace brevanty::archive
