// Loading the GEDCOM bytes (plain file or ZIP entry) and decoding them into one UTF-8 text.

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "core/files.h"
#include "core/text.h"
#include "core/zip_reader.h"
#include "gedcom/gedcom.h"
#include "gedcom/lines.h"

namespace brevanty {

using namespace files;

namespace {

Result<std::string> read_plain_gedcom(const std::string& path) {
    FileDescriptor file = BV_TRY(open_regular_file(path));
    // The size is known before anything is read, so an oversized file costs no reading; the cap
    // below still holds when the file grows meanwhile.
    const std::optional<std::uint64_t> size = regular_file_size(file.get());
    if (size && *size > gedcom_size_limit) return fail(std::string(gedcom_too_large_message));
    std::string bytes;
    const bool within =
        BV_TRY(read_all_capped([&](char* buffer, std::size_t n) { return read_some(file.get(), buffer, n); }, bytes,
                               size.value_or(0), gedcom_size_limit));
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
        const bool within = BV_TRY(
            read_all_capped([&](char* buffer, std::size_t n) { return read_zip_entry_some(entry.get(), buffer, n); },
                            bytes, recorded, gedcom_size_limit));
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

// Converts a single-byte character set with ICU into a text of `capacity` bytes, or of the size
// ICU measures first when none is given.
std::string single_byte_to_utf8(std::string_view bytes, const char* charset, std::optional<std::size_t> capacity) {
    const auto count = static_cast<int32_t>(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    if (!capacity)
        capacity = static_cast<std::size_t>(ucnv_convert("UTF-8", charset, nullptr, 0, bytes.data(), count, &status));
    std::string text(*capacity, '\0');
    status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_convert("UTF-8", charset, text.data(), static_cast<int32_t>(text.size()), bytes.data(), count, &status);
    text.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(length));
    return text;
}

// Code page 1252 is Latin-1 but for 0x80-0x9F, where it places letters, quotes, dashes and the
// euro sign (the five bytes it leaves undefined stay the C1 controls Latin-1 reads). Windows
// programs write these bytes whatever set they declare, and no text of a family record means a
// control character, so every single-byte file not read by a set of its own is read this way.
// A byte of 0xA0 and up takes two bytes of UTF-8; one of 0x80-0x9F at most three.
std::string windows1252_to_utf8(std::string_view bytes) {
    std::size_t high = 0, c1 = 0;
    for (unsigned char c : bytes) {
        high += c >> 7;
        c1 += (c & 0xE0) == 0x80;
    }
    return single_byte_to_utf8(bytes, "windows-1252", bytes.size() + high + c1);
}

// ANSEL as GEDCOM writes it: ASCII below 0x80; above it spacing letters and signs, and combining
// marks (0xE0 and up) that stand before the letter they belong to. Bytes it leaves undefined read
// as U+FFFD.
struct AnselCharacter {
    char32_t code_point;
    bool combining;
};

constexpr std::array<AnselCharacter, 128> ansel_table = [] {
    std::array<AnselCharacter, 128> table{};
    for (AnselCharacter& entry : table) entry = {0xFFFD, false};
    auto spacing = [&](unsigned byte, char32_t code_point) { table[byte - 0x80] = {code_point, false}; };
    auto mark = [&](unsigned byte, char32_t code_point) { table[byte - 0x80] = {code_point, true}; };
    spacing(0xA1, 0x0141);  // L with stroke
    spacing(0xA2, 0x00D8);  // O with stroke
    spacing(0xA3, 0x0110);  // D with stroke
    spacing(0xA4, 0x00DE);  // thorn
    spacing(0xA5, 0x00C6);  // AE
    spacing(0xA6, 0x0152);  // OE
    spacing(0xA7, 0x02B9);  // soft sign
    spacing(0xA8, 0x00B7);  // middle dot
    spacing(0xA9, 0x266D);  // flat
    spacing(0xAA, 0x00AE);  // registered
    spacing(0xAB, 0x00B1);  // plus-minus
    spacing(0xAC, 0x01A0);  // O with horn
    spacing(0xAD, 0x01AF);  // U with horn
    spacing(0xAE, 0x02BC);  // alif
    spacing(0xB0, 0x02BB);  // ayn
    spacing(0xB1, 0x0142);  // l with stroke
    spacing(0xB2, 0x00F8);  // o with stroke
    spacing(0xB3, 0x0111);  // d with stroke
    spacing(0xB4, 0x00FE);  // thorn
    spacing(0xB5, 0x00E6);  // ae
    spacing(0xB6, 0x0153);  // oe
    spacing(0xB7, 0x02BA);  // hard sign
    spacing(0xB8, 0x0131);  // dotless i
    spacing(0xB9, 0x00A3);  // pound
    spacing(0xBA, 0x00F0);  // eth
    spacing(0xBC, 0x01A1);  // o with horn
    spacing(0xBD, 0x01B0);  // u with horn
    spacing(0xBE, 0x25A1);  // empty box
    spacing(0xBF, 0x25A0);  // black box
    spacing(0xC0, 0x00B0);  // degree
    spacing(0xC1, 0x2113);  // script l
    spacing(0xC2, 0x2117);  // sound recording copyright
    spacing(0xC3, 0x00A9);  // copyright
    spacing(0xC4, 0x266F);  // sharp
    spacing(0xC5, 0x00BF);  // inverted question mark
    spacing(0xC6, 0x00A1);  // inverted exclamation mark
    spacing(0xC7, 0x00DF);  // sharp s
    spacing(0xC8, 0x20AC);  // euro
    spacing(0xCD, 0x0065);  // midline e
    spacing(0xCE, 0x006F);  // midline o
    spacing(0xCF, 0x00DF);  // sharp s
    mark(0xE0, 0x0309);     // hook above
    mark(0xE1, 0x0300);     // grave
    mark(0xE2, 0x0301);     // acute
    mark(0xE3, 0x0302);     // circumflex
    mark(0xE4, 0x0303);     // tilde
    mark(0xE5, 0x0304);     // macron
    mark(0xE6, 0x0306);     // breve
    mark(0xE7, 0x0307);     // dot above
    mark(0xE8, 0x0308);     // diaeresis
    mark(0xE9, 0x030C);     // caron
    mark(0xEA, 0x030A);     // ring above
    mark(0xEB, 0xFE20);     // ligature, left half
    mark(0xEC, 0xFE21);     // ligature, right half
    mark(0xED, 0x0315);     // comma above right
    mark(0xEE, 0x030B);     // double acute
    mark(0xEF, 0x0310);     // candrabindu
    mark(0xF0, 0x0327);     // cedilla
    mark(0xF1, 0x0328);     // ogonek
    mark(0xF2, 0x0323);     // dot below
    mark(0xF3, 0x0324);     // double dot below
    mark(0xF4, 0x0325);     // ring below
    mark(0xF5, 0x0333);     // double underline
    mark(0xF6, 0x0332);     // underline
    mark(0xF7, 0x0326);     // comma below
    mark(0xF8, 0x031C);     // left half ring below
    mark(0xF9, 0x032E);     // breve below
    mark(0xFA, 0xFE22);     // double tilde, left half
    mark(0xFB, 0xFE23);     // double tilde, right half
    mark(0xFC, 0x0338);     // long slash overlay
    mark(0xFE, 0x0313);     // comma above
    return table;
}();

void append_utf8(std::string& text, char32_t code_point) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(code_point));  // every table entry is a valid code point
    text.append(buffer, static_cast<std::size_t>(length));
}

std::string compose_nfc(std::string text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    std::string composed;
    icu::StringByteSink<std::string> sink(&composed);
    if (U_SUCCESS(status))
        nfc->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr, status);
    return U_SUCCESS(status) ? composed : std::move(text);
}

std::string ansel_to_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    std::string marks;  // combining marks read, waiting for the character they belong to
    bool any_mark = false;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80 && ansel_table[c - 0x80].combining) {
            append_utf8(marks, ansel_table[c - 0x80].code_point);
            any_mark = true;
            continue;
        }
        // A mark before a line end or another control character has no letter: it stays where it was.
        if (c < 0x20) text += marks;
        if (c < 0x80) {
            text.push_back(byte);
        } else {
            append_utf8(text, ansel_table[c - 0x80].code_point);
        }
        if (c >= 0x20) text += marks;
        marks.clear();
    }
    text += marks;
    return any_mark ? compose_nfc(std::move(text)) : text;
}

enum class DeclaredSet { Other, Ansel, Windows1252, Cp437 };

// Windows programs name code page 1252 "ANSI", "cp1252" or "Windows-1252", in any case, with or
// without the dash (the converter's comparison of names ignores case and punctuation).
bool names_windows1252(const std::string& name) {
    return std::ranges::any_of(std::array{"ANSI", "cp1252", "windows-1252"},
                               [&](const char* label) { return ucnv_compareNames(name.c_str(), label) == 0; });
}

// The character set the last level-1 CHAR line names, as the reader will report it. Every set
// read here keeps ASCII, so the lines can be found before the bytes are decoded.
DeclaredSet declared_character_set(std::string_view bytes) {
    std::string_view declared;
    gedcom_detail::for_each_line(bytes, [&](std::string_view text) {
        const std::optional<gedcom_detail::Line> line = gedcom_detail::split_line(text);
        if (line && line->level == 1 && line->tag == "CHAR") declared = line->value;
        return true;
    });
    const std::string name = to_lower(trim_view(declared));
    if (name == "ansel") return DeclaredSet::Ansel;
    if (names_windows1252(name)) return DeclaredSet::Windows1252;
    if (name == "ibmpc") return DeclaredSet::Cp437;
    return DeclaredSet::Other;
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
    return equals_ignoring_ascii_case(name.substr(dot + 1), "zip");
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
    const std::string_view start = std::string_view(bytes).substr(0, 2);
    // The byte-order mark, else a first "0" as one 16-bit unit, tells UTF-16 and its byte order.
    const bool marked_le = start == "\xFF\xFE", marked_be = start == "\xFE\xFF";
    const bool little = marked_le || start == std::string_view("0\0", 2);
    const bool big = marked_be || start == std::string_view(
                                               "\0"
                                               "0",
                                               2);
    if (little || big) {
        decoded.warnings.emplace_back(little ? utf16le_warning : utf16be_warning);
        const std::string_view units_bytes = std::string_view(bytes).substr(marked_le || marked_be ? 2 : 0);
        std::u16string units = little ? decode_gedcom_utf16le(units_bytes) : decode_gedcom_utf16be(units_bytes);
        std::string().swap(bytes);  // the raw bytes are no longer needed while converting
        decoded.text = utf16_to_utf8(units);
        return decoded;
    }
    if (is_utf8(bytes)) {
        bytes.erase(0, utf8_marks_at_start(bytes));
        decoded.text = std::move(bytes);
        return decoded;
    }
    switch (declared_character_set(bytes)) {
        case DeclaredSet::Ansel:
            decoded.warnings.emplace_back(ansel_warning);
            decoded.text = ansel_to_utf8(bytes);
            break;
        case DeclaredSet::Windows1252:
            decoded.warnings.emplace_back(windows1252_warning);
            decoded.text = windows1252_to_utf8(bytes);
            break;
        case DeclaredSet::Cp437:
            decoded.warnings.emplace_back(cp437_warning);
            decoded.text = single_byte_to_utf8(bytes, "ibm-437", std::nullopt);
            break;
        case DeclaredSet::Other:
            decoded.warnings.emplace_back(latin1_warning);
            decoded.text = windows1252_to_utf8(bytes);
            break;
    }
    return decoded;
}

}  // namespace brevanty
