/*
 * StoredReviewState tells whether an issue's key and current fingerprint match a stored dismissal,
 * review or birthplace resolution. In by-key mode it answers with one query per lookup. Otherwise
 * it loads each table into a map on first use, and read_all loads all three at once. A stored row
 * whose fingerprint differs from the issue's counts as no match, so changed data reopens an issue.
 * The two free functions set the flags on an issue and append it.
 */
#include "db/rows.h"
#include "issues/issues.h"

namespace brevanty::issues {

namespace {

// Each query selects key then fingerprint with no WHERE clause, because stored_fingerprint_matches
// appends one and reads the fingerprint from column 1.
constexpr std::string_view dismissed_sql = "SELECT issue_key,fingerprint FROM dismissed_issues";
constexpr std::string_view reviewed_sql = "SELECT issue_key,fingerprint FROM reviewed_issues";
constexpr std::string_view birthplace_sql = "SELECT person_id,fingerprint FROM birthplace_resolutions";

}  // namespace

// Reads at most once: a loaded table is kept. On failure the optional stays empty and the next
// call tries again. When a key repeats, the row read last wins.
Status StoredReviewState::read_table(db::Connection& conn, std::optional<Fingerprints>& table,
                                     std::string_view table_sql) {
    if (table) return {};
    Fingerprints rows;
    auto statement = BV_TRY(conn.prepare(table_sql));
    BV_TRY_STATUS(statement.for_each_row([&](const db::Statement& row) -> Status {
        // Reading the key first fixes the order of the two column reads, which inside one call
        // would be unspecified.
        auto stored_key = BV_TRY(row.get<std::string>(0));
        rows.insert_or_assign(std::move(stored_key), BV_TRY(row.get<std::string>(1)));
        return {};
    }));
    table = std::move(rows);
    return {};
}

// Stops at the first failing table; the tables not yet read load on their first lookup.
Status StoredReviewState::read_all() {
    reads_ = Reads::whole_tables;
    BV_TRY_STATUS(read_table(conn_, dismissed_, dismissed_sql));
    BV_TRY_STATUS(read_table(conn_, reviewed_, reviewed_sql));
    return read_table(conn_, birthplace_, birthplace_sql);
}

// By key, the first matching row's fingerprint is compared and no row means false. Otherwise the
// lookup goes through the loaded map: a stored "k"→"f1" checked against "f2" gives false.
Result<bool> StoredReviewState::stored_fingerprint_matches(std::optional<Fingerprints>& table,
                                                           std::string_view table_sql, std::string_view key_column,
                                                           std::string_view key, std::string_view fingerprint) {
    if (reads_ == Reads::by_key) {
        // The column name comes only from the three fixed callers; the key itself is bound as ?1.
        const std::string sql = std::string(table_sql) + " WHERE " + std::string(key_column) + "=?1";
        auto statement = BV_TRY(conn_.prepare(sql));
        BV_TRY_STATUS(statement.bind(1, key));
        if (!BV_TRY(statement.step())) return false;
        return BV_TRY(statement.get<std::string_view>(1)) == fingerprint;
    }
    BV_TRY_STATUS(read_table(conn_, table, table_sql));
    const auto found = table->find(key);
    return found != table->end() && found->second == fingerprint;
}

Result<bool> StoredReviewState::dismissed_fingerprint_matches(std::string_view issue_key,
                                                              std::string_view fingerprint) {
    return stored_fingerprint_matches(dismissed_, dismissed_sql, "issue_key", issue_key, fingerprint);
}

Result<bool> StoredReviewState::reviewed_fingerprint_matches(std::string_view issue_key, std::string_view fingerprint) {
    return stored_fingerprint_matches(reviewed_, reviewed_sql, "issue_key", issue_key, fingerprint);
}

Result<bool> StoredReviewState::birthplace_resolution_fingerprint_matches(std::string_view person_id,
                                                                          std::string_view fingerprint) {
    return stored_fingerprint_matches(birthplace_, birthplace_sql, "person_id", person_id, fingerprint);
}

// Reviewed is true when either the reviewed table or, for a birthplace issue, the first person's
// birthplace resolution matches. A lookup error returns at once and can leave the issue partly
// set.
Status attach_review_state(StoredReviewState& state, Issue& issue) {
    issue.dismissed = BV_TRY(state.dismissed_fingerprint_matches(issue.key, issue.fingerprint));
    issue.reviewed = BV_TRY(state.reviewed_fingerprint_matches(issue.key, issue.fingerprint));
    if (issue.kind == "birthplace" && !issue.person_ids.empty()) {
        const bool classified =
            BV_TRY(state.birthplace_resolution_fingerprint_matches(issue.person_ids.front(), issue.fingerprint));
        issue.reviewed = issue.reviewed || classified;
    }
    return {};
}

// The issue is appended only when every lookup succeeded.
Status push_issue_with_review_state(std::vector<Issue>& list, StoredReviewState& state, Issue issue) {
    BV_TRY_STATUS(attach_review_state(state, issue));
    list.push_back(std::move(issue));
    return {};
}

}  // namespace brevanty::issues
