#include <sqlite3.h>

#include "issues/issues.h"

namespace brevanty::issues {

namespace {

constexpr std::string_view dismissed_sql = "SELECT fingerprint FROM dismissed_issues WHERE issue_key=?1";
constexpr std::string_view reviewed_sql = "SELECT fingerprint FROM reviewed_issues WHERE issue_key=?1";
constexpr std::string_view birthplace_sql = "SELECT fingerprint FROM birthplace_resolutions WHERE person_id=?1";

}  // namespace

// Each reader's statement is prepared on first use and reset for every later one: a run asks
// once or twice per finding.
Result<bool> StoredReviewState::stored_fingerprint_matches(std::optional<db::Statement>& statement,
                                                           std::string_view sql, std::string_view key,
                                                           std::string_view fingerprint) {
    if (!statement) statement = BV_TRY(conn_.prepare(sql));
    sqlite3_reset(statement->handle());
    BV_TRY_STATUS(statement->bind(1, key));
    if (!BV_TRY(statement->step())) return false;
    return BV_TRY(statement->get<std::string>(0)) == fingerprint;
}

Result<bool> StoredReviewState::dismissed_fingerprint_matches(std::string_view issue_key,
                                                              std::string_view fingerprint) {
    return stored_fingerprint_matches(dismissed_, dismissed_sql, issue_key, fingerprint);
}

Result<bool> StoredReviewState::reviewed_fingerprint_matches(std::string_view issue_key,
                                                             std::string_view fingerprint) {
    return stored_fingerprint_matches(reviewed_, reviewed_sql, issue_key, fingerprint);
}

Result<bool> StoredReviewState::birthplace_resolution_fingerprint_matches(std::string_view person_id,
                                                                          std::string_view fingerprint) {
    return stored_fingerprint_matches(birthplace_, birthplace_sql, person_id, fingerprint);
}

Status push_issue_with_review_state(std::vector<Issue>& list, StoredReviewState& state, Issue issue) {
    issue.dismissed = BV_TRY(state.dismissed_fingerprint_matches(issue.key, issue.fingerprint));
    issue.reviewed = BV_TRY(state.reviewed_fingerprint_matches(issue.key, issue.fingerprint));
    if (issue.kind == "birthplace" && !issue.person_ids.empty()) {
        const bool classified =
            BV_TRY(state.birthplace_resolution_fingerprint_matches(issue.person_ids.front(), issue.fingerprint));
        issue.reviewed = issue.reviewed || classified;
    }
    list.push_back(std::move(issue));
    return {};
}

}  // namespace brevanty::issues
