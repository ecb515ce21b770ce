// Approving a change for one finding: the checks of the change against the finding as it is now,
// and the removal or edit of the conflicting fact. The merge is merge.cpp's.
#include <algorithm>

#include "db/change_log.h"
#include "db/people.h"
#include "db/rows.h"
#include "db/tree_db.h"
#include "issues/actions.h"

namespace brevanty::issues {

namespace {

// The finding a change is approved for, found afresh in the caller's transaction; a dismissed one
// must be looked at again first.
Result<Issue> find_approvable_issue(db::Connection& conn, std::string_view key) {
    Issue issue = BV_TRY(find_current_issue(conn, key));
    if (issue.dismissed) return fail(std::string(dismissed_issue_message));
    return issue;
}

// Opens the tree and takes the write lock before the detection, so the finding checked is the
// one the change is written against.
template <typename Approve>
Result<std::string> in_write_transaction(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         Approve&& approve) {
    // Immediate begins the transaction already holding SQLite's write lock, so no other writer can
    // change the tree between the detection inside approve and its writes. On any failure, the
    // function returns before commit.
    auto conn = BV_TRY(db::open_tree_db(data_dir, tree_id));
    auto tx = BV_TRY(db::Transaction::begin(conn, db::Transaction::Behavior::Immediate));
    std::string change_id = BV_TRY(approve(conn));
    BV_TRY_STATUS(tx.commit());
    return change_id;
}

// The stale message is a parameter; this file always passes suggestion_stale_message.
Status check_revision(db::Connection& conn, int64_t expected_revision, std::string_view stale_message) {
    if (BV_TRY(db::read_tree_revision(conn)) != expected_revision) return fail(std::string(stale_message));
    return {};
}

// The fact and the subject of its person, after the revision check.
struct FactToChange {
    Fact fact;
    ChangeSubject subject;
};

// The revision is checked before anything is read, so a stale view fails without touching the
// fact. The person's subject is read now, before any delete, so the log can still name the person
// afterwards. The SQL text is built once, on the first call.
Result<FactToChange> read_fact_to_change(db::Connection& conn, std::string_view fact_id, int64_t expected_revision) {
    BV_TRY_STATUS(check_revision(conn, expected_revision, suggestion_stale_message));
    static const std::string sql = "SELECT " + std::string(db::detail::fact_columns) + " FROM facts WHERE id=?1";
    auto facts = BV_TRY(db::detail::query_rows<Fact>(conn, sql, db::detail::read_fact_row, fact_id));
    if (facts.empty()) return fail(std::string(db::no_rows_message));
    ChangeSubject subject = BV_TRY(db::person_change_subject_by_id(conn, facts.front().person_id));
    return FactToChange{std::move(facts.front()), std::move(subject)};
}

Result<std::string> apply_merge_resolution(db::Connection& conn, const Issue& issue, int64_t expected_revision,
                                           const ResolutionInput& resolution) {
    // Checks run in this order, each failing with its own message: both people chosen, the issue
    // is a duplicate finding of exactly two people, the choice is that pair in either order, and a
    // merge plan is given. With person_ids [p1, p2], survivor p2 and duplicate p1 pass, while
    // survivor p1 and duplicate p1 fail as a mismatch.
    if (!resolution.survivor_id) return fail(std::string(choose_survivor_message));
    if (!resolution.duplicate_id) return fail(std::string(choose_duplicate_message));
    if (issue.kind != "duplicate" || issue.person_ids.size() != 2)
        return fail(std::string(not_a_duplicate_pair_message));
    const auto& a = issue.person_ids[0];
    const auto& b = issue.person_ids[1];
    const auto& survivor = *resolution.survivor_id;
    const auto& duplicate = *resolution.duplicate_id;
    if (!((survivor == a && duplicate == b) || (survivor == b && duplicate == a)))
        return fail(std::string(merge_mismatch_message));
    if (!resolution.merge_plan) return fail(std::string(merge_plan_missing_message));
    return merge_duplicate_people(conn, survivor, duplicate, expected_revision, *resolution.merge_plan);
}

Result<std::string> apply_fact_resolution(db::Connection& conn, const Issue& issue, int64_t expected_revision,
                                          const ResolutionInput& resolution) {
    // Only the fact the finding itself proposes may be changed, and only by removal or update.
    if (!issue.proposed_fact_id) return fail(std::string(needs_manual_review_message));
    const std::string& fact_id = *issue.proposed_fact_id;
    if (resolution.fact_id != fact_id) return fail(std::string(change_mismatch_message));
    if (resolution.operation == remove_fact_operation) return apply_fact_removal(conn, fact_id, expected_revision);
    if (resolution.operation != update_fact_operation) return fail(std::string(unsupported_change_message));
    // Values the user left out keep the fact's current ones.
    const Person person = BV_TRY(db::read_person_detail(conn, issue.person_ids.front()));
    // The fact is looked up among the first person's facts, so a fact already gone fails with
    // fact_gone_message before apply_fact_edit checks the revision.
    const auto fact = std::ranges::find(person.facts, fact_id, &Fact::id);
    if (fact == person.facts.end()) return fail(std::string(fact_gone_message));
    return apply_fact_edit(conn, fact_id, expected_revision, resolution.date_text.value_or(fact->date_text),
                           resolution.place.value_or(fact->place), resolution.detail.value_or(fact->detail));
}

}  // namespace

Result<std::string> apply_fact_removal(db::Connection& conn, std::string_view fact_id, int64_t expected_revision) {
    const FactToChange target = BV_TRY(read_fact_to_change(conn, fact_id, expected_revision));
    BV_TRY(conn.execute("DELETE FROM facts WHERE id=?1", fact_id));
    // A person's preferred birth fact never names a fact that is gone.
    BV_TRY(conn.execute("UPDATE people SET preferred_birth_fact_id=NULL WHERE id=?1 AND preferred_birth_fact_id=?2",
                        target.fact.person_id, fact_id));
    // The change is logged with the removed fact's JSON and its id, so an undo has the whole fact
    // to restore.
    return db::record_change(conn, db::change_summary::approved_remove_fact, db::change_kind::suggestion,
                             {target.subject}, write_stored_fact_json(target.fact), fact_id);
}

Result<std::string> apply_fact_edit(db::Connection& conn, std::string_view fact_id, int64_t expected_revision,
                                    std::string_view date_text, std::string_view place, std::string_view detail) {
    const FactToChange target = BV_TRY(read_fact_to_change(conn, fact_id, expected_revision));
    // Starts from a copy so the logged after-JSON keeps every field that was not edited; the
    // before-JSON is the fact as read.
    Fact edited = target.fact;
    edited.date_text = date_text;
    edited.place = place;
    edited.detail = detail;
    BV_TRY(conn.execute("UPDATE facts SET date_text=?2,place=?3,detail=?4 WHERE id=?1", fact_id, date_text, place,
                        detail));
    return db::record_change(conn, db::change_summary::approved_edit_fact, db::change_kind::suggestion,
                             {target.subject}, write_stored_fact_json(target.fact), write_stored_fact_json(edited));
}

Result<std::string> approve_issue(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view key,
                                  int64_t expected_revision) {
    return in_write_transaction(data_dir, tree_id, [&](db::Connection& conn) -> Result<std::string> {
        const Issue issue = BV_TRY(find_approvable_issue(conn, key));
        // Offers only removal; edits and merges go through apply_issue_resolution_blocking.
        if (!issue.proposed_fact_id) return fail(std::string(no_safe_change_message));
        return apply_fact_removal(conn, *issue.proposed_fact_id, expected_revision);
    });
}

Result<std::string> apply_issue_resolution_blocking(const std::filesystem::path& data_dir, std::string_view tree_id,
                                                    std::string_view key, int64_t expected_revision,
                                                    const ResolutionInput& resolution) {
    return in_write_transaction(data_dir, tree_id, [&](db::Connection& conn) -> Result<std::string> {
        const Issue issue = BV_TRY(find_approvable_issue(conn, key));
        // The operation alone selects the merge path; every other operation goes to the fact path,
        // which rejects unknown ones.
        if (resolution.operation == merge_people_operation)
            return apply_merge_resolution(conn, issue, expected_revision, resolution);
        return apply_fact_resolution(conn, issue, expected_revision, resolution);
    });
}

Result<std::string> resolve_birthplace_conflict_blocking(const std::filesystem::path& data_dir,
                                                         std::string_view tree_id, std::string_view key,
                                                         int64_t expected_revision,
                                                         const BirthplaceResolutionInput& resolution) {
    return in_write_transaction(data_dir, tree_id, [&](db::Connection& conn) -> Result<std::string> {
        // Uses find_current_issue rather than the approvable check, so a dismissed finding gets
        // the birthplace-specific message instead of dismissed_issue_message.
        const Issue issue = BV_TRY(find_current_issue(conn, key));
        if (issue.kind != "birthplace" || issue.dismissed) return fail(std::string(birthplace_not_open_message));
        // The fingerprint stored is the one detected now, never one the page sent.
        return resolve_birthplace_variation(conn, issue.person_ids.front(), issue.fingerprint, expected_revision,
                                            resolution);
    });
}

}  // namespace brevanty::issues
