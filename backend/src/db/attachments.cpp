/*
 * Copies a chosen local file into the tree's media folder under a fresh attachment id, then
 * inserts the attachment row and its change entry in one transaction. A CopyGuard deletes the
 * copied file on any failed return, and keep() runs only after the commit succeeds. Portrait
 * listing picks each person's first image row in one SQL statement, opens its file folder by
 * folder without following links, caps its size and returns it as a base64 data URL. A file that
 * fails any check only drops that person.
 */
#include "db/attachments.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "core/base64.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/ids.h"
#include "core/text.h"
#include "db/change_log.h"
#include "db/people.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

using namespace files;

// Stored relative paths are "media/<id>", and portrait_of refuses any row whose path does not
// start with this prefix.
constexpr std::string_view media_prefix = "media/";

struct TypeByExtension {
    std::string_view extension;
    std::string_view content_type;
};

// Looked up by exact match against the lower-cased extension, so "JPG" and "jpeg" both give
// image/jpeg.
constexpr std::array<TypeByExtension, 7> content_types{{
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"svg", "image/svg+xml"},
    {"pdf", "application/pdf"},
}};

// Used for any unlisted extension, e.g. "notes.txt", or "README", where the whole name counts as
// the extension.
constexpr std::string_view default_content_type = "application/octet-stream";

// The path components that name something: empty ones (from "//" or a trailing "/") and "."
// name nothing.
std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    // The `<=` visits the empty part after a trailing "/". Example: "a//b/./c/" gives a, b, c; an
    // empty path gives none. ".." is kept as a component.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") components.push_back(part);
        start = end + 1;
    }
    return components;
}

// The final name of a chosen path: none for a root, an empty path or one ending in "..".
std::optional<std::string_view> final_file_name(std::string_view path) {
    auto components = path_components(path);
    // Example: "/home/ann/photo.jpg" gives "photo.jpg"; "/", "" and "x/.." give none. The view
    // points into the caller's path.
    if (components.empty() || components.back() == "..") return std::nullopt;
    return components.back();
}

bool is_regular_file(const FileDescriptor& file, struct stat& info) {
    // fstat checks the descriptor already opened, not whatever the path names by now.
    return ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether the path names an existing regular file, following links.
bool names_regular_file(const std::string& path) {
    struct stat info {};
    // c_str() would stop at an embedded NUL and name a different file, so such paths are rejected
    // first.
    return path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Deletes a copied file unless the attach that made it went through.
class CopyGuard {
public:
    explicit CopyGuard(std::filesystem::path path) : path_(std::move(path)) {}
    // Empties the moved-from guard, so only one guard ever unlinks the file.
    CopyGuard(CopyGuard&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    CopyGuard& operator=(CopyGuard&&) = delete;
    ~CopyGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());  // a failure to delete has nowhere to go
    }
    // Clearing the path makes the destructor skip the unlink.
    void keep() { path_.clear(); }

private:
    std::filesystem::path path_;
};

Status copy_contents(int from, int to) {
    // 64 KiB chunks. A read of 0 bytes ends the copy, and each chunk is written out in full before
    // the next read.
    std::array<char, 1 << 16> buffer{};
    while (true) {
        const std::size_t got = BV_TRY(read_some(from, buffer.data(), buffer.size()));
        if (got == 0) return {};
        BV_TRY_STATUS(write_all(to, buffer.data(), got));
    }
}

// Copies the chosen file to a new file `target`. The source is opened once and must still be a
// regular file (not a device or pipe swapped in since it was checked); the target must not exist.
// The returned guard deletes the copy unless it is kept.
Result<CopyGuard> copy_chosen_file(const std::string& source, const std::filesystem::path& target) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer before the fstat check below
    // rejects it.
    FileDescriptor from = BV_TRY(open_file(source, O_RDONLY | O_NONBLOCK));
    struct stat info {};
    if (!is_regular_file(from, info)) return fail(std::string(select_local_file_message));
    FileDescriptor to = BV_TRY(open_output_file(target, OutputFile::New));
    // The guard is made only after the target opened as a new file, so a failed open never deletes
    // a file that already sat there.
    CopyGuard guard(target);
    BV_TRY_STATUS(copy_contents(from.get(), to.get()));
    // Closing explicitly lets a failed close fail the copy, and the guard then deletes the file.
    BV_TRY_STATUS(to.close());
    // Returning moves the guard into the result, leaving the local guard empty so nothing is
    // unlinked here.
    return guard;
}

// Inserts the attachment row and logs the attach in one transaction.
Status record_attachment(const std::filesystem::path& tree_folder, Attachment& attachment,
                         std::string_view person_name) {
    Connection conn = BV_TRY(detail::open_tree_folder(tree_folder));
    // An immediate transaction takes the write lock at its start.
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    // Stamped inside the transaction. The caller's attachment sees the value because it is passed
    // by reference.
    attachment.created_at = now_rfc3339();
    BV_TRY(conn.execute(
        "INSERT INTO attachments(id,person_id,name,relative_path,content_type,created_at) VALUES(?1,?2,?3,?4,?5,?6)",
        attachment.id, attachment.person_id, attachment.name, attachment.relative_path, attachment.content_type,
        attachment.created_at));
    // Same connection and transaction, so the row, the change entry and the raised revision commit
    // together.
    BV_TRY(record_change(conn, change_summary::attached_media(attachment.name), change_kind::manual,
                         {make_person_change_subject(attachment.person_id, person_name)}));
    return tx.commit();
}

// The first image of each listed person, chosen inside SQLite in one statement.
Result<std::vector<Attachment>> first_images(Connection& conn, const std::vector<std::string>& person_ids) {
    std::string placeholders;
    // One placeholder per id, e.g. three ids give "?,?,?". An empty list would give "IN ()", which
    // list_person_portraits avoids.
    for (std::size_t i = 0; i < person_ids.size(); ++i) placeholders += i == 0 ? "?" : ",?";
    // ROW_NUMBER numbers each person's image rows by created_at, then id, and the outer filter
    // keeps position 1, so each person yields at most one row. A row counts as an image when its
    // type starts with "image/", or when its type is empty and its lower-cased name ends in an
    // image extension.
    std::string sql =
        "SELECT id,person_id,name,relative_path,content_type,created_at FROM ("
        "SELECT id,person_id,name,relative_path,content_type,created_at,"
        "ROW_NUMBER() OVER (PARTITION BY person_id ORDER BY created_at,id) AS position "
        "FROM attachments WHERE person_id IN (" +
        placeholders +
        ") "
        "AND (content_type LIKE 'image/%' OR (content_type='' AND (lower(name) LIKE '%.jpg' OR lower(name) LIKE "
        "'%.jpeg' OR lower(name) LIKE '%.png' OR lower(name) LIKE '%.gif' OR lower(name) LIKE '%.webp' OR "
        "lower(name) LIKE '%.svg')))"
        ") WHERE position=1";
    auto stmt = BV_TRY(conn.prepare(sql));
    for (std::size_t i = 0; i < person_ids.size(); ++i)
        BV_TRY_STATUS(stmt.bind(static_cast<int>(i + 1), person_ids[i]));
    std::vector<Attachment> rows;
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        rows.emplace_back();
        // A failed row read fails the whole call, and the collected rows are dropped.
        return detail::read_attachment_row(row, rows.back());
    }));
    return rows;
}

// The bytes of a file inside the tree folder, when every folder on the way is a real folder
// (no link), the file is a regular file (no link) and it holds at most portrait_size_limit bytes.
std::optional<std::string> read_media_file(const std::filesystem::path& tree_folder, std::string_view relative_path) {
    auto components = path_components(relative_path);
    if (components.empty()) return std::nullopt;
    // Only the tree folder itself is opened without O_NOFOLLOW.
    FileDescriptor dir(::open(tree_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return std::nullopt;
    // Each folder below it is opened relative to the previous one with O_NOFOLLOW, so a symbolic
    // link anywhere on the way fails the open. ".." is not filtered here; portrait_of rejects it
    // first.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        FileDescriptor next(
            ::openat(dir.get(), std::string(components[i]).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) return std::nullopt;
        dir = std::move(next);
    }
    FileDescriptor file(
        ::openat(dir.get(), std::string(components.back()).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // The size is checked before allocating the buffer.
    if (!file.valid() || !is_regular_file(file, info) || info.st_size > portrait_size_limit) return std::nullopt;

    // Read one byte past the limit, so a file that grew since fstat is skipped rather than cut.
    std::string bytes(static_cast<std::size_t>(portrait_size_limit) + 1, '\0');
    const auto filled = read_some(file.get(), bytes.data(), bytes.size());
    // With the limit 524288 the buffer holds 524289 bytes, so a file that grew to 600000 reads
    // 524289 bytes and is skipped.
    if (!filled || *filled > static_cast<std::size_t>(portrait_size_limit)) return std::nullopt;
    bytes.resize(*filled);
    return bytes;
}

std::optional<Portrait> portrait_of(const std::filesystem::path& tree_folder, const Attachment& image) {
    // Rejects ".." anywhere in the text, even inside a name such as "media/a..b".
    if (!image.relative_path.starts_with(media_prefix) || image.relative_path.find("..") != std::string::npos)
        return std::nullopt;
    auto bytes = read_media_file(tree_folder, image.relative_path);
    if (!bytes) return std::nullopt;
    std::string_view type =
        image.content_type.empty() ? content_type_for_file_name(image.name) : std::string_view(image.content_type);
    std::string data_url = "data:" + std::string(type) + ";base64," + base64_encode(*bytes);
    return Portrait{image.person_id, image.id, std::move(data_url)};
}

}  // namespace

std::string_view content_type_for_file_name(std::string_view file_name) {
    // The last dot decides, so "scan.tar.PDF" gives "pdf". "name." gives an empty extension and
    // thus the default.
    std::size_t dot = file_name.rfind('.');
    std::string extension = ascii_lower(dot == std::string_view::npos ? file_name : file_name.substr(dot + 1));
    for (const auto& entry : content_types)
        if (entry.extension == extension) return entry.content_type;
    return default_content_type;
}

Result<Attachment> attach_person_media(const std::filesystem::path& data_dir, std::string_view tree_id,
                                       std::string_view person_id, std::string_view path) {
    auto file_name = final_file_name(path);
    // The name is checked before touching the file system.
    if (!file_name || !is_valid_utf8(*file_name)) return fail(std::string(invalid_file_name_message));
    std::string source(path);
    // stat follows links here; copy_chosen_file checks the opened file again.
    if (!names_regular_file(source)) return fail(std::string(select_local_file_message));

    auto tree_folder = BV_TRY(resolve_tree_folder(data_dir, tree_id));
    std::string person_name;
    {
        // Scoped so this connection is closed before record_attachment opens its own. A missing
        // person fails here, before anything is copied.
        Connection conn = BV_TRY(detail::open_tree_folder(tree_folder));
        person_name = BV_TRY(read_person_detail(conn, person_id)).name;
    }

    Attachment attachment;
    // The one id names both the row and the copied file.
    attachment.id = new_record_id();
    attachment.person_id = std::string(person_id);
    attachment.name = std::string(*file_name);
    attachment.relative_path = std::string(media_prefix) + attachment.id;
    attachment.content_type = std::string(content_type_for_file_name(attachment.name));

    auto copy = BV_TRY(copy_chosen_file(source, tree_folder / media_folder_name / attachment.id));
    // A failure here returns early, and the guard's destructor deletes the copy.
    BV_TRY_STATUS(record_attachment(tree_folder, attachment, person_name));
    // Reached only after the commit succeeded.
    copy.keep();
    return attachment;
}

Result<std::vector<Attachment>> list_person_attachments(const std::filesystem::path& data_dir, std::string_view tree_id,
                                                        std::string_view person_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    // An unknown person matches no rows and gives an empty list, not an error.
    return detail::query_rows<Attachment>(
        conn,
        "SELECT id,person_id,name,relative_path,content_type,created_at FROM attachments "
        "WHERE person_id=?1 ORDER BY created_at,id",
        detail::read_attachment_row, person_id);
}

Result<std::vector<Portrait>> list_person_portraits(const std::filesystem::path& data_dir, std::string_view tree_id,
                                                    const std::vector<std::string>& person_ids) {
    auto tree_folder = BV_TRY(resolve_tree_folder(data_dir, tree_id));
    // Opened before the empty check, so an unknown tree still fails when no ids are given.
    Connection conn = BV_TRY(detail::open_tree_folder(tree_folder));
    std::vector<Portrait> portraits;
    // Keeps first_images from building an "IN ()" statement.
    if (person_ids.empty()) return portraits;
    auto images = BV_TRY(first_images(conn, person_ids));
    for (const auto& image : images)
        if (auto portrait = portrait_of(tree_folder, image)) portraits.push_back(std::move(*portrait));
    return portraits;
}

}  // namespace brevanty::db
