// Tree backup archives: one ZIP holding a consistent copy of the tree database, a manifest, the
// kept import copies and the media files, and the checked restore of such an archive as a new tree.
//
// Archive layout, in this order: "tree.sqlite", "manifest.json" ({"createdAt":…,"name":…,
// "version":1}), every "original-import.*" file of the tree folder at the top level, and every
// regular file of the media folder as "media/<name>". Every entry is deflated and dated
// 1980-01-01 00:00:00.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"

namespace brevanty::archive {

inline constexpr std::string_view manifest_entry_name = "manifest.json";
inline constexpr std::int64_t backup_format_version = 1;

// The restore's limits: entries in one archive, bytes of one entry, and bytes of the manifest,
// which is the one entry read into memory. Sizes count the bytes actually decompressed, whatever
// the archive declares.
inline constexpr std::uint64_t max_backup_entries = 10'000;
inline constexpr std::uint64_t max_backup_entry_bytes = 200'000'000;
inline constexpr std::uint64_t max_manifest_bytes = 1'048'576;

// The restore's own messages.
inline constexpr std::string_view manifest_missing_message = "Backup manifest missing";
inline constexpr std::string_view unsupported_version_message = "Unsupported backup version";
inline constexpr std::string_view too_many_files_message = "Backup has too many files";
inline constexpr std::string_view file_too_large_message = "Backup file exceeds size limit";
inline constexpr std::string_view unsafe_path_message = "Unsafe backup path";
inline constexpr std::string_view unexpected_file_message = "Unexpected backup file";
inline constexpr std::string_view integrity_failed_message = "Backup database failed integrity check";
// The start of the refusal of a database that passed the integrity check but is no tree this
// program can read; the fault found follows it ("…: table meta is missing").
inline constexpr std::string_view schema_mismatch_message = "Backup database does not match the tree format";
inline constexpr std::string_view manifest_not_utf8_message = "stream did not contain valid UTF-8";

// The backup's own messages: the target must be an absolute path, outside the data folder (where
// it would replace a file of the store), and a regular file when it exists (the archive replaces
// it); the tree's database must pass the check a restore makes.
inline constexpr std::string_view backup_path_not_absolute_message = "Backup path must be absolute";
inline constexpr std::string_view backup_path_not_a_file_message = "Backup path is not a file";
inline constexpr std::string_view backup_path_in_data_folder_message =
    "Backup path is inside the data folder where your trees are kept";
// The start of the refusal of a tree whose database copy fails the check; the first fault the
// check names follows it ("…: Page 92: btreeInitPage() returns error code 11").
inline constexpr std::string_view backup_tree_damaged_message = "This tree's database is damaged and was not backed up";

// The moments at which the fault tests stop a process that backs up a tree.
namespace fault_point {
inline constexpr std::string_view backup_database_copied = "backup: database copied";
inline constexpr std::string_view backup_archive_half_written = "backup: archive half written";
inline constexpr std::string_view backup_archive_written = "backup: archive written";
inline constexpr std::string_view backup_archive_in_place = "backup: archive in place";
}  // namespace fault_point

// The name a restored tree gets when the manifest names none.
inline constexpr std::string_view restored_tree_default_name = "Restored tree";

// Writes the whole tree into a ZIP archive at `path` (command `backup_tree`), which must be
// absolute, outside the data folder and, when something is there, a regular file. The archive is
// written beside `path` under a name of this backup's own and renamed over it only once complete,
// so a failed backup leaves a file already at `path` as it was. The database copy is made with
// the online backup interface into the backup's work folder in the data folder (0700, the copy
// 0600) and must pass the restore's integrity check before it goes into the archive. Both are
// removed on every path out, and by the next start when the process ends first. The tree itself
// is only read. A backup that fails because the tree was deleted meanwhile answers "Tree not
// found", whatever step noticed it.
Status backup_tree_blocking(const std::filesystem::path& data_dir, std::string_view tree_id,
                            const std::filesystem::path& path);

// Restores an archive as a new tree named "<manifest name> (restored)" (command `restore_tree`)
// and answers its id. The tree is created as importing and marked ready only after every entry
// was checked and written and the database passed its integrity check; any failure after its
// creation removes it again. The database must also hold every table and column of a tree, each
// column only values of the storage class it is read as (null only where a tree allows none).
Result<std::string> restore_tree_blocking(const std::filesystem::path& data_dir, const std::filesystem::path& path);

namespace detail {
// The first row of "PRAGMA integrity_check" on a database file that nothing of its own is trusted
// in ("ok" for a sound one): the check both the backup and the restore make.
Result<std::string> query_backup_integrity_check(const std::filesystem::path& database);
}  // namespace detail

// Judges one entry name of a backup archive and answers where it goes, relative to the tree
// folder. The name is normalised first (empty and "." components dropped, "/" the only
// separator); then a ".." component, a leading "/", a drive prefix, a backslash or a NUL
// is "Unsafe backup path", and anything but "tree.sqlite", a top-level "original-import.*" file,
// a file below "media/" or a folder entry (a name ending with "/") of "media" or a folder below
// it is "Unexpected backup file".
Result<std::filesystem::path> backup_entry_target(std::string_view name);

}  // namespace brevanty::archive
