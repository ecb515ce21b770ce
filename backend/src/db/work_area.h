// The store's own temporary room, D/temp: one folder per running operation that needs room of
// its own (a backup's copy of the database, a deleted tree on its way out) or must show that it is
// still at work (a tree still being filled). The owner holds a lock on its folder for as long as
// it runs, so a folder whose lock is free was left by a process that ended first; the next start
// removes it. D/temp may be a link to a folder that other programs use too: a start removes only
// a folder of a name made here that holds the record each folder is given first, and keeps
// everything else, saying so in the log.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/files.h"
#include "core/result.h"

namespace brevanty::db {

inline constexpr std::string_view work_area_folder_name = "temp";

// The kinds of work folder: a backup's, the guard of a tree still being filled, and the folder a
// delete moves a tree folder into to remove it there.
namespace work_kind {
inline constexpr std::string_view backup = "backup";
inline constexpr std::string_view tree = "tree";
inline constexpr std::string_view deleted = "deleted";
}  // namespace work_kind

// D/temp.
std::filesystem::path work_area_folder(const std::filesystem::path& data_dir);

// A folder D/temp/<kind>-<id>, locked by this process while the value lives and holding the record
// that names it as the program's from before anything else is put in it. When it goes, the folder
// goes with everything in it (the record last), and with the partial file it recorded.
class WorkFolder {
public:
    WorkFolder() = default;  // owns nothing
    WorkFolder(WorkFolder&& other) noexcept;
    WorkFolder& operator=(WorkFolder&& other) noexcept;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder();

    // A new folder named by a new id.
    static Result<WorkFolder> create(const std::filesystem::path& data_dir, std::string_view kind);
    // The folder of an id the caller made (a new tree's), which must not exist yet.
    static Result<WorkFolder> create_for(const std::filesystem::path& data_dir, std::string_view kind,
                                         std::string_view id);

    const std::filesystem::path& path() const { return path_; }

    // The file to write beside `target` (an absolute path) before it is renamed over the target:
    // "brevanty-<this folder's name>.partial" in the target's folder. The target and that name
    // are recorded here first, so that if this process ends before the rename, the next start
    // removes the partial file and the temporary files its writer makes beside it (its name,
    // ".", and six characters), and nothing else there.
    Result<std::filesystem::path> partial_file_beside(const std::filesystem::path& target);

private:
    void release();

    std::filesystem::path path_;
    files::FileDescriptor lock_;
    std::optional<std::filesystem::path> partial_;
};

// Whether D/temp/<kind>-<id> exists and its owner still runs.
bool work_folder_in_use(const std::filesystem::path& data_dir, std::string_view kind, std::string_view id);

// Says on standard error, the program's log, that a start kept an entry it found in the data
// folder, and why ("brevanty: Kept <entry>: <reason>.").
void log_kept_entry(const std::filesystem::path& entry, std::string_view reason);

// Removes every work folder whose owner has ended, with the partial files they recorded. An entry
// of D/temp that is no folder of a name made here, or holds no record of the program's, stays,
// with a line in the log. What cannot be removed now stays for a later start; nothing here fails
// the caller.
void sweep_work_area(const std::filesystem::path& data_dir);

}  // namespace brevanty::db
