// The issue an explanation or suggestion is about, found in a fresh detection.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ai/issue_advice.h"
#include "issues/issues.h"

namespace brevanty::ai::detail {

// Opens the tree and, in one read transaction, detects its issues and takes the first with
// exactly this key ("Issue is no longer present" when none). The connection is closed again
// before the model is asked.
Result<issues::Issue> find_current_issue(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         std::string_view key);

IssueText issue_text(const issues::Issue& issue);

// The evidence lines joined with "; ".
std::string join_evidence(const std::vector<std::string>& evidence);

}  // namespace brevanty::ai::detail
