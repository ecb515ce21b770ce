#include "ai/issue_lookup.h"

#include <algorithm>

namespace brevanty::ai::detail {

Result<issues::Issue> find_current_issue(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         std::string_view key) {
    auto found = BV_TRY(issues::detect_issues(data_dir, tree_id));
    auto it = std::ranges::find(found, key, &issues::Issue::key);
    if (it == found.end()) return fail(std::string(issue_gone_message));
    return std::move(*it);
}

IssueText issue_text(const issues::Issue& issue) {
    return IssueText{issue.title, issue.evidence, issue.explanation};
}

std::string join_evidence(const std::vector<std::string>& evidence) {
    std::string joined;
    for (const auto& line : evidence) {
        if (&line != &evidence.front()) joined += "; ";
        joined += line;
    }
    return joined;
}

}  // namespace brevanty::ai::detail
