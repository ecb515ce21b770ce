// Importing a GEDCOM file (plain or inside a ZIP) into a new tree: every person with its name
// variants, media files, sources, facts and family links, a byte-for-byte copy of the imported
// file, one change entry, and progress messages while it works.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/result.h"
#include "gedcom/gedcom.h"

namespace brevanty {

// One progress message of an import: records of the phase written so far, and its total.
struct ImportProgress {
    std::string phase;
    std::uint64_t completed = 0;
    std::uint64_t total = 0;
    bool operator==(const ImportProgress&) const = default;
};

// The phases, in the order they are sent.
namespace import_phase {
inline constexpr std::string_view reading = "reading";
inline constexpr std::string_view copying = "copying";
inline constexpr std::string_view people = "people";
inline constexpr std::string_view sources = "sources";
inline constexpr std::string_view facts = "facts";
inline constexpr std::string_view relationships = "relationships";
inline constexpr std::string_view finalizing = "finalizing";
inline constexpr std::array<std::string_view, 7> all{reading, copying,       people,    sources,
                                                     facts,   relationships, finalizing};
}  // namespace import_phase
inline constexpr json::Words import_phase_words{"ImportPhase", import_phase::all};

// Receives each progress message as it is sent. Delivery is the receiver's business: a message
// it cannot pass on is dropped and the import goes on.
using ImportProgressSink = std::function<void(const ImportProgress&)>;

// The texts the import writes where the file gives none.
inline constexpr std::string_view unknown_person_name = "Unknown person";
inline constexpr std::string_view imported_source_title = "Imported GEDCOM source";
inline constexpr std::string_view imported_media_name = "Imported media";

// The command `import_gedcom`: parses the file (a file that fails to parse creates nothing),
// creates the tree as importing, copies the file into the tree folder as
// original-import.<extension>, writes every record in one transaction with the change
// "Imported GEDCOM", and marks the tree ready last. Any failure after the tree was created
// removes it again, with every file written for it. Answers the new tree's id.
Result<std::string> import_gedcom_into_new_tree(const std::filesystem::path& data_dir, const std::string& path,
                                                std::string_view name, const ImportProgressSink& progress);

// "original-import." and the extension of the path's last component, case kept; "ged" when it
// has none (no dot, or only a leading one) or the extension is not UTF-8.
std::string import_copy_file_name(const std::string& path);

// The notes of an imported source: "Repository: {name} ({xref})" when the file names the
// repository, "Repository: {xref}" when it does not, and empty text for a source without one.
std::string format_repository_note(const ParsedGedcom& parsed, std::string_view source_xref);

}  // namespace brevanty

namespace brevanty::json {

template <>
struct Record<ImportProgress> {
    static constexpr std::string_view name = "ImportProgress";
    static constexpr auto fields = std::tuple{
        field("phase", &ImportProgress::phase, import_phase_words),
        field("completed", &ImportProgress::completed),
        field("total", &ImportProgress::total),
    };
};

}  // namespace brevanty::json
