/*
 * Reads and writes model suggestions keyed by issue and model. A load must match key, fingerprint
 * and model. A save upserts on key and model, so a newer fingerprint overwrites the older row, and
 * a later load with the old fingerprint finds nothing. Each save is stamped with the current time.
 */
#include "issues/suggestion_cache.h"

#include "core/clock.h"

namespace brevanty::issues {

Result<std::optional<std::string>> load_cached_issue_suggestion(db::Connection& conn, std::string_view issue_key,
                                                                std::string_view fingerprint, std::string_view model) {
    return conn.query_optional_value<std::string>(
        "SELECT suggestion_json FROM issue_suggestions WHERE issue_key=?1 AND fingerprint=?2 AND model=?3", issue_key,
        fingerprint, model);
}

Status save_issue_suggestion(db::Connection& conn, std::string_view issue_key, std::string_view fingerprint,
                             std::string_view model, std::string_view suggestion_json) {
    // In SQLite, this ON CONFLICT target requires a unique index on (issue_key, model) in the
    // schema.
    auto stored = conn.execute(
        "INSERT INTO issue_suggestions(issue_key,fingerprint,model,suggestion_json,created_at) VALUES(?1,?2,?3,?4,?5) "
        "ON CONFLICT(issue_key,model) DO UPDATE SET fingerprint=excluded.fingerprint,"
        "suggestion_json=excluded.suggestion_json,created_at=excluded.created_at",
        issue_key, fingerprint, model, suggestion_json, now_rfc3339());
    // Only the error is kept; any value the statement returns is dropped.
    if (!stored) return fail(stored.error());
    return {};
}

}  // namespace brevanty::issues
