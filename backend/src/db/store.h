// The store: the application data folder D with the catalog `catalog.sqlite` (trees and key/value
// settings) and one folder per tree under D/trees. Nothing is kept open between calls: every
// operation opens the connections it needs and closes them before it returns.
//
// The data folder is always passed in; resolving it (XDG data home joined with the application
// identifier) is the start-up's business, which then calls init_store once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "db/records.h"
#include "db/sqlite.h"

namespace brevanty::db {

// The store's own messages.
inline constexpr std::string_view invalid_tree_id_message = "Invalid tree ID";
inline constexpr std::string_view tree_not_found_message = "Tree not found";
inline constexpr std::string_view enter_tree_name_message = "Enter a tree name";
inline constexpr std::string_view importing_tree_not_found_message = "Importing tree not found";
// The start of the answer of every operation when the catalog lost its contents or is no
// database; the reason follows ("…: file is not a database").
inline constexpr std::string_view damaged_catalog_message = "The tree catalog is damaged";

// The moments at which the fault tests stop a process that creates or deletes a tree, or step in
// while a start cleans up.
namespace fault_point {
inline constexpr std::string_view tree_row_written = "create tree: catalog row written";
inline constexpr std::string_view tree_database_made = "create tree: database made";
inline constexpr std::string_view tree_folder_marked = "delete tree: folder marked";
inline constexpr std::string_view tree_row_removed = "delete tree: catalog row removed";
inline constexpr std::string_view importing_trees_read = "start: importing trees read";
}  // namespace fault_point

// The catalog states of a tree: a usable one, or one an import or a restore is still filling
// (not listed, removed at the next start).
enum class TreeState { Ready, Importing };
std::string_view tree_state_text(TreeState state);

// The folder of all trees, D/trees.
std::filesystem::path trees_folder(const std::filesystem::path& data_dir);

// Prepares the store at start-up: creates D with its missing parents, creates or upgrades the
// catalog, and removes what processes that ended left behind: every tree still in the importing
// state whose guard no running process holds (removed as a delete removes a tree; a row whose id
// is not a UUID is removed without touching the disk), the folders of deletes that did not
// finish, and the work folders of D/temp. The mark of a delete that ended before its catalog row
// went is taken away, since that tree stays. Only what shows it is the program's is touched:
// anything else stays, with a line in the log. A catalog this start had to make anew (it was
// lost) names no tree, so no tree folder is removed for want of a row then. The clean-up is best
// effort: what cannot be removed, or a catalog that cannot be opened, waits for a later start;
// only a data folder that cannot be made fails. Answers D, which the start-up registers as the
// store state.
Result<std::filesystem::path> init_store(const std::filesystem::path& data_dir);

// Opens D/catalog.sqlite with the store's connection settings and ensures its schema
// (the `state` column of older catalogs, the `last_opened_tree_id` row). A catalog of 0 bytes
// beside tree folders, and one that is no database, answer damaged_catalog_message with the
// reason.
Result<Connection> open_catalog(const std::filesystem::path& data_dir);

// Checks a tree id and answers its folder D/trees/<id>: the id must be a UUID text
// ("Invalid tree ID") and the catalog must hold exactly that text in any state ("Tree not found").
// Neither creates nor checks the folder.
Result<std::filesystem::path> resolve_tree_folder(const std::filesystem::path& data_dir, std::string_view tree_id);

// The ready trees, newest first, each with the number of its people. A tree that cannot be
// opened (a damaged or missing database, a row whose id is no tree id) is listed all the same,
// with no people and the text opening it gives, so the user still sees every other tree and
// can delete it.
Result<std::vector<TreeSummary>> list_catalog_trees(const std::filesystem::path& data_dir);

// Stores the trimmed name ("Enter a tree name" when blank) and logs "Renamed tree" in the tree.
Status rename_tree_in_catalog(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view name);

// Removes the catalog row and the last opened tree when it is this one, in one transaction, then
// the tree folder with everything in it (a folder already gone is fine). Once the row is gone the
// delete has succeeded: a folder that cannot be removed now is removed at the next start. A
// delete that fails before leaves the tree as it was, without the mark it put in its folder.
Status remove_tree_from_store(const std::filesystem::path& data_dir, std::string_view tree_id);

// Whether `folder` is the data folder or lies inside it, or inside a folder of the store that a
// link leads elsewhere (the trees folder, the work area, a tree folder or its media folder): each
// compared once links and ".." are resolved (a missing end of `folder` is taken as written).
Result<bool> is_store_folder(const std::filesystem::path& data_dir, const std::filesystem::path& folder);

// Ends an import or restore: importing becomes ready ("Importing tree not found" otherwise).
Status mark_tree_ready(const std::filesystem::path& data_dir, std::string_view tree_id);

// Catalog settings: one row per key in the catalog's key/value table `catalog_meta`. Every
// subsystem that keeps a setting (last opened tree, consents, the analytics installation id,
// the theme) goes through these; a value that is not text is an error.
Result<std::optional<std::string>> read_catalog_meta_value(Connection& catalog, std::string_view key);
// Stores the value, replacing any earlier one.
Status write_catalog_meta_value(Connection& catalog, std::string_view key, std::string_view value);
// Stores the value only when the key has no row yet; answers whether it was stored.
Result<bool> insert_catalog_meta_value(Connection& catalog, std::string_view key, std::string_view value);
Status delete_catalog_meta_value(Connection& catalog, std::string_view key);

// The same on a catalog connection of their own, closed before they return.
Result<std::optional<std::string>> read_catalog_meta_value(const std::filesystem::path& data_dir, std::string_view key);
Status write_catalog_meta_value(const std::filesystem::path& data_dir, std::string_view key, std::string_view value);
Status delete_catalog_meta_value(const std::filesystem::path& data_dir, std::string_view key);

// The tree the user last opened, when it is still a ready tree; a stale value is cleared.
Result<std::optional<std::string>> read_last_opened_tree(const std::filesystem::path& data_dir);

// Remembers the tree the user opened (a tree in any state).
Status store_last_opened_tree(const std::filesystem::path& data_dir, std::string_view tree_id);

}  // namespace brevanty::db
