/*
 * Undoes one logged tree change. undo_tree_change opens the tree, takes an immediate transaction
 * and reads the change row. undo_by_inverse_data picks a kind of undo from the inverse text: a
 * merge, a birthplace review or a fact change. Each kind first checks that the tree still matches
 * the state right after the change (the revision for a merge, the forward text otherwise) and
 * fails if not. The change is then marked undone and an undo entry is logged with the same
 * subjects. read_merge_snapshot_extras must run before a merge, so that undo_merge_people has the
 * birthplace and place rows to restore.
 */
#include "db/undo.h"

#include <vector>

#include "core/clock.h"
#include "core/ids.h"
#include "db/change_log.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

// ---------------------------------------------------------------------------------------------
// Row reads

struct ChangeRow {
    // Null for an entry that cannot be undone, such as an undo entry; the forward text is the
    // state after the change, or a bare fact id for a fact removal.
    std::optional<std::string> inverse_json;
    std::optional<std::string> forward_json;
    // Nonzero once the change has been undone, which blocks a second undo.
    int64_t undone = 0;
    std::string subjects_json;
};

// The column order matches the SELECT in undo_tree_change: inverse, forward, undone, subjects.
Status read_change_row(const Statement& row, ChangeRow& change) {
    change.inverse_json = BV_TRY(row.get<std::optional<std::string>>(0));
    change.forward_json = BV_TRY(row.get<std::optional<std::string>>(1));
    change.undone = BV_TRY(row.get<int64_t>(2));
    change.subjects_json = BV_TRY(row.get<std::string>(3));
    return {};
}

// Reads the three decided columns but not reviewed_at, so undo_birthplace_review compares what a
// review decided and ignores when it happened.
Status read_classification_row(const Statement& row, StoredBirthplaceResolution& resolution) {
    resolution.fingerprint = BV_TRY(row.get<std::string>(0));
    resolution.preferred_fact_id = BV_TRY(row.get<std::string>(1));
    resolution.alternatives_json = BV_TRY(row.get<std::string>(2));
    return {};
}

// Five columns in the order of the SELECT in read_merge_snapshot_extras; unlike the classification
// read, this one keeps person_id and reviewed_at so the row can be written back whole.
Status read_birthplace_row(const Statement& row, SnapshotBirthplaceResolution& resolution) {
    resolution.person_id = BV_TRY(row.get<std::string>(0));
    resolution.fingerprint = BV_TRY(row.get<std::string>(1));
    resolution.preferred_fact_id = BV_TRY(row.get<std::string>(2));
    resolution.alternatives_json = BV_TRY(row.get<std::string>(3));
    resolution.reviewed_at = BV_TRY(row.get<std::string>(4));
    return {};
}

// The column index walks place_columns in order: 2 texts, the gazetteer id, 6 address parts,
// latitude, longitude and 5 texts make 16. Reordering place_columns means changing this reader and
// the 16 placeholders of write_place_row together.
Status read_place_row(const Statement& row, SnapshotPlaceResolution& place) {
    int column = 0;
    for (std::string* text : {&place.fact_id, &place.status}) *text = BV_TRY(row.get<std::string>(column++));
    place.gazetteer_id = BV_TRY(row.get<std::optional<std::string>>(column++));
    PlaceAddress& address = place.address;
    for (std::string* text :
         {&address.label, &address.locality, &address.county, &address.region, &address.country, &address.country_code})
        *text = BV_TRY(row.get<std::string>(column++));
    place.latitude = BV_TRY(row.get<std::optional<double>>(column++));
    place.longitude = BV_TRY(row.get<std::optional<double>>(column++));
    for (std::string* text :
         {&place.source, &place.confidence, &place.rationale, &place.context_key, &place.created_at})
        *text = BV_TRY(row.get<std::string>(column++));
    return {};
}

// Shared by the place read and the place write, so this order fixes both.
constexpr std::string_view place_columns =
    "fact_id,status,gazetteer_id,label,locality,county,region,country,country_code,latitude,longitude,source,"
    "confidence,rationale,context_key,created_at";

// The place decisions of a person's facts.
Result<std::vector<SnapshotPlaceResolution>> read_place_rows_of_person(Connection& conn, std::string_view person_id) {
    // Selects by the person's current facts, so it must run before those facts are deleted or
    // moved; once a fact is gone its decisions no longer match.
    static const std::string sql = "SELECT " + std::string(place_columns) +
                                   " FROM place_resolutions WHERE fact_id IN (SELECT id FROM facts WHERE person_id=?1)";
    return detail::query_rows<SnapshotPlaceResolution>(conn, sql, read_place_row, person_id);
}

// ---------------------------------------------------------------------------------------------
// Row writes

Status insert_fact_row(Connection& conn, const Fact& fact) {
    // The version column is not written, so every inserted fact takes the schema default of 1.
    BV_TRY(conn.execute(
        "INSERT INTO facts(id,person_id,kind,date_text,place,detail,provenance,source_id) VALUES(?1,?2,?3,?4,?5,?6,?7,?8)",
        fact.id, fact.person_id, fact.kind, fact.date_text, fact.place, fact.detail, fact.provenance, fact.source_id));
    return {};
}

Status insert_attachment_row(Connection& conn, const Attachment& attachment) {
    BV_TRY(conn.execute(
        "INSERT INTO attachments(id,person_id,name,relative_path,content_type,created_at) VALUES(?1,?2,?3,?4,?5,?6)",
        attachment.id, attachment.person_id, attachment.name, attachment.relative_path, attachment.content_type,
        attachment.created_at));
    return {};
}

// As with facts, the version is left to the column default.
Status insert_relationship_row(Connection& conn, const Relationship& relationship) {
    BV_TRY(
        conn.execute("INSERT INTO relationships(id,from_id,to_id,kind,provenance,source_id) VALUES(?1,?2,?3,?4,?5,?6)",
                     relationship.id, relationship.from_id, relationship.to_id, relationship.kind,
                     relationship.provenance, relationship.source_id));
    return {};
}

// OR REPLACE lets a snapshot row overwrite a classification the person already has.
Status write_birthplace_row(Connection& conn, const SnapshotBirthplaceResolution& resolution) {
    BV_TRY(conn.execute(
        "INSERT OR REPLACE INTO birthplace_resolutions(person_id,fingerprint,preferred_fact_id,alternatives_json,"
        "reviewed_at) VALUES(?1,?2,?3,?4,?5)",
        resolution.person_id, resolution.fingerprint, resolution.preferred_fact_id, resolution.alternatives_json,
        resolution.reviewed_at));
    return {};
}

// OR REPLACE lets a second write for the same fact id win; undo_merge_people relies on this to lay
// the later decisions over the snapshot's.
Status write_place_row(Connection& conn, const SnapshotPlaceResolution& place) {
    static const std::string sql = "INSERT OR REPLACE INTO place_resolutions(" + std::string(place_columns) +
                                   ") VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16)";
    const PlaceAddress& address = place.address;
    BV_TRY(conn.execute(sql, place.fact_id, place.status, place.gazetteer_id, address.label, address.locality,
                        address.county, address.region, address.country, address.country_code, place.latitude,
                        place.longitude, place.source, place.confidence, place.rationale, place.context_key,
                        place.created_at));
    return {};
}

// Stops at the first failing write and returns its error; the rows written before it are rolled
// back only by the caller's transaction.
template <typename Row, typename Write>
Status write_rows(Connection& conn, const std::vector<Row>& rows, Write write) {
    for (const auto& row : rows) BV_TRY_STATUS(write(conn, row));
    return {};
}

// ---------------------------------------------------------------------------------------------
// The kinds of undo

Status undo_birthplace_review(Connection& conn, const BirthplaceResolutionSnapshot& before,
                              const std::optional<std::string>& forward_json) {
    // Without the state after the review, there is nothing to check the present against.
    if (!forward_json) return fail(std::string(invalid_undo_data_message));
    auto after = read_birthplace_state_json(*forward_json);
    if (!after) return fail(std::string(invalid_undo_data_message));

    // A null column reads as an empty optional, so "no preferred fact" compares equal to an after
    // state that has none.
    auto preferred = BV_TRY(conn.query_value<std::optional<std::string>>(
        "SELECT preferred_birth_fact_id FROM people WHERE id=?1", before.person_id));
    auto classification = BV_TRY(detail::query_first_row<StoredBirthplaceResolution>(
        conn, "SELECT fingerprint,preferred_fact_id,alternatives_json FROM birthplace_resolutions WHERE person_id=?1",
        read_classification_row, before.person_id));
    // The review time is not compared: only what the review decided.
    if (preferred != after->preferred_birth_fact_id || classification != after->resolution)
        return fail(std::string(birthplace_changed_message));

    // Puts back the preferred fact the person had before the review, which may be null.
    BV_TRY(conn.execute("UPDATE people SET preferred_birth_fact_id=?1 WHERE id=?2", before.preferred_birth_fact_id,
                        before.person_id));
    // No classification before the review means the review created one, so undoing it removes the
    // row.
    if (!before.resolution) {
        BV_TRY(conn.execute("DELETE FROM birthplace_resolutions WHERE person_id=?1", before.person_id));
        return {};
    }
    // Upserts the earlier classification, but stamps it with the time of the undo and not the
    // original review time.
    BV_TRY(conn.execute(
        "INSERT INTO birthplace_resolutions(person_id,fingerprint,preferred_fact_id,alternatives_json,reviewed_at) "
        "VALUES(?1,?2,?3,?4,?5) ON CONFLICT(person_id) DO UPDATE SET fingerprint=excluded.fingerprint,"
        "preferred_fact_id=excluded.preferred_fact_id,alternatives_json=excluded.alternatives_json,"
        "reviewed_at=excluded.reviewed_at",
        before.person_id, before.resolution->fingerprint, before.resolution->preferred_fact_id,
        before.resolution->alternatives_json, now_rfc3339()));
    return {};
}

// A removal stores the bare fact id as its forward text; an edit the fact after it, which
// always begins with "{".
Status undo_fact_change(Connection& conn, const Fact& before, const std::optional<std::string>& forward_json) {
    // Removal path, for example: the forward text "f1" with before.id "f1" reinserts the fact, but
    // only if no row with that id exists again.
    if (!forward_json) return fail(std::string(invalid_undo_data_message));
    if (forward_json->empty() || forward_json->front() != '{') {
        if (*forward_json != before.id) return fail(std::string(invalid_undo_data_message));
        if (BV_TRY(conn.query_value<int64_t>("SELECT EXISTS(SELECT 1 FROM facts WHERE id=?1)", before.id)) != 0)
            return fail(std::string(fact_changed_message));
        return insert_fact_row(conn, before);
    }
    // Edit path: the stored after state must parse as a fact.
    auto after = read_stored_fact_json(*forward_json);
    if (!after) return fail(std::string(invalid_undo_data_message));
    auto current = BV_TRY(
        detail::query_first_row<Fact>(conn, "SELECT " + std::string(detail::fact_columns) + " FROM facts WHERE id=?1",
                                      detail::read_fact_row, before.id));
    // Compares both facts in their stored JSON form. A fact that has since been deleted also
    // counts as changed.
    if (!current || write_stored_fact_json(*current) != write_stored_fact_json(*after))
        return fail(std::string(fact_changed_message));
    // An approved edit changes only these three; the fact keeps its version.
    BV_TRY(conn.execute("UPDATE facts SET date_text=?2,place=?3,detail=?4 WHERE id=?1", before.id, before.date_text,
                        before.place, before.detail));
    return {};
}

// Undoes the change its inverse text describes and answers the summary of the undo entry.
// The forms are tried in turn; a merge or birthplace record of another kind goes on to the next.
Result<std::string_view> undo_by_inverse_data(Connection& conn, std::string_view inverse_json,
                                              const std::optional<std::string>& forward_json) {
    // Text that does not parse fails the whole undo, and the transaction rolls back.
    json::Value inverse = BV_TRY(json::parse(inverse_json));
    // A record that reads as a merge but carries another kind falls through to the birthplace and
    // fact forms.
    if (auto merge = json::read_value<MergeUndo>(inverse, json::Mode::Stored);
        merge && merge->kind == merge_undo_kind) {
        BV_TRY_STATUS(undo_merge_people(conn, *merge));
        return change_summary::undid_merge;
    }
    if (auto state = json::read_value<BirthplaceResolutionSnapshot>(inverse, json::Mode::Stored);
        state && state->kind == birthplace_state_kind) {
        BV_TRY_STATUS(undo_birthplace_review(conn, *state, forward_json));
        return change_summary::undid_birthplace_review;
    }
    // The last form: text that is neither a merge nor a birthplace state must read as a fact, or
    // its read error is returned.
    Fact before = BV_TRY(json::read_value<Fact>(inverse, json::Mode::Stored));
    BV_TRY_STATUS(undo_fact_change(conn, before, forward_json));
    return change_summary::undid_suggestion;
}

}  // namespace

// Writes the person's row with its stored version, then the name variants, then the facts. It
// fails if a person with the same id still exists.
Status reinsert_snapshot_person(Connection& conn, const Person& person) {
    BV_TRY(conn.execute(
        "INSERT INTO people(id,name,notes,living_status,sex,preferred_birth_fact_id,version) VALUES(?1,?2,?3,?4,?5,?6,?7)",
        person.id, person.name, person.notes, person.living_status, person.sex, person.preferred_birth_fact_id,
        person.version));
    // Name rows are not part of the snapshot's person, so they come back with new ids.
    for (const auto& variant : person.variants)
        BV_TRY(conn.execute("INSERT INTO names(id,person_id,value) VALUES(?1,?2,?3)", new_record_id(), person.id,
                            variant));
    // Facts come after the person row, which they reference.
    return write_rows(conn, person.facts, insert_fact_row);
}

Status undo_merge_people(Connection& conn, const MergeUndo& undo) {
    // Every logged change raises the revision, so an equal revision means nothing logged has
    // touched the tree since the merge; unlogged place decisions do not count.
    if (BV_TRY(read_tree_revision(conn)) != undo.after_revision) return fail(std::string(merge_blocked_message));
    // The snapshot holds both people, the attachment and relationship rows, the classifications,
    // the place decisions and the home person as they stood before the merge.
    const MergeSnapshot& snapshot = undo.snapshot;
    // Deleting the survivor cascades to the place decisions of its facts, some made after the
    // merge; they are put back over the snapshot's once the facts exist again.
    auto later_places = BV_TRY(read_place_rows_of_person(conn, snapshot.survivor.id));

    // The cascade also takes the survivor's names, facts, relationships, attachment rows and
    // classification; everything comes back from the snapshot.
    BV_TRY(conn.execute("DELETE FROM people WHERE id=?1", snapshot.survivor.id));
    // Survivor, then duplicate: the attachment and relationship rows below may reference either,
    // so both people must exist first.
    BV_TRY_STATUS(reinsert_snapshot_person(conn, snapshot.survivor));
    BV_TRY_STATUS(reinsert_snapshot_person(conn, snapshot.duplicate));
    // The merge left the attachment files where they were.
    BV_TRY_STATUS(write_rows(conn, snapshot.attachments, insert_attachment_row));
    BV_TRY_STATUS(write_rows(conn, snapshot.relationships, insert_relationship_row));
    BV_TRY_STATUS(write_rows(conn, snapshot.birthplace_resolutions, write_birthplace_row));
    // Snapshot decisions first, later ones second; for a fact in both, the later decision is the
    // one kept.
    BV_TRY_STATUS(write_rows(conn, snapshot.place_resolutions, write_place_row));
    BV_TRY_STATUS(write_rows(conn, later_places, write_place_row));
    // An empty optional means no home person was recorded, so the current value is left alone.
    if (snapshot.home_person_id)
        BV_TRY(conn.execute("UPDATE meta SET value=?1 WHERE key='home_person_id'", *snapshot.home_person_id));
    return {};
}

// Clears and refills the extras for both people, so calling it again never duplicates rows.
Status read_merge_snapshot_extras(Connection& conn, MergeSnapshot& snapshot) {
    snapshot.birthplace_resolutions.clear();
    snapshot.place_resolutions.clear();
    for (const Person* person : {&snapshot.survivor, &snapshot.duplicate}) {
        auto classifications = BV_TRY(detail::query_rows<SnapshotBirthplaceResolution>(
            conn,
            "SELECT person_id,fingerprint,preferred_fact_id,alternatives_json,reviewed_at FROM birthplace_resolutions "
            "WHERE person_id=?1",
            read_birthplace_row, person->id));
        snapshot.birthplace_resolutions.insert(snapshot.birthplace_resolutions.end(), classifications.begin(),
                                               classifications.end());
        auto places = BV_TRY(read_place_rows_of_person(conn, person->id));
        snapshot.place_resolutions.insert(snapshot.place_resolutions.end(), places.begin(), places.end());
    }
    // An absent meta row gives an empty optional, which undo_merge_people then skips.
    snapshot.home_person_id =
        BV_TRY(conn.query_optional_value<std::string>("SELECT value FROM meta WHERE key='home_person_id'"));
    return {};
}

// Fails with the open_tree_db error when the tree cannot be opened, before any transaction exists.
Status undo_tree_change(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view change_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    // Checks and writes see one state; leaving early rolls every write back.
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    // An immediate transaction takes the write lock at once, so no other writer can change the row
    // between this read and the update.
    auto change = BV_TRY(detail::query_first_row<ChangeRow>(
        conn, "SELECT inverse_json,forward_json,undone,subjects_json FROM changes WHERE id=?1", read_change_row,
        change_id));
    if (!change) return fail(std::string(no_rows_message));
    // The undo entry names whom the undone change touched; unreadable subjects give none.
    std::vector<ChangeSubject> subjects = read_change_subjects_json(change->subjects_json);
    if (change->undone != 0) return fail(std::string(already_undone_message));
    // Undo entries themselves carry no undo data, so an undo is never undone.
    if (!change->inverse_json) return fail(std::string(cannot_undo_message));

    std::string_view summary = BV_TRY(undo_by_inverse_data(conn, *change->inverse_json, change->forward_json));
    // Marked undone inside the same transaction, so a failing record_change leaves the change
    // still undoable.
    BV_TRY(conn.execute("UPDATE changes SET undone=1 WHERE id=?1", change_id));
    // Logging raises the revision, so undoing a change also blocks undoing any merge logged
    // earlier.
    BV_TRY(record_change(conn, summary, change_kind::undo, subjects));
    return tx.commit();
}

}  // namespace brevanty::db
