/*
 * Builds a preview of a GEDCOM file by parsing it fully, then counting its people, relationships
 * and sources, and passing on the reader's warnings and declared encoding; the preview is written
 * out as JSON.
 */
#include "gedcom/gedcom.h"

namespace brevanty {

namespace {

// The links the family records describe: each child to each present spouse, and the couple.
std::uint64_t relationship_count(const std::vector<GedcomFamily>& families) {
    std::uint64_t count = 0;
    for (const GedcomFamily& family : families) {
        const std::uint64_t spouses = (family.husband ? 1 : 0) + (family.wife ? 1 : 0);
        // Each child links to each present spouse, and a couple adds one link: two spouses and
        // three children give 3 × 2 + 1 = 7, one spouse gives 3, no spouse gives 0.
        count += family.children.size() * spouses + (spouses == 2 ? 1 : 0);
    }
    return count;
}

}  // namespace

Result<GedcomPreview> preview_gedcom_file(const std::string& path) {
    const ParsedGedcom parsed = BV_TRY(parse_gedcom_file(path));
    GedcomPreview preview;
    preview.people_count = parsed.people.size();
    preview.relationship_count = relationship_count(parsed.families);
    // Counts source records with an identifier, as the reader keeps a title entry for each of
    // them.
    preview.source_count = parsed.source_titles.size();
    preview.warnings = parsed.warnings;
    preview.encoding = std::string(parsed.encoding);
    return preview;
}

std::string write_gedcom_preview_json(const GedcomPreview& preview) {
    return json::to_json(preview);
}

}  // namespace brevanty
