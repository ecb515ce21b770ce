// Tree databases: creating a tree (folder, media folder, schema, catalog row, first change
// entry) and the one open step through which every operation reaches a tree.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"
#include "db/records.h"
#include "db/sqlite.h"
#include "db/store.h"
#include "db/work_area.h"

namespace brevanty::db {

// The tree schema, run once when a tree is created. Every statement is IF NOT EXISTS or
// OR IGNORE, so running it again changes nothing.
const std::string& tree_schema_script();

// The database file and the media folder inside a tree folder.
inline constexpr std::string_view tree_database_file_name = "tree.sqlite";
inline constexpr std::string_view media_folder_name = "media";
// The kept copy of an imported file lies in the tree folder as this prefix and the file's extension.
inline constexpr std::string_view import_copy_prefix = "original-import.";

// A tree an import or a restore is still filling: in the importing state, and kept from the
// clean-up of every other process's start for as long as this value lives (its guard is held).
struct UnfinishedTree {
    TreeSummary summary;
    WorkFolder guard;
};

// Creates a tree named by the trimmed name ("Enter a tree name" when blank, before anything is
// created), in the importing state: the catalog row first, then D/trees/<new id>/media,
// tree.sqlite with the schema, and the change "Created tree", which raises the revision from 0
// to 1. A failure after the row takes back what was made (a row that cannot be removed is
// removed at the next start, being importing).
Result<UnfinishedTree> create_unfinished_tree(const std::filesystem::path& data_dir, std::string_view name);

// The same, then marked ready when `state` asks for it; the guard is let go on return.
Result<TreeSummary> create_tree_database(const std::filesystem::path& data_dir, std::string_view name, TreeState state);

// Opens a tree: checks the id (resolve_tree_folder's messages), opens the existing tree.sqlite
// (a missing file fails; none is created), upgrades an older schema in place and back-fills
// change subjects. The caller owns the connection; it closes when the value goes.
Result<Connection> open_tree_db(const std::filesystem::path& data_dir, std::string_view tree_id);

namespace detail {
// The open step after the id check, for a folder already resolved. Use open_tree_db instead.
Result<Connection> open_tree_folder(const std::filesystem::path& folder);
}  // namespace detail

}  // namespace brevanty::db
