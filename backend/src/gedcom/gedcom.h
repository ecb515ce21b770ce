// GEDCOM input: loading a plain file or the GEDCOM inside a ZIP, decoding it, reading its lines
// into the parsed model, the summary warnings, the preview and the look-up of referenced media.
//
// The parsed model holds views: every text of a ParsedGedcom (and of the records inside it) points
// into a GedcomTextStore that the ParsedGedcom owns through a shared pointer. The views stay valid as
// long as the ParsedGedcom, or any copy of it, lives. Holding views instead of copies keeps the model
// of a 100 MB file small: most texts are slices of the decoded file text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json.h"
#include "core/result.h"

namespace brevanty {

// The largest GEDCOM accepted, in bytes (decimal: exactly this many is still accepted).
inline constexpr std::uint64_t gedcom_size_limit = 100'000'000;

// Messages of this module, exactly as the user sees them.
inline constexpr std::string_view gedcom_too_large_message = "GEDCOM exceeds the 100 MB import limit";
inline constexpr std::string_view zip_without_gedcom_message = "ZIP contains no GEDCOM file";
inline constexpr std::string_view incomplete_gedcom_message = "Not a complete GEDCOM: HEAD or TRLR is missing";
inline constexpr std::string_view malformed_level_message = "Malformed GEDCOM level";
inline constexpr std::string_view no_people_message = "GEDCOM contains no people";
inline constexpr std::string_view bad_person_id_message = "GEDCOM has a missing or duplicate person identifier";

inline constexpr std::string_view utf16le_warning = "UTF-16LE GEDCOM decoded; review names and places after import.";
inline constexpr std::string_view utf16be_warning = "UTF-16BE GEDCOM decoded; review names and places after import.";
inline constexpr std::string_view ansel_warning = "ANSEL GEDCOM decoded; review names and places after import.";
inline constexpr std::string_view windows1252_warning =
    "Windows-1252 GEDCOM decoded; review names and places after import.";
inline constexpr std::string_view cp437_warning = "Code page 437 GEDCOM decoded; review names and places after import.";
inline constexpr std::string_view latin1_warning =
    "Non-UTF-8 characters were decoded as Latin-1. ANSEL and legacy encodings may need manual correction; the "
    "original file is preserved.";

// What the reading skipped or mended, each with its count.
inline constexpr std::string_view blank_lines_warning = "{} blank line(s) were skipped.";
inline constexpr std::string_view continued_lines_warning =
    "{} line(s) without a level number were read as text continuing the line before.";
inline constexpr std::string_view ignored_lines_warning =
    "{} line(s) without a level number have no text to continue and remain in the original GEDCOM only.";
inline constexpr std::string_view unidentified_people_warning =
    "{} person record(s) have no identifier, so no family can link to them.";

// ---------------------------------------------------------------------------------------------
// Loading and decoding

// Whether the path names a ZIP archive: the extension of its final component is "zip" in any
// ASCII case. A name without a dot, or whose only dot is its first character, has no extension.
bool is_gedcom_zip_path(std::string_view path);

// The raw bytes of the GEDCOM: the whole plain file, or the first entry of the archive whose
// lower-cased name ends with ".ged". A plain file's size is checked before it is read, and every
// read stops just past the limit, whatever size a file or an archive entry claims. An archive is
// read from disk as its directory and entries are needed, never loaded whole.
Result<std::string> read_gedcom_input(const std::string& path);

struct DecodedGedcom {
    std::string text;                   // valid UTF-8
    std::vector<std::string> warnings;  // nothing, or the one decoding warning
};

// UTF-16 by byte-order mark, or without one when the text starts with "0" as one 16-bit unit; else
// UTF-8 (leading U+FEFF marks removed); else the set of the last level-1 CHAR line when it is
// ANSEL, code page 1252 (ANSI, cp1252, Windows-1252) or IBMPC (code page 437); else Latin-1 with
// the bytes 0x80-0x9F read as code page 1252 reads them. Never fails.
DecodedGedcom decode_gedcom_text(std::string bytes);

// The bytes after a UTF-16 mark as 16-bit code units; an odd final byte is dropped.
std::u16string decode_gedcom_utf16le(std::string_view bytes);
std::u16string decode_gedcom_utf16be(std::string_view bytes);

// ---------------------------------------------------------------------------------------------
// The parsed model

// Owns the decoded file text and every text the reader had to build (joined names, continued
// notes, prefixed details). Built texts never move once kept.
class GedcomTextStore {
public:
    explicit GedcomTextStore(std::string text);
    GedcomTextStore(const GedcomTextStore&) = delete;
    GedcomTextStore& operator=(const GedcomTextStore&) = delete;

    std::string_view text() const { return text_; }

    // Copies the parts, joined, into the store and answers the kept text.
    std::string_view keep(std::initializer_list<std::string_view> parts);

    // Copies a list of texts (the texts themselves are not copied).
    std::span<const std::string_view> keep_list(std::span<const std::string_view> items);

private:
    void* allocate(std::size_t size, std::size_t alignment);

    std::string text_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_used_ = 0;
    std::size_t block_size_ = 0;
};

struct GedcomEvent {
    std::string_view kind;
    std::string_view date;
    std::string_view place;
    std::string_view detail;
    std::span<const std::string_view> notes;  // also folded into detail once parsing ends
    std::optional<std::string_view> source;
};

struct GedcomMedia {
    std::string_view file;
    std::string_view title;
    std::optional<std::string_view> object;  // the OBJE pointer of a person's media, when not empty
};

struct GedcomPerson {
    std::string_view xref;  // as written; when the record has none, one of the reader's that nothing names
    std::string_view name;
    std::string_view sex;
    std::vector<std::string_view> variants;
    std::vector<std::string_view> notes;
    std::vector<GedcomEvent> events;  // own events, then copies of the events of the families as spouse
    std::vector<GedcomMedia> media;
    std::vector<std::string_view> adoptive_families;  // a set: sorted, no repeats

    bool is_adopted_in(std::string_view family_xref) const;
};

struct GedcomFamily {
    std::string_view xref;
    std::vector<std::string_view> children;
    std::vector<std::string_view> notes;
    std::vector<GedcomEvent> events;
    std::string_view relationship;
    std::optional<std::string_view> husband;
    std::optional<std::string_view> wife;

    // No relationship text, or the word "married" in any ASCII case: nothing says the couple is
    // other than married.
    bool relationship_is_married() const;
};

using GedcomTextMap = std::unordered_map<std::string_view, std::string_view>;

struct ParsedGedcom {
    std::vector<GedcomPerson> people;
    std::vector<GedcomFamily> families;
    std::vector<std::string> warnings;
    std::string_view encoding;
    GedcomTextMap source_titles;        // source xref -> title
    GedcomTextMap source_repositories;  // source xref -> repository xref
    GedcomTextMap repository_names;     // repository xref -> name
    GedcomTextMap shared_notes;         // note xref -> text
    std::unordered_map<std::string_view, GedcomMedia> media_objects;

    // Keeps every text above alive.
    std::shared_ptr<GedcomTextStore> store;
};

// Whether a reading ends with the summary warnings (unresolved notes, repositories, missing
// members, unsupported tags, nameless people, media). The import shows no warning and skips
// them: counting the media alone looks up every referenced file.
enum class GedcomSummary { Included, Skipped };

// Reads, decodes and parses one GEDCOM file (plain or inside a ZIP) into the model, with every
// warning of the preview in order (only the decoding, declared-encoding and line ones when the
// summary is skipped). Fails the same way either way.
Result<ParsedGedcom> parse_gedcom_file(const std::string& path, GedcomSummary summary = GedcomSummary::Included);

// A note that is a pointer (@...@) becomes the shared note's text, or a marker text that counts
// one in `unresolved` when there is no such note. Any other note is answered unchanged.
std::string_view resolve_gedcom_note_reference(std::string_view note, const GedcomTextMap& shared_notes,
                                               std::uint64_t& unresolved, GedcomTextStore& store);

// ---------------------------------------------------------------------------------------------
// Summary counts and media

// Present husbands and wives and every child entry whose text is no person's xref.
std::uint64_t count_missing_family_members(const ParsedGedcom& parsed);

// Repositories that no source points to.
std::uint64_t count_unlinked_repositories(const ParsedGedcom& parsed);

// Media entries of all people, with a non-empty file, that load_gedcom_media_file turns into bytes.
std::uint64_t count_resolvable_gedcom_media(const std::string& gedcom_path, const ParsedGedcom& parsed);

// The bytes behind one media reference: beside a plain GEDCOM (a regular file inside its folder,
// never reached through a link that leads out of it) or an entry of the same ZIP archive.
// Nothing when the reference is refused or names no such file; a message when reading fails.
Result<std::optional<std::string>> load_gedcom_media_file(const std::string& gedcom_path, std::string_view reference);

// The media look-up of one GEDCOM input, keeping the opened archive (or the canonical folder)
// between references. Gives the same outcomes as load_gedcom_media_file.
class GedcomMediaSource {
public:
    explicit GedcomMediaSource(std::string gedcom_path);
    ~GedcomMediaSource();
    GedcomMediaSource(const GedcomMediaSource&) = delete;
    GedcomMediaSource& operator=(const GedcomMediaSource&) = delete;

    Result<std::optional<std::string>> load(std::string_view reference);

    // Whether load would answer bytes, reading the file through without keeping it.
    bool resolves(std::string_view reference);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// ---------------------------------------------------------------------------------------------
// Preview

struct GedcomPreview {
    std::uint64_t people_count = 0;
    std::uint64_t relationship_count = 0;
    std::uint64_t source_count = 0;
    std::vector<std::string> warnings;
    std::string encoding;
    bool operator==(const GedcomPreview&) const = default;
};

// The counts, warnings and declared character set of a GEDCOM file; fails as parse_gedcom_file does.
Result<GedcomPreview> preview_gedcom_file(const std::string& path);

std::string write_gedcom_preview_json(const GedcomPreview& preview);

}  // namespace brevanty

namespace brevanty::json {

template <>
struct Record<GedcomPreview> {
    static constexpr std::string_view name = "GedcomPreview";
    static constexpr auto fields = std::tuple{
        field("peopleCount", &GedcomPreview::people_count),
        field("relationshipCount", &GedcomPreview::relationship_count),
        field("sourceCount", &GedcomPreview::source_count),
        field("warnings", &GedcomPreview::warnings),
        field("encoding", &GedcomPreview::encoding),
    };
};

}  // namespace brevanty::json
