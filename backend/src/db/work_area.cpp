#include "db/work_area.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "core/ids.h"

namespace brevanty::db {

namespace fs = std::filesystem;
using files::FileDescriptor;

namespace {

constexpr std::array<std::string_view, 3> known_kinds{work_kind::backup, work_kind::tree, work_kind::deleted};

// The file inside a work folder that names the folder of its partial file.
constexpr std::string_view partial_record_name = "partial";
constexpr std::string_view partial_prefix = "brevanty-";
constexpr std::string_view partial_suffix = ".partial";
// What a writer that replaces a file by renaming adds to its temporary file's name: "." and
// six characters of mkstemp's.
constexpr std::size_t writer_temporary_suffix_size = 7;
// A sweep may remove a folder between its making and its locking; the maker then tries again.
constexpr int lock_attempts = 5;

std::string work_folder_name(std::string_view kind, std::string_view id) {
    return std::string(kind) + "-" + std::string(id);
}

// <known kind>-<record id>, and nothing else.
bool is_work_folder_name(std::string_view name) {
    for (std::string_view kind : known_kinds)
        if (name.size() > kind.size() + 1 && name.starts_with(kind) && name[kind.size()] == '-')
            return is_record_id(name.substr(kind.size() + 1));
    return false;
}

std::string partial_file_name(const fs::path& folder) {
    return std::string(partial_prefix) + folder.filename().string() + std::string(partial_suffix);
}

Result<FileDescriptor> open_folder(const fs::path& folder) {
    return files::open_file(folder.string(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
}

bool try_lock(const FileDescriptor& folder) {
    return ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0;
}

// Whether the folder that was opened is still in place (a sweep removes folders it locked).
bool still_linked(const FileDescriptor& folder) {
    struct stat info;
    return ::fstat(folder.get(), &info) == 0 && info.st_nlink > 0;
}

// The partial file of a dead owner and its writer's temporary files, in the folder its record
// names. Only names made from this work folder's own id are touched.
void remove_recorded_partial(const fs::path& work_folder) {
    std::ifstream record(work_folder / partial_record_name);
    const std::string folder_text{std::istreambuf_iterator<char>(record), {}};
    if (folder_text.empty()) return;
    const std::string name = partial_file_name(work_folder);
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder_text), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const bool ours = entry == name || (entry.size() == name.size() + writer_temporary_suffix_size &&
                                            entry.starts_with(name) && entry[name.size()] == '.');
        std::error_code status_error;
        if (ours && it->symlink_status(status_error).type() == fs::file_type::regular) ::unlink(it->path().c_str());
    }
}

void remove_work_folder(const fs::path& folder) {
    remove_recorded_partial(folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace

fs::path work_area_folder(const fs::path& data_dir) {
    return data_dir / work_area_folder_name;
}

WorkFolder::WorkFolder(WorkFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      lock_(std::move(other.lock_)),
      partial_(std::exchange(other.partial_, {})) {}

WorkFolder& WorkFolder::operator=(WorkFolder&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::exchange(other.path_, {});
        lock_ = std::move(other.lock_);
        partial_ = std::exchange(other.partial_, {});
    }
    return *this;
}

WorkFolder::~WorkFolder() {
    release();
}

void WorkFolder::release() {
    if (path_.empty()) return;
    // Removed while still locked, so that no sweep meets it half gone; the lock goes with the
    // descriptor.
    if (partial_) ::unlink(partial_->c_str());
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    lock_ = FileDescriptor();
    path_.clear();
    partial_.reset();
}

Result<WorkFolder> WorkFolder::create(const fs::path& data_dir, std::string_view kind) {
    return create_for(data_dir, kind, new_record_id());
}

Result<WorkFolder> WorkFolder::create_for(const fs::path& data_dir, std::string_view kind, std::string_view id) {
    const fs::path area = work_area_folder(data_dir);
    std::error_code ec;
    fs::create_directories(area, ec);
    if (ec) return fail(ec.message());
    const fs::path folder = area / work_folder_name(kind, id);
    for (int attempt = 0; attempt < lock_attempts; ++attempt) {
        if (::mkdir(folder.c_str(), 0700) != 0) return fail(files::system_error_text(errno));
        auto opened = open_folder(folder);
        if (!opened) continue;  // swept away already
        // A sweep holds the lock only while it removes the folder: waiting for it is short.
        if (::flock(opened->get(), LOCK_EX) != 0) return fail(files::system_error_text(errno));
        if (!still_linked(*opened)) continue;
        WorkFolder work;
        work.path_ = folder;
        work.lock_ = std::move(*opened);
        return work;
    }
    return fail(files::system_error_text(EAGAIN));
}

Result<fs::path> WorkFolder::partial_file_beside(const fs::path& target) {
    const fs::path folder = target.parent_path();
    // Written whole under another name and renamed, so a sweep never reads half a path.
    const fs::path record = path_ / partial_record_name;
    const fs::path written = path_ / (std::string(partial_record_name) + ".new");
    {
        FileDescriptor out = BV_TRY(files::open_output_file(written, files::OutputFile::NewPrivate));
        const std::string& text = folder.native();
        BV_TRY_STATUS(files::write_all(out.get(), text.data(), text.size()));
        BV_TRY_STATUS(out.close());
    }
    std::error_code ec;
    fs::rename(written, record, ec);
    if (ec) return fail(ec.message());
    partial_ = folder / partial_file_name(path_);
    return *partial_;
}

bool work_folder_in_use(const fs::path& data_dir, std::string_view kind, std::string_view id) {
    auto folder = open_folder(work_area_folder(data_dir) / work_folder_name(kind, id));
    // The lock is let go with the descriptor at once.
    return folder && !try_lock(*folder);
}

void sweep_work_area(const fs::path& data_dir) {
    std::error_code ec;
    for (fs::directory_iterator it(work_area_folder(data_dir), ec), end; !ec && it != end; it.increment(ec)) {
        if (!is_work_folder_name(it->path().filename().string())) continue;
        auto folder = open_folder(it->path());
        if (!folder || !try_lock(*folder)) continue;
        remove_work_folder(it->path());
    }
}

}  // namespace brevanty::db
