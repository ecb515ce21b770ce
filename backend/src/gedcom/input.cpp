// Loading the GEDCOM bytes (plain file or ZIP entry) and decoding them into one UTF-8 text.

#include <fcntl.h>

#include <cstring>

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "core/files.h"
#include "core/text.h"
#include "core/zip_reader.h"
#include "gedcom/gedcom.h"

namespace brevanty {

using namespace files;

namespace {

Result<std::string> read_plain_gedcom(const std::string& path) {
    FileDescriptor file = BV_TRY(open_file(path, O_RDONLY));
    // The size is known before anything is read, so an oversized file costs no reading; the cap
    // below still holds when the file grows meanwhile or is no regular file.
    const std::optional<std::uint64_t> size = regular_file_size(file.get());
    if (size && *size > gedcom_size_limit) return fail(std::string(gedcom_too_large_message));
    std::string bytes;
    const bool within = BV_TRY(read_all_capped(
        [&](char* buffer, std::size_t n) { return read_some(file.get(), buffer, n); }, bytes, size.value_or(0),
        gedcom_size_limit));
    if (!within) return fail(std::string(gedcom_too_large_message));
    return bytes;
}

bool names_gedcom_entry(std::string_view name) {
    return to_lower(name).ends_with(".ged");
}

Result<std::string> read_zip_gedcom(const std::string& path) {
    ZipArchive archive = BV_TRY(open_zip_archive(path));
    const std::uint64_t count = zip_entry_count(archive.get());
    for (std::uint64_t index = 0; index < count; ++index) {
        ZipEntry entry = BV_TRY(open_zip_entry(archive.get(), index));
        const std::string_view name = BV_TRY(zip_entry_name(archive.get(), index));
        if (!names_gedcom_entry(name)) continue;
        const std::uint64_t recorded = BV_TRY(zip_entry_recorded_size(archive.get(), index));
        if (recorded > gedcom_size_limit) return fail(std::string(gedcom_too_large_message));
        // Read through a cap whatever the header claims: the recorded size may lie.
        std::string bytes;
        const bool within = BV_TRY(read_all_capped(
            [&](char* buffer, std::size_t n) { return read_zip_entry_some(entry.get(), buffer, n); }, bytes,
            recorded, gedcom_size_limit));
        if (!within) return fail(std::string(gedcom_too_large_message));
        return bytes;
    }
    return fail(std::string(zip_without_gedcom_message));
}

// Whether the bytes are UTF-8, skipping runs of ASCII a word at a time.
bool is_utf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0x8080808080808080ull) != 0) break;
            i += 8;
        }
        if (i == size) break;
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        // The input never exceeds the size limit, which fits ICU's 32-bit offsets.
        int32_t offset = static_cast<int32_t>(i);
        UChar32 c;
        U8_NEXT(data, offset, static_cast<int32_t>(size), c);
        if (c < 0) return false;
        i = static_cast<std::size_t>(offset);
    }
    return true;
}

std::string utf16_to_utf8(const std::u16string& units) {
    // Unpaired surrogates become U+FFFD; the unit after an unpaired high surrogate stands alone.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto count = static_cast<int32_t>(units.size());
    u_strToUTF8WithSub(nullptr, 0, &length, units.data(), count, 0xFFFD, nullptr, &status);
    std::string text(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(text.data(), length, &length, units.data(), count, 0xFFFD, nullptr, &status);
    text.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(length));
    return text;
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::size_t high = 0;
    for (unsigned char c : bytes) high += c >> 7;
    std::string text(bytes.size() + high, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_convert("UTF-8", "ISO-8859-1", text.data(), static_cast<int32_t>(text.size()),
                                        bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    text.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(length));
    return text;
}

std::size_t utf8_marks_at_start(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    std::size_t offset = 0;
    while (text.substr(offset).starts_with(mark)) offset += mark.size();
    return offset;
}

template <bool BigEndian>
std::u16string utf16_units(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = BigEndian ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
    }
    return units;
}

}  // namespace

bool is_gedcom_zip_path(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name == "..") return false;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view extension = name.substr(dot + 1);
    if (extension.size() != 3) return false;
    constexpr std::string_view zip = "zip";
    for (std::size_t i = 0; i < 3; ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != zip[i]) return false;
    }
    return true;
}

Result<std::string> read_gedcom_input(const std::string& path) {
    return is_gedcom_zip_path(path) ? read_zip_gedcom(path) : read_plain_gedcom(path);
}

std::u16string decode_gedcom_utf16le(std::string_view bytes) {
    return utf16_units<false>(bytes);
}

std::u16string decode_gedcom_utf16be(std::string_view bytes) {
    return utf16_units<true>(bytes);
}

DecodedGedcom decode_gedcom_text(std::string bytes) {
    DecodedGedcom decoded;
    const bool has_mark = bytes.size() >= 2;
    const auto first = has_mark ? static_cast<unsigned char>(bytes[0]) : 0;
    const auto second = has_mark ? static_cast<unsigned char>(bytes[1]) : 0;
    if (first == 0xFF && second == 0xFE) {
        decoded.warnings.emplace_back(utf16le_warning);
        std::u16string units = decode_gedcom_utf16le(std::string_view(bytes).substr(2));
        std::string().swap(bytes);  // the raw bytes are no longer needed while converting
        decoded.text = utf16_to_utf8(units);
    } else if (first == 0xFE && second == 0xFF) {
        decoded.warnings.emplace_back(utf16be_warning);
        std::u16string units = decode_gedcom_utf16be(std::string_view(bytes).substr(2));
        std::string().swap(bytes);
        decoded.text = utf16_to_utf8(units);
    } else if (is_utf8(bytes)) {
        bytes.erase(0, utf8_marks_at_start(bytes));
        decoded.text = std::move(bytes);
    } else {
        decoded.warnings.emplace_back(latin1_warning);
        decoded.text = latin1_to_utf8(bytes);
    }
    return decoded;
}

}  // namespace brevanty
