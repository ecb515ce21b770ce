#include "db/tree_db.h"

#include <array>
#include <system_error>

#include "core/clock.h"
#include "core/fault_points.h"
#include "core/ids.h"
#include "core/text.h"
#include "db/backfill.h"
#include "db/change_log.h"

namespace brevanty::db {

namespace {

// The statements of the tree schema, one per line of the script. The upgrade on open repeats
// some of them, so each is written once here.
namespace sql {
constexpr std::string_view foreign_keys = "PRAGMA foreign_keys=ON;";
constexpr std::string_view meta = "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY,value TEXT NOT NULL);";
constexpr std::string_view seed_revision = "INSERT OR IGNORE INTO meta(key,value) VALUES('revision','0');";
constexpr std::string_view seed_home_person = "INSERT OR IGNORE INTO meta(key,value) VALUES('home_person_id','');";
constexpr std::string_view people =
    "CREATE TABLE IF NOT EXISTS people(id TEXT PRIMARY KEY,name TEXT NOT NULL,notes TEXT NOT NULL DEFAULT '',"
    "living_status TEXT NOT NULL DEFAULT 'unknown',sex TEXT NOT NULL DEFAULT '',preferred_birth_fact_id TEXT,"
    "version INTEGER NOT NULL DEFAULT 1);";
constexpr std::string_view names =
    "CREATE TABLE IF NOT EXISTS names(id TEXT PRIMARY KEY,person_id TEXT NOT NULL REFERENCES people(id) ON DELETE "
    "CASCADE,value TEXT NOT NULL);";
constexpr std::string_view sources =
    "CREATE TABLE IF NOT EXISTS sources(id TEXT PRIMARY KEY,title TEXT NOT NULL,url TEXT NOT NULL DEFAULT '',"
    "citation TEXT NOT NULL DEFAULT '',notes TEXT NOT NULL DEFAULT '');";
constexpr std::string_view facts =
    "CREATE TABLE IF NOT EXISTS facts(id TEXT PRIMARY KEY,person_id TEXT NOT NULL REFERENCES people(id) ON DELETE "
    "CASCADE,kind TEXT NOT NULL,date_text TEXT NOT NULL DEFAULT '',place TEXT NOT NULL DEFAULT '',detail TEXT NOT "
    "NULL DEFAULT '',provenance TEXT NOT NULL,source_id TEXT REFERENCES sources(id),version INTEGER NOT NULL DEFAULT "
    "1);";
constexpr std::string_view relationships =
    "CREATE TABLE IF NOT EXISTS relationships(id TEXT PRIMARY KEY,from_id TEXT NOT NULL REFERENCES people(id) ON "
    "DELETE CASCADE,to_id TEXT NOT NULL REFERENCES people(id) ON DELETE CASCADE,kind TEXT NOT NULL,provenance TEXT "
    "NOT NULL,source_id TEXT REFERENCES sources(id),version INTEGER NOT NULL DEFAULT 1);";
constexpr std::string_view attachments =
    "CREATE TABLE IF NOT EXISTS attachments(id TEXT PRIMARY KEY,person_id TEXT NOT NULL REFERENCES people(id) ON "
    "DELETE CASCADE,name TEXT NOT NULL,relative_path TEXT NOT NULL,content_type TEXT NOT NULL DEFAULT '',created_at "
    "TEXT NOT NULL DEFAULT '');";
constexpr std::string_view changes =
    "CREATE TABLE IF NOT EXISTS changes(id TEXT PRIMARY KEY,created_at TEXT NOT NULL,summary TEXT NOT NULL,kind "
    "TEXT NOT NULL,inverse_json TEXT,forward_json TEXT,undone INTEGER NOT NULL DEFAULT 0,subjects_json TEXT NOT "
    "NULL DEFAULT '[]');";
constexpr std::string_view dismissed_issues =
    "CREATE TABLE IF NOT EXISTS dismissed_issues(issue_key TEXT PRIMARY KEY,fingerprint TEXT NOT NULL,dismissed_at "
    "TEXT NOT NULL);";
constexpr std::string_view intentional_disconnected_groups =
    "CREATE TABLE IF NOT EXISTS intentional_disconnected_groups(fingerprint TEXT PRIMARY KEY,acknowledged_at TEXT "
    "NOT NULL);";
constexpr std::string_view reviewed_issues =
    "CREATE TABLE IF NOT EXISTS reviewed_issues(issue_key TEXT PRIMARY KEY,fingerprint TEXT NOT NULL,reviewed_at "
    "TEXT NOT NULL);";
constexpr std::string_view issue_suggestions =
    "CREATE TABLE IF NOT EXISTS issue_suggestions(issue_key TEXT NOT NULL,fingerprint TEXT NOT NULL,model TEXT NOT "
    "NULL,suggestion_json TEXT NOT NULL,created_at TEXT NOT NULL,PRIMARY KEY(issue_key,model));";
constexpr std::string_view birthplace_resolutions =
    "CREATE TABLE IF NOT EXISTS birthplace_resolutions(person_id TEXT PRIMARY KEY REFERENCES people(id) ON DELETE "
    "CASCADE,fingerprint TEXT NOT NULL,preferred_fact_id TEXT NOT NULL,alternatives_json TEXT NOT NULL,reviewed_at "
    "TEXT NOT NULL);";
constexpr std::string_view research_sessions =
    "CREATE TABLE IF NOT EXISTS research_sessions(id TEXT PRIMARY KEY,created_at TEXT NOT NULL,query_json TEXT NOT "
    "NULL);";
constexpr std::string_view candidates =
    "CREATE TABLE IF NOT EXISTS candidates(id TEXT PRIMARY KEY,session_id TEXT NOT NULL REFERENCES "
    "research_sessions(id) ON DELETE CASCADE,source_id TEXT NOT NULL,external_id TEXT NOT NULL,name TEXT NOT "
    "NULL,url TEXT NOT NULL,details_json TEXT NOT NULL,accessed_at TEXT NOT NULL);";
constexpr std::string_view place_overrides =
    "CREATE TABLE IF NOT EXISTS place_overrides(raw_place_key TEXT PRIMARY KEY,gazetteer_id TEXT NOT NULL);";
constexpr std::string_view place_resolutions =
    "CREATE TABLE IF NOT EXISTS place_resolutions(fact_id TEXT PRIMARY KEY REFERENCES facts(id) ON DELETE "
    "CASCADE,status TEXT NOT NULL,gazetteer_id TEXT,label TEXT NOT NULL DEFAULT '',locality TEXT NOT NULL DEFAULT "
    "'',county TEXT NOT NULL DEFAULT '',region TEXT NOT NULL DEFAULT '',country TEXT NOT NULL DEFAULT "
    "'',country_code TEXT NOT NULL DEFAULT '',latitude REAL,longitude REAL,source TEXT NOT NULL DEFAULT "
    "'manual',confidence TEXT NOT NULL DEFAULT 'medium',rationale TEXT NOT NULL DEFAULT '',context_key TEXT NOT "
    "NULL DEFAULT '',created_at TEXT NOT NULL);";
constexpr std::string_view idx_people_name = "CREATE INDEX IF NOT EXISTS idx_people_name ON people(name);";
constexpr std::string_view idx_names_person = "CREATE INDEX IF NOT EXISTS idx_names_person ON names(person_id);";
constexpr std::string_view idx_facts_person = "CREATE INDEX IF NOT EXISTS idx_facts_person ON facts(person_id);";
constexpr std::string_view idx_facts_person_kind =
    "CREATE INDEX IF NOT EXISTS idx_facts_person_kind ON facts(person_id,kind);";
// Covers the tree core's read of each person's first birth and death dates, so that read skips
// the rest of the facts table.
constexpr std::string_view idx_facts_first_dates =
    "CREATE INDEX IF NOT EXISTS idx_facts_first_dates ON facts(person_id,kind,date_text) WHERE kind IN "
    "('birth','death');";
constexpr std::string_view idx_rel_from = "CREATE INDEX IF NOT EXISTS idx_rel_from ON relationships(from_id);";
constexpr std::string_view idx_rel_to = "CREATE INDEX IF NOT EXISTS idx_rel_to ON relationships(to_id);";
constexpr std::string_view idx_attachments_person =
    "CREATE INDEX IF NOT EXISTS idx_attachments_person ON attachments(person_id);";
}  // namespace sql

// A leading blank line, then one statement per line.
std::string join_lines(std::initializer_list<std::string_view> statements) {
    std::string text = "\n";
    for (auto statement : statements) {
        text += statement;
        text += '\n';
    }
    return text;
}

// A column that older tree databases lack, added on open when its count query finds nothing.
struct AddedColumn {
    std::string_view count_query;
    std::string_view alter;
};

constexpr std::array<AddedColumn, 5> added_columns{{
    {"SELECT count(*) FROM pragma_table_info('people') WHERE name='sex'",
     "ALTER TABLE people ADD COLUMN sex TEXT NOT NULL DEFAULT ''"},
    {"SELECT count(*) FROM pragma_table_info('people') WHERE name='preferred_birth_fact_id'",
     "ALTER TABLE people ADD COLUMN preferred_birth_fact_id TEXT"},
    {"SELECT count(*) FROM pragma_table_info('changes') WHERE name='subjects_json'",
     "ALTER TABLE changes ADD COLUMN subjects_json TEXT NOT NULL DEFAULT '[]'"},
    {"SELECT count(*) FROM pragma_table_info('attachments') WHERE name='content_type'",
     "ALTER TABLE attachments ADD COLUMN content_type TEXT NOT NULL DEFAULT ''"},
    {"SELECT count(*) FROM pragma_table_info('attachments') WHERE name='created_at'",
     "ALTER TABLE attachments ADD COLUMN created_at TEXT NOT NULL DEFAULT ''"},
}};

// Tables and indexes of later versions, created on open when missing.
const std::array<std::string, 4>& upgrade_batches() {
    static const std::array<std::string, 4> batches{
        join_lines({sql::issue_suggestions, sql::birthplace_resolutions, sql::reviewed_issues,
                    sql::intentional_disconnected_groups}),
        join_lines({sql::place_overrides, sql::place_resolutions}),
        join_lines({sql::idx_names_person, sql::idx_attachments_person, sql::idx_facts_person_kind}),
        join_lines({sql::idx_facts_first_dates}),
    };
    return batches;
}

Result<bool> column_missing(Connection& conn, const AddedColumn& column) {
    return BV_TRY(conn.query_value<int64_t>(column.count_query)) == 0;
}

Result<bool> any_column_missing(Connection& conn) {
    for (const auto& column : added_columns)
        if (BV_TRY(column_missing(conn, column))) return true;
    return false;
}

// The count query and its ALTER are two statements: two first opens at once would both see the
// column missing and the second ALTER would fail with "duplicate column name". The write lock of
// an immediate transaction makes the second opener wait and then find the columns in place.
Status add_missing_columns(Connection& conn) {
    if (!BV_TRY(any_column_missing(conn))) return {};
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    for (const auto& column : added_columns)
        if (BV_TRY(column_missing(conn, column))) BV_TRY(conn.execute(column.alter));
    return tx.commit();
}

// Each step tests before it changes, so an upgrade cut short completes at the next open.
// The batches are IF NOT EXISTS throughout and safe to race: a second creator re-reads the
// schema and finds the table there.
Status upgrade_tree_schema(Connection& conn) {
    BV_TRY_STATUS(add_missing_columns(conn));
    for (const auto& batch : upgrade_batches()) BV_TRY_STATUS(conn.execute_batch(batch));
    return {};
}

Status create_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(ec.message());
    return {};
}

}  // namespace

const std::string& tree_schema_script() {
    static const std::string script = join_lines({
        sql::foreign_keys,
        sql::meta,
        sql::seed_revision,
        sql::seed_home_person,
        sql::people,
        sql::names,
        sql::sources,
        sql::facts,
        sql::relationships,
        sql::attachments,
        sql::changes,
        sql::dismissed_issues,
        sql::intentional_disconnected_groups,
        sql::reviewed_issues,
        sql::issue_suggestions,
        sql::birthplace_resolutions,
        sql::research_sessions,
        sql::candidates,
        sql::place_overrides,
        sql::place_resolutions,
        sql::idx_people_name,
        sql::idx_names_person,
        sql::idx_facts_person,
        sql::idx_facts_person_kind,
        sql::idx_facts_first_dates,
        sql::idx_rel_from,
        sql::idx_rel_to,
        sql::idx_attachments_person,
    });
    return script;
}

namespace detail {

Result<Connection> open_tree_folder(const std::filesystem::path& folder) {
    Connection conn = BV_TRY(open_sqlite_connection(folder / tree_database_file_name, OpenMode::ExistingOnly));
    BV_TRY_STATUS(upgrade_tree_schema(conn));
    BV_TRY_STATUS(backfill_change_subjects(conn));
    return conn;
}

}  // namespace detail

Result<Connection> open_tree_db(const std::filesystem::path& data_dir, std::string_view tree_id) {
    auto folder = BV_TRY(resolve_tree_folder(data_dir, tree_id));
    return detail::open_tree_folder(folder);
}

namespace {

// The new tree's folder with its media folder, its database and its first change entry.
Status fill_new_tree(const std::filesystem::path& folder, const TreeSummary& tree) {
    BV_TRY_STATUS(create_folder(folder / media_folder_name));
    Connection conn = BV_TRY(open_sqlite_connection(folder / tree_database_file_name));
    BV_TRY_STATUS(conn.execute_batch(tree_schema_script()));
    fault_points::reach(fault_point::tree_database_made);
    BV_TRY(record_change(conn, change_summary::created_tree, change_kind::manual,
                         {make_plain_change_subject(subject_kind::tree, tree.name)}));
    return {};
}

Status insert_importing_row(const std::filesystem::path& data_dir, const TreeSummary& tree) {
    Connection catalog = BV_TRY(open_catalog(data_dir));
    BV_TRY(catalog.execute("INSERT INTO trees(id,name,created_at,state) VALUES(?1,?2,?3,?4)", tree.id, tree.name,
                           tree.created_at, tree_state_text(TreeState::Importing)));
    return {};
}

// Takes back a tree whose creation failed part way (a full disk, a catalog locked by another
// program). The folder goes first: the row still says importing, so a row that cannot be removed
// now is removed, folder or not, at the next start.
void discard_new_tree(const std::filesystem::path& data_dir, std::string_view tree_id) {
    std::error_code ignored;
    std::filesystem::remove_all(trees_folder(data_dir) / std::string(tree_id), ignored);
    if (auto catalog = open_catalog(data_dir)) (void)catalog->execute("DELETE FROM trees WHERE id=?1", tree_id);
}

}  // namespace

Result<UnfinishedTree> create_unfinished_tree(const std::filesystem::path& data_dir, std::string_view name) {
    std::string trimmed = trim(name);
    if (trimmed.empty()) return fail(std::string(enter_tree_name_message));

    TreeSummary tree{new_record_id(), std::move(trimmed), now_rfc3339(), 0};
    // The guard, then the row, then the folder: no tree folder is ever without its row, and the
    // row says importing until the tree is whole, while the guard keeps the starts of other
    // processes from taking it for one an ended process left.
    WorkFolder guard = BV_TRY(WorkFolder::create_for(data_dir, work_kind::tree, tree.id));
    BV_TRY_STATUS(insert_importing_row(data_dir, tree));
    fault_points::reach(fault_point::tree_row_written);
    if (Status filled = fill_new_tree(trees_folder(data_dir) / tree.id, tree); !filled) {
        discard_new_tree(data_dir, tree.id);
        return fail(filled.error());
    }
    return UnfinishedTree{std::move(tree), std::move(guard)};
}

Result<TreeSummary> create_tree_database(const std::filesystem::path& data_dir, std::string_view name,
                                         TreeState state) {
    UnfinishedTree tree = BV_TRY(create_unfinished_tree(data_dir, name));
    if (state == TreeState::Ready) {
        if (Status ready = mark_tree_ready(data_dir, tree.summary.id); !ready) {
            discard_new_tree(data_dir, tree.summary.id);
            return fail(ready.error());
        }
    }
    return std::move(tree.summary);
}

}  // namespace brevanty::db
