// The light review decisions: dismissals, review marks and separate branches kept apart. They
// are logged (so they raise the revision) but carry no undo data.
#include <algorithm>

#include "core/clock.h"
#include "db/change_log.h"
#include "db/tree_db.h"
#include "issues/actions.h"

namespace brevanty::issues {

namespace {

// Keyed by issue_key. Dismissing an issue again overwrites its fingerprint and time instead of
// adding a row.
constexpr std::string_view upsert_dismissal_sql =
    "INSERT INTO dismissed_issues(issue_key,fingerprint,dismissed_at) VALUES(?1,?2,?3) ON CONFLICT(issue_key) DO "
    "UPDATE SET fingerprint=excluded.fingerprint,dismissed_at=excluded.dismissed_at";
// Same shape and placeholder order as the dismissal upsert, so store_issue_decision can bind
// either one the same way.
constexpr std::string_view upsert_review_mark_sql =
    "INSERT INTO reviewed_issues(issue_key,fingerprint,reviewed_at) VALUES(?1,?2,?3) ON CONFLICT(issue_key) DO "
    "UPDATE SET fingerprint=excluded.fingerprint,reviewed_at=excluded.reviewed_at";
// Yields 1 when the person exists and 0 otherwise.
constexpr std::string_view person_exists_sql = "SELECT EXISTS(SELECT 1 FROM people WHERE id=?1)";
// Keyed by the group fingerprint. Marking the same group again only updates acknowledged_at.
constexpr std::string_view upsert_group_sql =
    "INSERT INTO intentional_disconnected_groups(fingerprint,acknowledged_at) VALUES(?1,?2) ON CONFLICT(fingerprint) "
    "DO UPDATE SET acknowledged_at=excluded.acknowledged_at";
// Deleting a fingerprint that is not stored changes no row, but the caller still logs the change.
constexpr std::string_view delete_group_sql = "DELETE FROM intentional_disconnected_groups WHERE fingerprint=?1";
// Oldest acknowledgment first. Re-marking a group moves it later in the list.
constexpr std::string_view list_groups_sql =
    "SELECT fingerprint FROM intentional_disconnected_groups ORDER BY acknowledged_at";

// One decision about one finding: found afresh, its people's subjects built and the caller's
// fingerprint stored, all in one write transaction.
Status store_issue_decision(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view key,
                            std::string_view fingerprint, std::string_view upsert_sql, std::string_view summary) {
    // The fingerprint stored is the caller's, not the one from the freshly found issue. If the
    // issue is no longer detected, the call fails before anything is written.
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // Immediate takes the write lock before detection, so no other writer can change the tree
    // between finding the issue and storing the decision.
    auto tx = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    const Issue issue = BV_TRY(find_current_issue(conn, key));
    std::vector<ChangeSubject> subjects;
    subjects.reserve(issue.person_ids.size());
    for (const auto& person_id : issue.person_ids)
        subjects.push_back(BV_TRY(db::person_change_subject_by_id(conn, person_id)));
    // Binds key, fingerprint and time to ?1, ?2 and ?3 of whichever upsert was passed in.
    BV_TRY(conn.execute(upsert_sql, key, fingerprint, now_rfc3339()));
    BV_TRY(db::record_change(conn, summary, db::change_kind::manual, subjects));
    return tx.commit();
}

// The subject is labelled only with the member count; the member ids themselves are not logged.
ChangeSubject branch_subject(std::size_t members) {
    return db::make_plain_change_subject(db::subject_kind::branch,
                                         db::branch_subject_label(static_cast<int64_t>(members)));
}

}  // namespace

// Runs detection for this key alone and takes the first finding. An empty result means the issue
// no longer exists.
Result<Issue> find_current_issue(db::Connection& conn, std::string_view key) {
    auto list = BV_TRY(detect_issues_with_key(conn, key));
    if (list.empty()) return fail(std::string(issue_gone_message));
    return std::move(list.front());
}

Status dismiss_issue(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view key,
                     std::string_view fingerprint) {
    return store_issue_decision(data_dir, tree_id, key, fingerprint, upsert_dismissal_sql,
                                db::change_summary::dismissed_review_item);
}

Status mark_issue_reviewed(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view key,
                           std::string_view fingerprint) {
    return store_issue_decision(data_dir, tree_id, key, fingerprint, upsert_review_mark_sql,
                                db::change_summary::marked_review_item_reviewed);
}

// The fingerprint is the sorted ids joined with '|', so ["p2","p1"] and ["p1","p2"] both give
// "p1|p2". This lets marking and unmarking match regardless of the order the members arrive in.
Result<std::string> disconnected_group_fingerprint(std::span<const std::string> member_ids) {
    if (member_ids.size() < 2) return fail(std::string(branch_too_small_message));
    std::vector<std::string_view> sorted(member_ids.begin(), member_ids.end());
    std::ranges::sort(sorted);
    // After sorting, any repeated id sits next to its twin, so one adjacent_find catches every
    // duplicate.
    if (std::ranges::adjacent_find(sorted) != sorted.end()) return fail(std::string(branch_repeats_person_message));
    std::string joined;
    for (const auto id : sorted) {
        if (!joined.empty()) joined += '|';
        joined += id;
    }
    return joined;
}

Status store_intentional_disconnected_group(const std::filesystem::path& data_dir, std::string_view tree_id,
                                            const std::vector<std::string>& member_ids) {
    // An invalid member list fails here, before the database is opened.
    const std::string fingerprint = BV_TRY(disconnected_group_fingerprint(member_ids));
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    // The members are read before the write: the write lock is taken first.
    auto tx = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    // A single missing member fails the whole call, and the uncommitted transaction leaves no
    // group row.
    for (const auto& id : member_ids)
        if (BV_TRY(conn.query_value<int64_t>(person_exists_sql, id)) == 0)
            return fail(std::string(branch_person_missing_message));
    BV_TRY(conn.execute(upsert_group_sql, fingerprint, now_rfc3339()));
    BV_TRY(db::record_change(conn, db::change_summary::marked_branch_intentional, db::change_kind::manual,
                             {branch_subject(member_ids.size())}));
    return tx.commit();
}

Status unmark_disconnected_group(const std::filesystem::path& data_dir, std::string_view tree_id,
                                 const std::vector<std::string>& member_ids) {
    // Unmarking checks only the list's shape, not whether the members still exist. The row is
    // matched by fingerprint alone.
    const std::string fingerprint = BV_TRY(disconnected_group_fingerprint(member_ids));
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    auto tx = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    BV_TRY(conn.execute(delete_group_sql, fingerprint));
    BV_TRY(db::record_change(conn, db::change_summary::reopened_branch, db::change_kind::manual,
                             {branch_subject(member_ids.size())}));
    return tx.commit();
}

// Reads with no explicit transaction and returns the stored fingerprints in acknowledgment order.
Result<std::vector<std::string>> list_intentional_group_fingerprints(const std::filesystem::path& data_dir,
                                                                     std::string_view tree_id) {
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    std::vector<std::string> fingerprints;
    auto statement = BV_TRY(conn.prepare(list_groups_sql));
    BV_TRY_STATUS(statement.for_each_row([&](const db::Statement& row) -> Status {
        fingerprints.push_back(BV_TRY(row.get<std::string>(0)));
        return {};
    }));
    return fingerprints;
}

}  // namespace brevanty::issues
