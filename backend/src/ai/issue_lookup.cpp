/*
 * Finds the issue a model request is about and turns it into prompt text. find_current_issue opens
 * the tree, looks the issue up inside a deferred read transaction, and releases both on return.
 * join_evidence flattens the evidence list.
 */
#include "ai/issue_lookup.h"

#include "db/tree_db.h"
#include "issues/actions.h"

namespace brevanty::ai::detail {

Result<issues::Issue> find_current_issue(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         std::string_view key) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    auto read = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Deferred));
    return issues::find_current_issue(conn, key);
}

IssueText issue_text(const issues::Issue& issue) {
    return IssueText{issue.title, issue.evidence, issue.explanation};
}

std::string join_evidence(const std::vector<std::string>& evidence) {
    std::string joined;
    for (const auto& line : evidence) {
        // The separator goes before every line but the first. Lines are compared by address, so
        // equal lines are still separated: {"a", "a"} gives "a; a", and an empty list gives "".
        if (&line != &evidence.front()) joined += "; ";
        joined += line;
    }
    return joined;
}

}  // namespace brevanty::ai::detail
