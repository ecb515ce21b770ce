// The GEDCOM reader on a ZIP archive: finding the GEDCOM entry, reading it within the size limit,
// parsing it, and looking up the media it names among the archive's entries.
#include "fuzz_support.h"
#include "gedcom/gedcom.h"

using namespace brevanty;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::write_scratch_file("input.zip", data, size);
    auto parsed = parse_gedcom_file(path);
    if (!parsed) return 0;
    (void)count_resolvable_gedcom_media(path, *parsed);
    GedcomMediaSource media(path);
    for (const auto& person : parsed->people)
        for (const auto& item : person.media) (void)media.load(item.file);
    return 0;
}
