// Merging the duplicate of a flagged pair into the survivor by the user's plan, with a snapshot
// of everything the merge changes or deletes, so that undo gives both people back as they were.
#include <algorithm>
#include <unordered_map>

#include "core/ids.h"
#include "core/text.h"
#include "db/change_log.h"
#include "db/people.h"
#include "db/relationships.h"
#include "db/rows.h"
#include "db/undo.h"
#include "issues/actions.h"

namespace brevanty::issues {

namespace {

// Roles shown for the two people in the recorded change.
constexpr std::string_view kept_role = "Kept";
constexpr std::string_view merged_role = "Merged";
constexpr std::string_view merged_notes_heading = "Merged notes from ";

constexpr std::string_view attachments_of_person_sql =
    "SELECT id,person_id,name,relative_path,content_type,created_at FROM attachments WHERE person_id=?1";
constexpr std::string_view move_fact_sql = "UPDATE facts SET person_id=?1 WHERE id=?2";
constexpr std::string_view insert_name_sql = "INSERT INTO names(id,person_id,value) VALUES(?1,?2,?3)";
constexpr std::string_view update_survivor_sql =
    "UPDATE people SET name=?1,preferred_birth_fact_id=?2,version=version+1 WHERE id=?3";
constexpr std::string_view update_survivor_with_notes_sql =
    "UPDATE people SET name=?1,notes=?2,preferred_birth_fact_id=?3,version=version+1 WHERE id=?4";
constexpr std::string_view move_attachments_sql = "UPDATE attachments SET person_id=?1 WHERE person_id=?2";
constexpr std::string_view delete_link_sql = "DELETE FROM relationships WHERE id=?1";
// True when another row already has the same ends, kind and source; COALESCE makes a null source
// equal to an empty one.
constexpr std::string_view same_link_exists_sql =
    "SELECT EXISTS(SELECT 1 FROM relationships WHERE id<>?1 AND from_id=?2 AND to_id=?3 AND kind=?4 AND "
    "COALESCE(source_id,'')=COALESCE(?5,''))";
constexpr std::string_view move_link_sql = "UPDATE relationships SET from_id=?1,to_id=?2 WHERE id=?3";
constexpr std::string_view delete_person_sql = "DELETE FROM people WHERE id=?1";
// Changes the home person only when it is the duplicate.
constexpr std::string_view move_home_person_sql = "UPDATE meta SET value=?1 WHERE key='home_person_id' AND value=?2";

// Everything the merge touches, as it was before any write.
Result<MergeSnapshot> read_merge_snapshot(db::Connection& conn, std::string_view survivor_id,
                                          std::string_view duplicate_id) {
    MergeSnapshot snapshot;
    snapshot.survivor = BV_TRY(db::read_person_detail(conn, survivor_id));
    snapshot.duplicate = BV_TRY(db::read_person_detail(conn, duplicate_id));
    // Only links with either person at an end are kept, including links between the two.
    for (auto& link : BV_TRY(db::list_tree_relationships(conn))) {
        const bool touches = link.from_id == survivor_id || link.to_id == survivor_id || link.from_id == duplicate_id ||
                             link.to_id == duplicate_id;
        if (touches) snapshot.relationships.push_back(std::move(link));
    }
    // Attachments of both people, since the duplicate's move to the survivor below.
    for (const auto person_id : {survivor_id, duplicate_id})
        BV_TRY_STATUS(db::detail::append_rows(snapshot.attachments, conn, attachments_of_person_sql,
                                              db::detail::read_attachment_row, person_id));
    // The classifications, the place decisions of both people's facts and the home person: the
    // cascade of the duplicate's deletion would otherwise take them beyond undo's reach.
    BV_TRY_STATUS(db::read_merge_snapshot_extras(conn, snapshot));
    return snapshot;
}

// ---------------------------------------------------------------------------------------------
// The plan's checks

bool is_recorded_name(const MergeSnapshot& snapshot, std::string_view name) {
    // Exact comparison against each person's name and variants, so a case difference does not
    // match.
    for (const Person* person : {&snapshot.survivor, &snapshot.duplicate})
        if (person->name == name || std::ranges::find(person->variants, name) != person->variants.end()) return true;
    return false;
}

// Each decision's value must be one of merge_decisions; no decisions at all passes.
bool decisions_valid(const MergePlanInput& plan) {
    return std::ranges::all_of(plan.decisions, [](const auto& decision) {
        return std::ranges::find(merge_decisions, decision.second) != merge_decisions.end();
    });
}

// The fact must belong to one of the two people and be of kind birth.
bool is_recorded_birth_fact(const MergeSnapshot& snapshot, std::string_view fact_id) {
    for (const Person* person : {&snapshot.survivor, &snapshot.duplicate})
        for (const auto& fact : person->facts)
            if (fact.id == fact_id && fact.kind == "birth") return true;
    return false;
}

// Checks run in this order and the first failure is returned; an absent preferred birth fact
// passes.
Status check_plan(const MergeSnapshot& snapshot, const MergePlanInput& plan) {
    if (is_blank(plan.primary_name) || !is_recorded_name(snapshot, plan.primary_name))
        return fail(std::string(merge_primary_name_message));
    if (!decisions_valid(plan)) return fail(std::string(merge_decision_message));
    if (plan.preferred_birth_fact_id && !is_recorded_birth_fact(snapshot, *plan.preferred_birth_fact_id))
        return fail(std::string(merge_birth_fact_message));
    return {};
}

// ---------------------------------------------------------------------------------------------
// The writes

// Kind, date text, place, detail and source joined by U+001F; an absent source is marked apart
// from every present one.
std::string fact_signature(const Fact& fact) {
    std::string signature;
    // The separator keeps parts apart, so kind "ab" with date "c" differs from kind "a" with date
    // "bc".
    for (const std::string* part : {&fact.kind, &fact.date_text, &fact.place, &fact.detail}) {
        signature += *part;
        signature += '\x1f';
    }
    signature += fact.source_id ? "+" + *fact.source_id : "-";
    return signature;
}

// Moves the duplicate's facts the survivor lacks. Answers, for each duplicate fact left behind
// (to go with the duplicate), the id of the kept fact with the same signature.
Result<std::unordered_map<std::string, std::string>> move_facts(db::Connection& conn, const MergeSnapshot& snapshot) {
    std::unordered_map<std::string, std::string> kept_by_signature;
    // Among survivor facts with equal signatures the first id stays, since emplace does not
    // overwrite.
    for (const auto& fact : snapshot.survivor.facts) kept_by_signature.emplace(fact_signature(fact), fact.id);
    std::unordered_map<std::string, std::string> twin_of;
    for (const auto& fact : snapshot.duplicate.facts) {
        // A moved duplicate fact registers its own id here, so a later duplicate fact with the
        // same signature is twinned with it rather than with a survivor fact.
        auto [kept, added] = kept_by_signature.emplace(fact_signature(fact), fact.id);
        if (!added) {
            twin_of.emplace(fact.id, kept->second);
            continue;
        }
        // Only facts without a twin move; the rest stay on the duplicate.
        BV_TRY(conn.execute(move_fact_sql, snapshot.survivor.id, fact.id));
    }
    return twin_of;
}

Status add_names(db::Connection& conn, const MergeSnapshot& snapshot, std::string_view primary_name) {
    const auto& survivor = snapshot.survivor;
    // Views into the snapshot; comparisons ignore ASCII case only.
    std::vector<std::string_view> known(survivor.variants.begin(), survivor.variants.end());
    auto is_known = [&](std::string_view name) {
        return std::ranges::any_of(known, [&](std::string_view k) { return equals_ignoring_ascii_case(k, name); });
    };
    auto add = [&](std::string_view name) -> Status {
        // Recording the name first keeps a repeat among the offered names from being inserted
        // twice.
        known.push_back(name);
        BV_TRY(conn.execute(insert_name_sql, new_record_id(), survivor.id, name));
        return {};
    };
    // The duplicate's name is offered first, then its variants, each skipped if blank, already
    // known or equal to the survivor's name.
    std::vector<std::string_view> offered{snapshot.duplicate.name};
    offered.insert(offered.end(), snapshot.duplicate.variants.begin(), snapshot.duplicate.variants.end());
    for (const auto name : offered) {
        if (is_blank(name) || is_known(name) || equals_ignoring_ascii_case(name, survivor.name)) continue;
        BV_TRY_STATUS(add(name));
    }
    // The survivor's old name stays findable when the primary name replaces it.
    if (!equals_ignoring_ascii_case(survivor.name, primary_name) && !is_known(survivor.name))
        BV_TRY_STATUS(add(survivor.name));
    return {};
}

Status update_survivor(db::Connection& conn, const MergeSnapshot& snapshot, const MergePlanInput& plan,
                       const std::optional<std::string>& preferred_birth_fact_id) {
    const auto& survivor = snapshot.survivor;
    const auto& duplicate = snapshot.duplicate;
    // With blank duplicate notes the survivor's notes are left as they are.
    if (is_blank(duplicate.notes)) {
        BV_TRY(conn.execute(update_survivor_sql, plan.primary_name, preferred_birth_fact_id, survivor.id));
        return {};
    }
    // With survivor notes "A" and a duplicate named Jo with notes "B", the result is "A", a blank
    // line, "Merged notes from Jo:" and "B" on the next line; blank survivor notes give just the
    // heading and "B".
    std::string notes = is_blank(survivor.notes) ? std::string() : survivor.notes + "\n\n";
    notes += merged_notes_heading;
    notes += duplicate.name;
    notes += ":\n";
    notes += duplicate.notes;
    BV_TRY(
        conn.execute(update_survivor_with_notes_sql, plan.primary_name, notes, preferred_birth_fact_id, survivor.id));
    return {};
}

// Each link of the snapshot, in order, against the table as the earlier links left it: a link
// between the two, or one the survivor has already, goes; one of the duplicate moves over.
Status move_links(db::Connection& conn, const MergeSnapshot& snapshot) {
    const std::string& survivor = snapshot.survivor.id;
    const std::string& duplicate = snapshot.duplicate.id;
    for (const auto& link : snapshot.relationships) {
        // Ends naming the duplicate are redirected to the survivor before the repeat test.
        const std::string& from = link.from_id == duplicate ? survivor : link.from_id;
        const std::string& to = link.to_id == duplicate ? survivor : link.to_id;
        // A link between the two people or a self-link collapses to from == to and is deleted
        // without a query; the query skips this link's own row.
        const bool repeated = from == to || BV_TRY(conn.query_value<int64_t>(same_link_exists_sql, link.id, from, to,
                                                                             link.kind, link.source_id)) != 0;
        // Whichever comes first, the survivor's own link stays and the duplicate's copy is
        // deleted, since an unmoved duplicate link does not match the survivor's. An unrepeated
        // link touching only the survivor is left as it is.
        if (repeated) BV_TRY(conn.execute(delete_link_sql, link.id));
        else if (link.from_id == duplicate || link.to_id == duplicate)
            BV_TRY(conn.execute(move_link_sql, from, to, link.id));
    }
    return {};
}

}  // namespace

Result<std::string> merge_duplicate_people(db::Connection& conn, std::string_view survivor_id,
                                           std::string_view duplicate_id, int64_t expected_revision,
                                           const MergePlanInput& plan) {
    // Rejected before any read.
    if (survivor_id == duplicate_id) return fail(std::string(merge_same_person_message));
    // The snapshot read, revision check and plan check all come before the first write, so a
    // failure up to here changes nothing.
    MergeSnapshot snapshot = BV_TRY(read_merge_snapshot(conn, survivor_id, duplicate_id));
    if (BV_TRY(db::read_tree_revision(conn)) != expected_revision) return fail(std::string(merge_stale_message));
    BV_TRY_STATUS(check_plan(snapshot, plan));

    // Facts, attachments and links move before the duplicate's row is deleted, so the cascade of
    // that deletion does not reach them.
    const auto twin_of = BV_TRY(move_facts(conn, snapshot));
    BV_TRY_STATUS(add_names(conn, snapshot, plan.primary_name));
    // A preferred birth fact of the duplicate that goes with it is replaced by its kept twin.
    std::optional<std::string> preferred = plan.preferred_birth_fact_id;
    if (preferred)
        if (const auto twin = twin_of.find(*preferred); twin != twin_of.end()) preferred = twin->second;
    // Writes the primary name, any merged notes and the resolved preferred birth fact, and raises
    // the survivor's version by one.
    BV_TRY_STATUS(update_survivor(conn, snapshot, plan, preferred));
    BV_TRY(conn.execute(move_attachments_sql, survivor_id, duplicate_id));
    BV_TRY_STATUS(move_links(conn, snapshot));
    BV_TRY(conn.execute(delete_person_sql, duplicate_id));
    // Has no effect unless the home person was the duplicate.
    BV_TRY(conn.execute(move_home_person_sql, survivor_id, duplicate_id));

    // Subjects carry the names from before the merge and are built before the snapshot is moved
    // into undo below.
    const std::vector<ChangeSubject> subjects = {
        db::make_role_change_subject(survivor_id, snapshot.survivor.name, kept_role),
        db::make_role_change_subject(duplicate_id, snapshot.duplicate.name, merged_role),
    };
    MergeUndo undo;
    // The undo is tied to the revision one past the one checked above.
    undo.after_revision = expected_revision + 1;
    undo.snapshot = std::move(snapshot);
    // Records the change with the undo snapshot and the plan, and returns the result of
    // record_change.
    return db::record_change(conn, db::change_summary::approved_merge, db::change_kind::merge, subjects,
                             write_merge_undo_json(undo), write_merge_plan_json(plan));
}

}  // namespace brevanty::issues
