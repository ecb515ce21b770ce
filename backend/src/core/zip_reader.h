// Reading ZIP archives with libzip: the archive and its entries as owned handles, with the
// reader's own message texts for every failure. Used by the GEDCOM input and the backup restore.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <zip.h>

#include "core/result.h"

namespace brevanty::files {

struct ZipArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipEntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipArchiveCloser>;
using ZipEntry = std::unique_ptr<zip_file_t, ZipEntryCloser>;

// Opens the archive file read-only; a file that cannot be opened gives the system's text, a file
// that is no archive the ZIP reader's.
Result<ZipArchive> open_zip_archive(const std::string& path);

std::uint64_t zip_entry_count(zip_t* archive);

// The entry's name as the reader decodes it (UTF-8, old names guessed from CP437).
Result<std::string_view> zip_entry_name(zip_t* archive, std::uint64_t index);

// The uncompressed size the archive records for the entry.
Result<std::uint64_t> zip_entry_recorded_size(zip_t* archive, std::uint64_t index);

// Opens the entry for reading; encrypted entries and unknown compression methods fail here.
Result<ZipEntry> open_zip_entry(zip_t* archive, std::uint64_t index);

// Reads up to `size` bytes of the entry: 0 means its end, where the reader checks the CRC.
Result<std::size_t> read_zip_entry_some(zip_file_t* entry, char* buffer, std::size_t size);

}  // namespace brevanty::files
