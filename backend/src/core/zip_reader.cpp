/*
 * Wraps libzip calls so that each failure returns the library's own message text. Archive errors
 * come from the archive's error state, a failed open from an error built from the returned code,
 * and a failed read from the entry's error. The archive handed out owns the descriptor opened
 * here.
 */
#include "core/zip_reader.h"

#include <fcntl.h>

#include "core/files.h"

namespace brevanty::files {

namespace {

std::string zip_error_text(zip_error_t* error) {
    return zip_error_strerror(error);
}

std::string archive_error_text(zip_t* archive) {
    return zip_error_text(zip_get_error(archive));
}

}  // namespace

Result<ZipArchive> open_zip_archive(const std::string& path) {
    // Opening the file ourselves gives the system's own text for a missing or unreadable file,
    // and refuses a pipe or a device before the reader waits on it.
    FileDescriptor file = BV_TRY(open_regular_file(path));
    int code = 0;
    zip_t* archive = zip_fdopen(file.get(), 0, &code);
    if (archive == nullptr) {
        zip_error_t error;
        // No archive exists yet to hold the error, so one is built from the code only for its text
        // and then freed.
        zip_error_init_with_code(&error, code);
        std::string text = zip_error_text(&error);
        zip_error_fini(&error);
        return fail(std::move(text));
    }
    // Released only after zip_fdopen has taken it; before that point a failure leaves it with
    // file.
    file.release();  // the archive owns the descriptor now
    return ZipArchive(archive);
}

std::uint64_t zip_entry_count(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // A negative count, the library's error answer, reads as an empty archive.
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

Result<std::string_view> zip_entry_name(zip_t* archive, std::uint64_t index) {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (name == nullptr) return fail(archive_error_text(archive));
    return std::string_view(name);
}

Result<std::uint64_t> zip_entry_recorded_size(zip_t* archive, std::uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) return fail(archive_error_text(archive));
    // An entry whose size the archive does not record reads as size 0.
    if ((stat.valid & ZIP_STAT_SIZE) == 0) return std::uint64_t{0};
    return static_cast<std::uint64_t>(stat.size);
}

Result<ZipEntry> open_zip_entry(zip_t* archive, std::uint64_t index) {
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (entry == nullptr) return fail(archive_error_text(archive));
    return ZipEntry(entry);
}

Result<std::size_t> read_zip_entry_some(zip_file_t* entry, char* buffer, std::size_t size) {
    const zip_int64_t got = zip_fread(entry, buffer, size);
    if (got < 0) return fail(zip_error_text(zip_file_get_error(entry)));
    // A nonnegative count is at most size, so it fits a size_t.
    return static_cast<std::size_t>(got);
}

}  // namespace brevanty::files
