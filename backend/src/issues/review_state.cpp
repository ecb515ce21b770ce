#include <sqlite3.h>

#include "issues/issues.h"

namespace brevanty::issues {

namespace {

constexpr const char* dismissed_sql = "SELECT fingerprint FROM dismissed_issues WHERE issue_key=?1";
constexpr const char* reviewed_sql = "SELECT fingerprint FROM reviewed_issues WHERE issue_key=?1";
constexpr const char* birthplace_sql = "SELECT fingerprint FROM birthplace_resolutions WHERE person_id=?1";

}  // namespace

StoredReviewState::~StoredReviewState() {
    sqlite3_finalize(dismissed_);
    sqlite3_finalize(reviewed_);
    sqlite3_finalize(birthplace_);
}

Result<bool> StoredReviewState::stored_fingerprint_matches(sqlite3_stmt*& statement, const char* sql,
                                                           std::string_view key, std::string_view fingerprint) {
    if (!statement && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(statement);
    bool matches = false;
    if (step == SQLITE_ROW) {
        const auto* stored = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
        matches = std::string_view(stored ? stored : "", length) == fingerprint;
    } else if (step != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        return fail(std::move(message));
    }
    sqlite3_reset(statement);
    return matches;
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
