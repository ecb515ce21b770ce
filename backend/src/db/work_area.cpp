#include "db/work_area.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "core/ids.h"

namespace brevanty::db {

namespace fs = std::filesystem;
using files::FileDescriptor;

namespace {

constexpr std::array<std::string_view, 3> known_kinds{work_kind::backup, work_kind::tree, work_kind::deleted};

// The record a work folder is given before anything else, and the text it holds (with the
// folder's name): what shows a start that the folder is the program's.
constexpr std::string_view work_record_name = "brevanty-work";
constexpr std::string_view work_record_prefix = "brevanty work folder ";
// The file inside a work folder that names the target of its partial file and the partial
// file's name, with a NUL between them (no path holds one).
constexpr std::string_view partial_record_name = "partial";
constexpr std::string_view partial_prefix = "brevanty-";
constexpr std::string_view partial_suffix = ".partial";
// What a writer that replaces a file by renaming adds to its temporary file's name: "." and
// six characters of mkstemp's.
constexpr std::size_t writer_temporary_suffix_size = 7;
// A start of an earlier build may remove a folder between its making and its locking; the maker
// then tries again.
constexpr int lock_attempts = 5;
// No record of ours is larger: a path and a name.
constexpr std::uint64_t max_record_bytes = 64 * 1024;

// Why a start keeps an entry of D/temp, for the log.
constexpr std::string_view kept_foreign_name = "its name is none the program gives its work folders";
constexpr std::string_view kept_not_a_folder = "it is no folder";
constexpr std::string_view kept_without_record = "it holds no record of the program's";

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

std::string work_record_text(const fs::path& folder) {
    return std::string(work_record_prefix) + folder.filename().string() + "\n";
}

Result<FileDescriptor> open_folder(const fs::path& folder) {
    return files::open_file(folder.string(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
}

// A record's text, when it is a regular file (not a link, never a pipe to wait on) of a record's
// size at most.
std::optional<std::string> read_record(const fs::path& file) {
    auto in = files::open_file(file.string(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (!in) return std::nullopt;
    return files::read_small_file(in->get(), max_record_bytes);
}

bool try_lock(const FileDescriptor& folder) {
    return ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0;
}

// The partial file of a dead owner and its writer's temporary files, beside the target its record
// names. Only the name made from this work folder's own id is touched, as the record gives it.
void remove_recorded_partial(const fs::path& work_folder) {
    const auto record = read_record(work_folder / partial_record_name);
    const std::size_t split = record ? record->find('\0') : std::string::npos;
    if (split == std::string::npos) return;
    const fs::path target = record->substr(0, split);
    const std::string name = record->substr(split + 1);
    if (name != partial_file_name(work_folder) || !target.is_absolute() || !target.has_filename()) return;
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const bool ours = entry == name || (entry.size() == name.size() + writer_temporary_suffix_size &&
                                            entry.starts_with(name) && entry[name.size()] == '.');
        std::error_code status_error;
        if (ours && it->symlink_status(status_error).type() == fs::file_type::regular) ::unlink(it->path().c_str());
    }
}

// The record goes last: a removal cut short leaves a folder the next start still knows as ours.
void remove_work_folder(const fs::path& folder) {
    remove_recorded_partial(folder);
    (void)files::remove_folder_last(folder, work_record_name);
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
    (void)files::remove_folder_last(path_, work_record_name);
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
        // A sweep holds the lock only while it looks at the folder or removes it: waiting for it
        // is short.
        if (::flock(opened->get(), LOCK_EX) != 0) return fail(files::system_error_text(errno));
        if (!files::still_linked(opened->get())) continue;
        WorkFolder work;
        work.path_ = folder;
        work.lock_ = std::move(*opened);
        BV_TRY_STATUS(
            files::write_text_file(folder / work_record_name, work_record_text(folder), files::OutputFile::NewPrivate));
        return work;
    }
    return fail(files::system_error_text(EAGAIN));
}

Result<fs::path> WorkFolder::partial_file_beside(const fs::path& target) {
    const std::string name = partial_file_name(path_);
    // Written whole under another name and renamed, so a sweep never reads half a path.
    const fs::path record = path_ / partial_record_name;
    const fs::path written = path_ / (std::string(partial_record_name) + ".new");
    BV_TRY_STATUS(files::write_text_file(written, target.native() + '\0' + name, files::OutputFile::NewPrivate));
    std::error_code ec;
    fs::rename(written, record, ec);
    if (ec) return fail(ec.message());
    partial_ = target.parent_path() / name;
    return *partial_;
}

void log_kept_entry(const fs::path& entry, std::string_view reason) {
    // One write per line, so that the lines of several processes never interleave.
    const std::string line = fmt::format("brevanty: Kept {}: {}.\n", entry.string(), reason);
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

bool work_folder_in_use(const fs::path& data_dir, std::string_view kind, std::string_view id) {
    auto folder = open_folder(work_area_folder(data_dir) / work_folder_name(kind, id));
    // The lock is let go with the descriptor at once.
    return folder && !try_lock(*folder);
}

void sweep_work_area(const fs::path& data_dir) {
    std::error_code ec;
    for (fs::directory_iterator it(work_area_folder(data_dir), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (!is_work_folder_name(entry.filename().string())) {
            log_kept_entry(entry, kept_foreign_name);
            continue;
        }
        // Not followed when it is a link: what a link names is nobody's work folder.
        auto folder = open_folder(entry);
        if (!folder) {
            log_kept_entry(entry, kept_not_a_folder);
            continue;
        }
        // Held: its owner still runs. Unlinked: another start removed it meanwhile.
        if (!try_lock(*folder) || !files::still_linked(folder->get())) continue;
        if (read_record(entry / work_record_name) != work_record_text(entry)) {
            log_kept_entry(entry, kept_without_record);
            continue;
        }
        remove_work_folder(entry);
    }
}

}  // namespace brevanty::db
