#include "db/store.h"

#include <system_error>

#include "core/ids.h"
#include "core/text.h"
#include "db/change_log.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

constexpr std::string_view catalog_file_name = "catalog.sqlite";
constexpr std::string_view last_opened_tree_key = "last_opened_tree_id";

constexpr std::string_view catalog_schema =
    "PRAGMA foreign_keys=ON; CREATE TABLE IF NOT EXISTS trees(id TEXT PRIMARY KEY,name TEXT NOT NULL,created_at "
    "TEXT NOT NULL,state TEXT NOT NULL DEFAULT 'ready'); CREATE TABLE IF NOT EXISTS catalog_meta(key TEXT PRIMARY "
    "KEY,value TEXT NOT NULL);";

Status remove_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that is already gone is no error.
    std::filesystem::remove_all(folder, ec);
    if (ec) return fail(ec.message());
    return {};
}

Result<bool> file_exists(const std::filesystem::path& file) {
    std::error_code ec;
    bool exists = std::filesystem::exists(file, ec);
    if (ec) return fail(ec.message());
    return exists;
}

Result<std::vector<std::string>> importing_tree_ids(Connection& catalog) {
    Statement stmt = BV_TRY(catalog.prepare("SELECT id FROM trees WHERE state='importing'"));
    std::vector<std::string> ids;
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        ids.push_back(BV_TRY(row.get<std::string>(0)));
        return {};
    }));
    return ids;
}

// Removes a tree left importing: its folder first, then its row. The folder path is built from
// the stored id only when that id has the form of a tree id, so a row holding a path or other
// text never leads outside the trees folder.
Status purge_importing_tree(const std::filesystem::path& data_dir, Connection& catalog, const std::string& id) {
    if (is_uuid_text(id)) BV_TRY_STATUS(remove_folder(trees_folder(data_dir) / id));
    BV_TRY(catalog.execute("DELETE FROM trees WHERE id=?1", id));
    return {};
}

Result<int64_t> count_people(const std::filesystem::path& folder) {
    // A tree whose database went missing outside the program is shown empty rather than
    // blocking the whole list; the user can then delete it.
    if (!BV_TRY(file_exists(folder / tree_database_file_name))) return 0;
    Connection conn = BV_TRY(detail::open_tree_folder(folder));
    return conn.query_value<int64_t>("SELECT count(*) FROM people");
}

}  // namespace

std::string_view tree_state_text(TreeState state) {
    return state == TreeState::Importing ? "importing" : "ready";
}

std::filesystem::path trees_folder(const std::filesystem::path& data_dir) {
    return data_dir / "trees";
}

Result<Connection> open_catalog(const std::filesystem::path& data_dir) {
    Connection conn = BV_TRY(open_sqlite_connection(data_dir / catalog_file_name));
    BV_TRY_STATUS(conn.execute_batch(catalog_schema));
    // Catalogs written before trees had states: every existing tree becomes ready.
    if (BV_TRY(conn.query_value<int64_t>("SELECT count(*) FROM pragma_table_info('trees') WHERE name='state'")) == 0)
        BV_TRY(conn.execute("ALTER TABLE trees ADD COLUMN state TEXT NOT NULL DEFAULT 'ready'"));
    BV_TRY(insert_catalog_meta_value(conn, last_opened_tree_key, ""));
    return conn;
}

Result<std::filesystem::path> init_store(const std::filesystem::path& data_dir) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (ec) return fail(ec.message());
    Connection catalog = BV_TRY(open_catalog(data_dir));
    // Read every id before removing anything.
    std::vector<std::string> importing = BV_TRY(importing_tree_ids(catalog));
    for (const auto& id : importing) BV_TRY_STATUS(purge_importing_tree(data_dir, catalog, id));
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
        Statement stmt = BV_TRY(
            catalog.prepare("SELECT id,name,created_at FROM trees WHERE state='ready' ORDER BY created_at DESC,rowid DESC"));
        BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
            trees.push_back(TreeSummary{BV_TRY(row.get<std::string>(0)), BV_TRY(row.get<std::string>(1)),
                                        BV_TRY(row.get<std::string>(2)), 0});
            return {};
        }));
    }
    for (auto& tree : trees) {
        auto folder = BV_TRY(resolve_tree_folder(data_dir, tree.id));
        tree.people_count = BV_TRY(count_people(folder));
    }
    return trees;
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

Status remove_tree_from_store(const std::filesystem::path& data_dir, std::string_view tree_id) {
    auto folder = BV_TRY(resolve_tree_folder(data_dir, tree_id));
    BV_TRY_STATUS(remove_folder(folder));
    Connection catalog = BV_TRY(open_catalog(data_dir));
    BV_TRY(catalog.execute("DELETE FROM trees WHERE id=?1", tree_id));
    // Cleared only when it names this tree, in one statement.
    BV_TRY(catalog.execute("UPDATE catalog_meta SET value='' WHERE key=?1 AND value=?2", last_opened_tree_key, tree_id));
    return {};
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

Result<std::optional<std::string>> read_catalog_meta_value(const std::filesystem::path& data_dir, std::string_view key) {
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
