// How a hit compares with what the user asked for: evidence notes and the final confidence.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "research/records.h"

namespace brevanty::research {

// The year a date text starts with: four digits ("1850-03-02" gives 1850, "0850" gives 850) or a
// sign and three digits ("-045" gives -45); none for anything else ("abt 1850", "185", "").
std::optional<int32_t> leading_year(std::string_view date);

// Appends the evidence notes of one hit and sets its confidence, in place.
void grade_hit(ResultItem& hit, const Query& query);

inline void grade_hits(std::vector<ResultItem>& hits, const Query& query) {
    for (auto& hit : hits) grade_hit(hit, query);
}

}  // namespace brevanty::research
