// The three grades the review gives a finding's severity and confidence, and the place matching
// a candidate's confidence.
#pragma once

#include <array>
#include <string_view>

#include "core/json.h"

namespace brevanty {

inline constexpr std::array<std::string_view, 3> level_texts{"high", "medium", "low"};
inline constexpr json::Words level_words{"Level", level_texts};

}  // namespace brevanty
