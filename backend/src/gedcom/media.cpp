// Finding the file behind a media reference: beside a plain GEDCOM, or in the same ZIP archive.

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/files.h"
#include "core/zip_reader.h"
#include "gedcom/gedcom.h"

namespace brevanty {

using namespace files;

namespace {

using Lookup = Result<std::optional<std::string>>;

// Steps that refuse a reference before any file is touched: web addresses, absolute paths,
// drive prefixes and parent steps. Backslashes count as separators.
std::optional<std::string> acceptable_reference(std::string_view reference) {
    if (reference.find("://") != std::string_view::npos) return std::nullopt;
    if (reference.find('\0') != std::string_view::npos) return std::nullopt;  // names no file
    std::string path(reference);
    std::ranges::replace(path, '\\', '/');
    if (path.starts_with('/')) return std::nullopt;
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (drive) return std::nullopt;
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") return std::nullopt;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return path;
}

// The GEDCOM path without its last component; none when it has no last component. A bare file
// name (as a script or the runner passes it) lies in the working folder.
std::optional<std::string> containing_folder(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    if (path.empty() || path == "/") return std::nullopt;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string(".");
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

Result<std::string> canonical_path(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return fail(system_error_text(errno));
    return std::string(resolved);
}

bool is_inside(std::string_view folder, std::string_view file) {
    if (folder == "/") return file.size() > 1 && file.starts_with('/');
    return file.size() > folder.size() + 1 && file.starts_with(folder) && file[folder.size()] == '/';
}

// An open that fails because the path changed under us (a component vanished or became a link)
// finds nothing; any other failure is the system's message.
Result<std::optional<FileDescriptor>> open_below(int directory, const std::string& name, int flags) {
    const int fd = ::openat(directory, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return std::optional<FileDescriptor>(FileDescriptor(fd));
    if (errno == ELOOP || errno == ENOENT || errno == ENOTDIR) return std::optional<FileDescriptor>();
    return fail(system_error_text(errno));
}

// Opens a canonical path one component at a time without following any link, so the file
// opened is the one that was checked, even if a folder on the way is swapped for a link meanwhile.
// Answers only regular files.
Result<std::optional<FileDescriptor>> open_regular_file_without_links(const std::string& canonical) {
    FileDescriptor directory = BV_TRY(open_file("/", O_PATH | O_DIRECTORY));
    std::string_view rest = std::string_view(canonical).substr(1);
    for (;;) {
        const std::size_t slash = rest.find('/');
        const std::string name(rest.substr(0, slash));
        if (slash == std::string_view::npos) {
            // Non-blocking, so that a FIFO put in the file's place cannot hold the reader.
            std::optional<FileDescriptor> file = BV_TRY(open_below(directory.get(), name, O_RDONLY | O_NONBLOCK));
            if (!file || !regular_file_size(file->get())) return std::optional<FileDescriptor>();
            return file;
        }
        std::optional<FileDescriptor> next = BV_TRY(open_below(directory.get(), name, O_PATH | O_DIRECTORY));
        if (!next) return std::optional<FileDescriptor>();
        directory = std::move(*next);
        rest.remove_prefix(slash + 1);
    }
}

// One way of taking a found file: keep its bytes, or only read it through.
struct KeepBytes {
    using Value = std::string;
    template <typename Read>
    static Result<std::string> take(Read&& read, std::uint64_t size_hint) {
        std::string bytes;
        (void)BV_TRY(read_all_capped(read, bytes, size_hint, no_cap));
        return bytes;
    }
};

struct ReadThrough {
    using Value = bool;
    template <typename Read>
    static Result<bool> take(Read&& read, std::uint64_t) {
        BV_TRY_STATUS(read_through(read));
        return true;
    }
};

}  // namespace

struct GedcomMediaSource::State {
    std::string gedcom_path;
    bool prepared = false;
    // Set up on the first reference: the archive's index, or the canonical folder.
    std::optional<Error> failure;  // every accepted reference answers this message
    // ZIP input.
    ZipArchive archive;
    std::unordered_map<std::string, std::uint64_t> entries;  // first entry of each name, backslashes as slashes
    std::optional<Error> unopenable;  // an entry that could not be opened ends every search that reaches it
    // Plain input: none when the GEDCOM path has no folder.
    std::optional<std::string> folder;
    // Whether each folder that references name (as written, "photos" of "photos/a.jpg") exists:
    // a file below a missing folder cannot be found either, so an export whose media folder was
    // left behind costs one look-up per folder instead of one per reference.
    std::unordered_map<std::string, bool> reference_folders;

    bool reference_folder_exists(std::string_view reference) {
        const std::size_t slash = reference.rfind('/');
        if (slash == std::string_view::npos) return true;
        const std::string part(reference.substr(0, slash));
        const auto known = reference_folders.find(part);
        if (known != reference_folders.end()) return known->second;
        const bool exists = static_cast<bool>(canonical_path((*folder == "/" ? "" : *folder) + "/" + part));
        reference_folders.emplace(part, exists);
        return exists;
    }

    void prepare() {
        if (prepared) return;
        prepared = true;
        if (is_gedcom_zip_path(gedcom_path)) {
            prepare_archive();
        } else {
            prepare_folder();
        }
    }

    void prepare_archive() {
        auto opened = open_zip_archive(gedcom_path);
        if (!opened) {
            failure = opened.error();
            return;
        }
        archive = std::move(*opened);
        const std::uint64_t count = zip_entry_count(archive.get());
        for (std::uint64_t index = 0; index < count; ++index) {
            auto entry = open_zip_entry(archive.get(), index);
            auto name = entry ? zip_entry_name(archive.get(), index) : std::unexpected(entry.error());
            if (!name) {
                unopenable = name.error();
                return;
            }
            if (name->ends_with('/') || name->ends_with('\\')) continue;
            std::string key(*name);
            std::ranges::replace(key, '\\', '/');
            entries.try_emplace(std::move(key), index);
        }
    }

    void prepare_folder() {
        const std::optional<std::string> path_folder = containing_folder(gedcom_path);
        if (!path_folder) return;
        auto canonical = canonical_path(*path_folder);
        if (!canonical) {
            failure = canonical.error();
            return;
        }
        folder = std::move(*canonical);
    }

    template <typename Taker>
    Result<std::optional<typename Taker::Value>> look_up(std::string_view reference);
};

GedcomMediaSource::GedcomMediaSource(std::string gedcom_path) : state_(std::make_unique<State>()) {
    state_->gedcom_path = std::move(gedcom_path);
}

GedcomMediaSource::~GedcomMediaSource() = default;

template <typename Taker>
Result<std::optional<typename Taker::Value>> GedcomMediaSource::State::look_up(std::string_view reference) {
    using Found = std::optional<typename Taker::Value>;
    const std::optional<std::string> accepted = acceptable_reference(reference);
    if (!accepted) return Found();
    prepare();
    if (failure) return fail(*failure);

    if (archive) {
        const auto entry_index = entries.find(*accepted);
        if (entry_index == entries.end()) {
            if (unopenable) return fail(*unopenable);
            return Found();
        }
        ZipEntry entry = BV_TRY(open_zip_entry(archive.get(), entry_index->second));
        const std::uint64_t recorded = zip_entry_recorded_size(archive.get(), entry_index->second).value_or(0);
        return Found(BV_TRY(Taker::take(
            [&](char* buffer, std::size_t n) { return read_zip_entry_some(entry.get(), buffer, n); }, recorded)));
    }

    if (!folder || !reference_folder_exists(*accepted)) return Found();
    const std::string joined = (*folder == "/" ? "" : *folder) + "/" + *accepted;
    const auto canonical = canonical_path(joined);
    if (!canonical || !is_inside(*folder, *canonical)) return Found();
    std::optional<FileDescriptor> file = BV_TRY(open_regular_file_without_links(*canonical));
    if (!file) return Found();
    const std::uint64_t size = regular_file_size(file->get()).value_or(0);
    return Found(
        BV_TRY(Taker::take([&](char* buffer, std::size_t n) { return read_some(file->get(), buffer, n); }, size)));
}

Result<std::optional<std::string>> GedcomMediaSource::load(std::string_view reference) {
    return state_->look_up<KeepBytes>(reference);
}

bool GedcomMediaSource::resolves(std::string_view reference) {
    auto found = state_->look_up<ReadThrough>(reference);
    return found && found->has_value();
}

Result<std::optional<std::string>> load_gedcom_media_file(const std::string& gedcom_path, std::string_view reference) {
    return GedcomMediaSource(gedcom_path).load(reference);
}

}  // namespace brevanty
