// Restoring a backup archive as a new tree. The archive is untrusted: its entry count, every
// entry's name, kind and size (counted while it streams, whatever the archive declares) and the
// restored database are checked before the tree is offered.

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

#include <fmt/format.h>

#include <array>
#include <vector>

#include "archive/archive.h"
#include "core/files.h"
#include "core/json.h"
#include "core/text.h"
#include "core/zip_reader.h"
#include "db/store.h"
#include "db/tree_db.h"

namespace brevanty::archive {

using namespace files;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t copy_buffer_size = 64 * 1024;

bool is_drive_prefix(std::string_view component) {
    if (component.size() < 2 || component[1] != ':') return false;
    const char letter = component[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// The named components of an entry name split at "/", without empty and "." components; none
// when the name is unsafe.
std::optional<std::vector<std::string_view>> normalised_components(std::string_view name) {
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return std::nullopt;
    if (name.starts_with('/')) return std::nullopt;
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string_view::npos) break;
        name.remove_prefix(slash + 1);
    }
    if (!parts.empty() && is_drive_prefix(parts.front())) return std::nullopt;
    return parts;
}

// A name ending with "/" is a folder entry, as zip tools write one for every folder they pack.
bool is_folder_entry(std::string_view name) {
    return name.ends_with('/');
}

bool is_allowed_entry(const std::vector<std::string_view>& parts, bool folder) {
    if (folder) return !parts.empty() && parts[0] == db::media_folder_name;
    if (parts.size() == 1)
        return parts[0] == db::tree_database_file_name || parts[0].starts_with(db::import_copy_prefix);
    return parts.size() >= 2 && parts[0] == db::media_folder_name;
}

// The restore makes regular files and folders only: an entry whose recorded Unix type is another
// (a symbolic link, a device), a folder entry recorded as no folder or holding bytes, and a file
// entry recorded as a folder are never written.
Status check_entry_kind(zip_t* archive, zip_uint64_t index, std::string_view name) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return fail(zip_strerror(archive));
    const bool folder = is_folder_entry(name);
    const mode_t type = (attributes >> 16) & S_IFMT;
    if (system == ZIP_OPSYS_UNIX && type != 0 && type != (folder ? S_IFDIR : S_IFREG))
        return fail(std::string(unexpected_file_message));
    if (folder && BV_TRY(zip_entry_recorded_size(archive, index)) != 0)
        return fail(std::string(unexpected_file_message));
    return {};
}

Status make_folder(const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return fail(ec.message());
    return {};
}

// Streams an entry through `sink`, counting the bytes; more than `cap` fails with the size
// message as soon as they are read. The reader checks the entry's CRC at its end.
template <typename Sink>
Status stream_entry(zip_file_t* entry, std::uint64_t cap, Sink&& sink) {
    std::array<char, copy_buffer_size> buffer;
    std::uint64_t total = 0;
    while (true) {
        const std::size_t got = BV_TRY(read_zip_entry_some(entry, buffer.data(), buffer.size()));
        if (got == 0) return {};
        total += got;
        if (total > cap) return fail(std::string(file_too_large_message));
        BV_TRY_STATUS(sink(buffer.data(), got));
    }
}

Status write_entry(zip_file_t* entry, const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return fail(ec.message());
    FileDescriptor out = BV_TRY(open_output_file(target, OutputFile::Replace));
    return stream_entry(entry, max_backup_entry_bytes,
                        [&](const char* data, std::size_t size) { return write_all(out.get(), data, size); });
}

// extract_backup_archive: every entry but the manifest, in the archive's order, checked and then
// written below the tree folder. A failing entry ends the extraction; what was written stays for
// the caller to remove with the tree.
Status extract_backup_archive(zip_t* archive, const fs::path& tree_folder) {
    const std::uint64_t count = zip_entry_count(archive);
    if (count > max_backup_entries) return fail(std::string(too_many_files_message));
    for (std::uint64_t index = 0; index < count; ++index) {
        auto entry = BV_TRY(open_zip_entry(archive, index));
        const std::string_view name = BV_TRY(zip_entry_name(archive, index));
        if (name == manifest_entry_name) continue;
        if (BV_TRY(zip_entry_recorded_size(archive, index)) > max_backup_entry_bytes)
            return fail(std::string(file_too_large_message));
        const fs::path relative = BV_TRY(backup_entry_target(name));
        BV_TRY_STATUS(check_entry_kind(archive, index, name));
        if (is_folder_entry(name)) BV_TRY_STATUS(make_folder(tree_folder / relative));
        else BV_TRY_STATUS(write_entry(entry.get(), tree_folder / relative));
    }
    return {};
}

Result<json::Value> read_manifest(zip_t* archive) {
    const std::string name(manifest_entry_name);
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0) return fail(std::string(manifest_missing_message));
    zip_file_t* raw = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (raw == nullptr) return fail(std::string(manifest_missing_message));
    ZipEntry entry(raw);
    std::string text;
    BV_TRY_STATUS(stream_entry(entry.get(), max_manifest_bytes, [&](const char* data, std::size_t size) -> Status {
        text.append(data, size);
        return {};
    }));
    if (!is_valid_utf8(text)) return fail(std::string(manifest_not_utf8_message));
    return json::parse(text);
}

// Only the integer 1 is a version this program reads: not 1.0, not "1".
bool is_supported_version(const json::Value& manifest) {
    const json::Value* version = manifest.find("version");
    if (version == nullptr) return false;
    if (version->kind == json::Value::Kind::Unsigned) return version->unsigned_ == backup_format_version;
    return version->kind == json::Value::Kind::Integer && version->integer == backup_format_version;
}

std::string restored_tree_name(const json::Value& manifest) {
    const std::string* name = manifest.find_string("name");
    return fmt::format("{} (restored)", name != nullptr ? std::string_view(*name) : restored_tree_default_name);
}

// A column of a tree table as the tree schema creates it.
struct ExpectedColumn {
    std::string name;
    std::string type;  // the declared type: TEXT, INTEGER or REAL
    bool not_null = false;
};

struct ExpectedTable {
    std::string name;
    std::vector<ExpectedColumn> columns;
};

// The tables and columns of a tree of this version, read from the tree schema itself run on a
// database in memory, so the check cannot drift from the schema.
Result<std::vector<ExpectedTable>> read_expected_tree_tables() {
    db::Connection fresh = BV_TRY(db::open_sqlite_plain(":memory:", db::PlainAccess::ReadWriteCreate, 0));
    BV_TRY_STATUS(fresh.execute_batch(db::tree_schema_script()));
    std::vector<ExpectedTable> tables;
    auto list = BV_TRY(fresh.prepare("SELECT name FROM sqlite_schema WHERE type='table' ORDER BY name"));
    BV_TRY_STATUS(list.for_each_row([&](const db::Statement& row) -> Status {
        tables.push_back({BV_TRY(row.get<std::string>(0)), {}});
        return {};
    }));
    for (ExpectedTable& table : tables) {
        auto columns = BV_TRY(fresh.prepare("SELECT name,upper(type),\"notnull\" FROM pragma_table_info(?1)"));
        BV_TRY_STATUS(columns.bind(1, table.name));
        BV_TRY_STATUS(columns.for_each_row([&](const db::Statement& row) -> Status {
            table.columns.push_back(
                {BV_TRY(row.get<std::string>(0)), BV_TRY(row.get<std::string>(1)), BV_TRY(row.get<int64_t>(2)) != 0});
            return {};
        }));
    }
    return tables;
}

const std::vector<ExpectedTable>& expected_tree_tables() {
    static const std::vector<ExpectedTable> tables = read_expected_tree_tables().value_or(std::vector<ExpectedTable>{});
    return tables;
}

std::string schema_mismatch(std::string_view fault) {
    return fmt::format("{}: {}", schema_mismatch_message, fault);
}

std::string quoted_name(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The storage classes a column may hold, as the rows are read: a REAL column is also read from
// an integer, and null only where the tree allows it.
std::string allowed_storage_classes(const ExpectedColumn& column) {
    std::string allowed = column.type == "INTEGER" ? "'integer'"
                          : column.type == "REAL"  ? "'real','integer'"
                                                   : "'text'";
    if (!column.not_null) allowed += ",'null'";
    return allowed;
}

// Every table and column of the tree schema present as a plain table and column (a table is
// read by its rowid too), and every value of the storage class it is read as. The first fault
// found is named.
Status check_tree_schema(db::Connection& conn) {
    const auto& tables = expected_tree_tables();
    if (tables.empty()) return fail(schema_mismatch("the tree schema could not be read"));
    for (const ExpectedTable& table : tables) {
        const auto present = BV_TRY(conn.query_value<int64_t>(
            "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name=?1 COLLATE NOCASE", table.name));
        if (present == 0) return fail(schema_mismatch(fmt::format("table {} is missing", table.name)));
        for (const ExpectedColumn& column : table.columns) {
            const auto plain = BV_TRY(conn.query_value<int64_t>(
                "SELECT count(*) FROM pragma_table_xinfo(?1) WHERE name=?2 COLLATE NOCASE AND hidden=0", table.name,
                column.name));
            if (plain == 0)
                return fail(schema_mismatch(fmt::format("column {}.{} is missing", table.name, column.name)));
        }
        std::string types, faults;
        for (const ExpectedColumn& column : table.columns) {
            const std::string type = fmt::format("typeof({})", quoted_name(column.name));
            types += "," + type;
            faults +=
                fmt::format("{}{} NOT IN ({})", faults.empty() ? "" : " OR ", type, allowed_storage_classes(column));
        }
        auto stmt = conn.prepare(
            fmt::format("SELECT rowid{} FROM {} WHERE {} LIMIT 1", types, quoted_name(table.name), faults));
        if (!stmt) return fail(schema_mismatch(fmt::format("table {}: {}", table.name, stmt.error().message)));
        if (!BV_TRY(stmt->step())) continue;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const ExpectedColumn& column = table.columns[i];
            const std::string found = BV_TRY(stmt->get<std::string>(static_cast<int>(i) + 1));
            if (allowed_storage_classes(column).find("'" + found + "'") == std::string::npos)
                return fail(
                    schema_mismatch(fmt::format("column {}.{} holds a {} value", table.name, column.name, found)));
        }
    }
    return {};
}

// Everything after the tree's creation: on failure the caller removes the tree.
Status fill_restored_tree(zip_t* archive, const fs::path& data_dir, const std::string& tree_id,
                          const fs::path& tree_folder) {
    BV_TRY_STATUS(extract_backup_archive(archive, tree_folder));
    // Checked before the upgrade of the open below reads or changes anything.
    const std::string check = BV_TRY(detail::query_backup_integrity_check(tree_folder / db::tree_database_file_name));
    if (check != "ok") return fail(std::string(integrity_failed_message));
    {
        // The open adds what older trees lack; what is then still missing or of the wrong kind
        // would fail every later read of the tree.
        db::Connection conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
        BV_TRY_STATUS(check_tree_schema(conn));
    }
    return db::mark_tree_ready(data_dir, tree_id);
}

}  // namespace

// On a connection of its own that trusts nothing of the file's schema (no functions with side
// effects from its views or triggers, no schema writes).
Result<std::string> detail::query_backup_integrity_check(const fs::path& database) {
    db::Connection db = BV_TRY(db::open_sqlite_plain(database, db::PlainAccess::ReadWriteExisting, 0));
    if (sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK)
        return fail(db.last_error());
    return db.query_value<std::string>("PRAGMA integrity_check");
}

Result<fs::path> backup_entry_target(std::string_view name) {
    const auto parts = normalised_components(name);
    if (!parts) return fail(std::string(unsafe_path_message));
    if (!is_allowed_entry(*parts, is_folder_entry(name))) return fail(std::string(unexpected_file_message));
    fs::path target;
    for (std::string_view part : *parts) target /= part;
    return target;
}

Result<std::string> restore_tree_blocking(const fs::path& data_dir, const fs::path& path) {
    const ZipArchive archive = BV_TRY(open_zip_archive(path.string()));
    const json::Value manifest = BV_TRY(read_manifest(archive.get()));
    if (!is_supported_version(manifest)) return fail(std::string(unsupported_version_message));

    // Its guard is held until the tree is ready or removed.
    const db::UnfinishedTree tree = BV_TRY(db::create_unfinished_tree(data_dir, restored_tree_name(manifest)));
    // A folder that cannot be resolved leaves the tree importing; the next start removes it.
    const fs::path tree_folder = BV_TRY(db::resolve_tree_folder(data_dir, tree.summary.id));
    if (Status filled = fill_restored_tree(archive.get(), data_dir, tree.summary.id, tree_folder); !filled) {
        (void)db::remove_tree_from_store(data_dir, tree.summary.id);
        return fail(filled.error());
    }
    return tree.summary.id;
}

}  // namespace brevanty::archive
