// The GEDCOM reader on a plain file: loading, decoding, reading the lines into the model, the
// preview's counts and warnings, and the summary counts the import uses.
#include "fuzz_support.h"
#include "gedcom/gedcom.h"

using namespace brevanty;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::write_scratch_file("input.ged", data, size);
    if (auto preview = preview_gedcom_file(path)) (void)write_gedcom_preview_json(*preview);
    if (auto parsed = parse_gedcom_file(path)) {
        (void)count_missing_family_members(*parsed);
        (void)count_unlinked_repositories(*parsed);
        // Media references are looked up beside the file, which must never lead out of its folder.
        (void)count_resolvable_gedcom_media(path, *parsed);
        std::uint64_t unresolved = 0;
        for (const auto& person : parsed->people)
            for (auto note : person.notes)
                (void)resolve_gedcom_note_reference(note, parsed->shared_notes, unresolved, *parsed->store);
    }
    return 0;
}
