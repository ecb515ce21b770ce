// The summary warnings appended once parsing ends. Internal to the GEDCOM module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/gedcom.h"

namespace brevanty::gedcom_detail {

// Person xref -> position in `people`: an open-addressing table of positions, a few bytes per
// person, where a map of nodes would cost more memory than the people's names.
class PersonIndex {
public:
    // Indexes every person; answers false when an xref is empty or repeated (the first of a
    // repeated xref is the one found).
    bool build(const std::vector<GedcomPerson>& people);

    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The position of the person with this xref, or `none`.
    std::size_t position_of(std::string_view xref) const;
    bool contains(std::string_view xref) const { return position_of(xref) != none; }

private:
    const std::vector<GedcomPerson>* people_ = nullptr;
    std::vector<std::uint32_t> slots_;  // position + 1; 0 marks a free slot
};

// One key of the unsupported-tag tally ("INDI:_UID", "_LOC") with its count.
struct UnsupportedTag {
    std::string key;
    std::uint64_t count = 0;
};

struct ReadTotals {
    std::uint64_t unresolved_notes = 0;
    std::vector<UnsupportedTag> unsupported_tags;  // in the order their warnings appear
};

std::uint64_t count_missing_family_members(const ParsedGedcom& parsed, const PersonIndex& index);

// Appends the warnings that follow the decoding and declared-encoding ones, in their order.
void append_summary_warnings(ParsedGedcom& parsed, const ReadTotals& totals, const PersonIndex& index,
                             const std::string& gedcom_path);

}  // namespace brevanty::gedcom_detail
