// The store's own temporary room, D/temp: one folder per running operation that needs room of
// its own (a backup's copy of the database) or must show that it is still at work (a tree still
// being filled). The owner holds a lock on its folder for as long as it runs, so a folder whose
// lock is free was left by a process that ended first; the next start removes it. Nothing in
// D/temp but names of the forms made here is ever removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/files.h"
#include "core/result.h"

namespace brevanty::db {

inline constexpr std::string_view work_area_folder_name = "temp";

// The kinds of work folder: a backup's, the guard of a tree still being filled, and the folder
// of a deleted tree on its way out (which no process owns).
namespace work_kind {
inline constexpr std::string_view backup = "backup";
inline constexpr std::string_view tree = "tree";
inline constexpr std::string_view deleted = "deleted";
}  // namespace work_kind

// D/temp.
std::filesystem::path work_area_folder(const std::filesystem::path& data_dir);

// A folder D/temp/<kind>-<id>, locked by this process while the value lives. When it goes, the
// folder goes with everything in it, and with the partial file it recorded.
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
    // "brevanty-<this folder's name>.partial" in the target's folder. The target's folder is
    // recorded here first, so that if this process ends before the rename, the next start
    // removes the partial file and the temporary files its writer makes beside it (its name,
    // ".", and six characters).
    Result<std::filesystem::path> partial_file_beside(const std::filesystem::path& target);

private:
    void release();

    std::filesystem::path path_;
    files::FileDescriptor lock_;
    std::optional<std::filesystem::path> partial_;
};

// Whether D/temp/<kind>-<id> exists and its owner still runs.
bool work_folder_in_use(const std::filesystem::path& data_dir, std::string_view kind, std::string_view id);

// Removes every work folder whose owner has ended, with the partial files they recorded. What
// cannot be removed now stays for a later start; nothing here fails the caller.
void sweep_work_area(const std::filesystem::path& data_dir);

}  // namespace brevanty::db
