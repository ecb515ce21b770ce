// Writing the assembled places into a new gazetteer file.
#pragma once

#include <filesystem>
#include <vector>

#include "assemble.h"
#include "core/result.h"

namespace gazetteer_builder {

struct WriteCounts {
    std::size_t places = 0;
    std::size_t names = 0;
};

// The rows of the two tables of short forms: abbreviations, and the codes of divisions.
struct ShortForms {
    const std::vector<AbbreviationRow>& abbreviations;
    const std::vector<AbbreviationRow>& division_codes;
};

// Writes the file whole, search and spelling indexes included, under a temporary name beside `file`, and
// only then puts it in place, so a failed or cut-short build never leaves a partial gazetteer.
brevanty::Result<WriteCounts> write_gazetteer(std::vector<BuiltPlace> places, const std::vector<AreaMember>& members,
                                              const ShortForms& short_forms, const std::filesystem::path& file);

}  // namespace gazetteer_builder
