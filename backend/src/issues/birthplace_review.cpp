// The birthplace review: the user's preferred birthplace of a person and how each other recorded
// birthplace relates to it, stored against the birthplace finding's fingerprint.
#include <algorithm>
#include <array>
#include <set>

#include "core/clock.h"
#include "db/change_log.h"
#include "issues/actions.h"

namespace brevanty::issues {

namespace {

// Only birth facts whose place holds more than spaces count as recorded birthplaces, so a
// preferred fact or an alternative with a blank place is rejected as unknown.
constexpr std::string_view recorded_birthplaces_sql =
    "SELECT id FROM facts WHERE person_id=?1 AND kind='birth' AND trim(place)<>''";
constexpr std::string_view preferred_birth_fact_sql = "SELECT preferred_birth_fact_id FROM people WHERE id=?1";
// The upsert below conflicts on person_id, so there is at most one stored resolution per person
// and a single step reads all of it.
constexpr std::string_view classification_sql =
    "SELECT fingerprint,preferred_fact_id,alternatives_json FROM birthplace_resolutions WHERE person_id=?1";
constexpr std::string_view set_preferred_sql = "UPDATE people SET preferred_birth_fact_id=?1 WHERE id=?2";
// A later review of the same person replaces the fingerprint, preferred fact, alternatives and
// review time all at once.
constexpr std::string_view upsert_classification_sql =
    "INSERT INTO birthplace_resolutions(person_id,fingerprint,preferred_fact_id,alternatives_json,reviewed_at) "
    "VALUES(?1,?2,?3,?4,?5) ON CONFLICT(person_id) DO UPDATE SET fingerprint=excluded.fingerprint,"
    "preferred_fact_id=excluded.preferred_fact_id,alternatives_json=excluded.alternatives_json,"
    "reviewed_at=excluded.reviewed_at";

// Collects the ids of the person's recorded birthplaces. The set drops repeated ids, and
// std::less<> lets contains look up ids without first building a std::string.
Result<std::set<std::string, std::less<>>> recorded_birthplaces(db::Connection& conn, std::string_view person_id) {
    std::set<std::string, std::less<>> ids;
    auto statement = BV_TRY(conn.prepare(recorded_birthplaces_sql));
    BV_TRY_STATUS(statement.bind_all(person_id));
    BV_TRY_STATUS(statement.for_each_row([&](const db::Statement& row) -> Status {
        ids.insert(BV_TRY(row.get<std::string>(0)));
        return {};
    }));
    return ids;
}

// Exactly one alternative, with a known relation, for each recorded birthplace but the preferred.
bool classifies_every_other(const BirthplaceResolutionInput& resolution,
                            const std::set<std::string, std::less<>>& recorded) {
    // The caller has already confirmed that the preferred fact is recorded, so the set is not
    // empty and the subtraction cannot wrap. With three recorded birthplaces, exactly two
    // alternatives are required.
    if (resolution.alternatives.size() != recorded.size() - 1) return false;
    std::set<std::string_view> seen;
    for (const auto& alternative : resolution.alternatives) {
        if (alternative.fact_id == resolution.preferred_fact_id || !recorded.contains(alternative.fact_id))
            return false;
        // The count check alone is not enough. With recorded {a,b,c}, preferred a and alternatives
        // [b,b], the count is right but c is unclassified, and this test rejects the list.
        if (!seen.insert(alternative.fact_id).second) return false;
        // A relation outside birthplace_relations makes the whole resolution fail, not just that
        // one alternative.
        if (std::ranges::find(birthplace_relations, alternative.relation) == birthplace_relations.end()) return false;
    }
    return true;
}

// Builds the change-log snapshot of the person's current birthplace state. The preferred id may be
// null, and the resolution stays empty when no row is stored.
Result<BirthplaceResolutionSnapshot> read_birthplace_state(db::Connection& conn, std::string_view person_id) {
    BirthplaceResolutionSnapshot state;
    state.person_id = person_id;
    state.preferred_birth_fact_id =
        BV_TRY(conn.query_value<std::optional<std::string>>(preferred_birth_fact_sql, person_id));
    auto statement = BV_TRY(conn.prepare(classification_sql));
    BV_TRY_STATUS(statement.bind_all(person_id));
    if (BV_TRY(statement.step())) {
        StoredBirthplaceResolution row;
        row.fingerprint = BV_TRY(statement.get<std::string>(0));
        row.preferred_fact_id = BV_TRY(statement.get<std::string>(1));
        row.alternatives_json = BV_TRY(statement.get<std::string>(2));
        state.resolution = std::move(row);
    }
    return state;
}

}  // namespace

// Steps run in this order: staleness check, subject lookup, validation, snapshot of the old state,
// both writes, then the log entry. Any failure returns before the writes, and the log entry's
// result is what the caller gets.
Result<std::string> resolve_birthplace_variation(db::Connection& conn, std::string_view person_id,
                                                 std::string_view fingerprint, int64_t expected_revision,
                                                 const BirthplaceResolutionInput& resolution) {
    // If the tree's revision has moved since the caller read it, the request is refused instead of
    // applying a choice made against older data.
    if (BV_TRY(db::read_tree_revision(conn)) != expected_revision) return fail(std::string(birthplace_stale_message));
    const ChangeSubject subject = BV_TRY(db::person_change_subject_by_id(conn, person_id));
    const auto recorded = BV_TRY(recorded_birthplaces(conn, person_id));
    if (!recorded.contains(resolution.preferred_fact_id)) return fail(std::string(birthplace_preferred_message));
    if (!classifies_every_other(resolution, recorded)) return fail(std::string(birthplace_unclassified_message));

    // The snapshot must be read before the writes at 87 and 88, otherwise the logged "before"
    // would already show the new state.
    const BirthplaceResolutionSnapshot before = BV_TRY(read_birthplace_state(conn, person_id));
    BirthplaceResolutionSnapshot after;
    after.person_id = person_id;
    after.preferred_birth_fact_id = resolution.preferred_fact_id;
    // The alternatives JSON is built once here. The upsert stores this same text, so the logged
    // "after" state matches the stored row exactly.
    after.resolution = StoredBirthplaceResolution{std::string(fingerprint), resolution.preferred_fact_id,
                                                  write_birthplace_alternatives_json(resolution.alternatives)};
    BV_TRY(conn.execute(set_preferred_sql, resolution.preferred_fact_id, person_id));
    BV_TRY(conn.execute(upsert_classification_sql, person_id, fingerprint, resolution.preferred_fact_id,
                        after.resolution->alternatives_json, now_rfc3339()));
    // Logged as a review of this one person, with the before and after snapshots as JSON.
    return db::record_change(conn, db::change_summary::reviewed_birthplace, db::change_kind::review, {subject},
                             write_birthplace_state_json(before), write_birthplace_state_json(after));
}

}  // namespace brevanty::issues
