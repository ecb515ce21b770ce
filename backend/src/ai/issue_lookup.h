// The issue an explanation or suggestion is about, found in a fresh detection.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ai/ai.h"
#include "issues/issues.h"

namespace brevanty::ai::detail {

inline constexpr std::string_view issue_gone_message = "Issue is no longer present";

// Runs the detection (its message unchanged) and takes the first issue with exactly this key.
Result<issues::Issue> find_current_issue(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         std::string_view key);

IssueText issue_text(const issues::Issue& issue);

// The evidence lines joined with "; ".
std::string join_evidence(const std::vector<std::string>& evidence);

}  // namespace brevanty::ai::detail
