// Writing people: saving the front end's edit of one person and deleting people.
#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/ids.h"
#include "core/text.h"
#include "db/change_log.h"
#include "db/people.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

// Compares the status for an exact match against each entry of living_statuses; save_person_record
// calls it before the tree is opened, so a bad status never reaches a transaction.
bool is_living_status(std::string_view status) {
    return std::ranges::find(living_statuses, status) != living_statuses.end();
}

// Updates the person or inserts it under the id; answers whether it was stored already.
Result<bool> write_person_row(Connection& conn, const std::string& id, const std::string& name,
                              const PersonInput& input) {
    // EXISTS yields 0 or 1. The comparison turns it into the flag that write_person uses to choose
    // between the "Updated person" and "Added person" entries.
    bool exists = BV_TRY(conn.query_value<int64_t>("SELECT EXISTS(SELECT 1 FROM people WHERE id=?1)", id)) != 0;
    // An update raises the row's version by one. An insert does not set version or
    // preferred_birth_fact_id at all.
    if (exists)
        BV_TRY(conn.execute("UPDATE people SET name=?1,notes=?2,living_status=?3,sex=?4,version=version+1 WHERE id=?5",
                            name, input.notes, input.living_status, input.sex, id));
    else
        BV_TRY(conn.execute("INSERT INTO people(id,name,notes,living_status,sex) VALUES(?1,?2,?3,?4,?5)", id, name,
                            input.notes, input.living_status, input.sex));
    return exists;
}

// Variants have no identity of their own: every save writes them anew, trimmed, blank ones dropped.
Status replace_variants(Connection& conn, const std::string& person_id, const std::vector<std::string>& variants) {
    // Deleting first means an empty list leaves the person with no variants. For example, [" Ann
    // ", "  "] gives one row "Ann" under a fresh id, and nothing here drops repeated values.
    BV_TRY(conn.execute("DELETE FROM names WHERE person_id=?1", person_id));
    for (const auto& variant : variants) {
        std::string value = trim(variant);
        if (value.empty()) continue;
        BV_TRY(
            conn.execute("INSERT INTO names(id,person_id,value) VALUES(?1,?2,?3)", new_record_id(), person_id, value));
    }
    return {};
}

// Deletes the stored facts of the person that the input no longer lists by id (whatever the
// listed fact's kind). The ids are read in full before the first delete.
Status delete_facts_left_out(Connection& conn, const std::string& person_id, const std::vector<FactInput>& facts) {
    // Only facts sent with an id protect a stored fact; the views point into the input, which
    // outlives this call.
    std::unordered_set<std::string_view> kept;
    for (const auto& fact : facts)
        if (fact.id) kept.insert(*fact.id);
    // The block ends the SELECT statement before any fact is deleted, so the deletes never run
    // while rows of the same table are still being stepped over.
    std::vector<std::string> stored;
    {
        auto stmt = BV_TRY(conn.prepare("SELECT id FROM facts WHERE person_id=?1"));
        BV_TRY_STATUS(stmt.bind(1, person_id));
        BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
            stored.push_back(BV_TRY(row.get<std::string>(0)));
            return {};
        }));
    }
    // An id that names another person's fact protects nothing here; write_input_facts then rejects
    // it.
    for (const auto& id : stored)
        if (!kept.contains(id)) BV_TRY_STATUS(delete_fact_by_id(conn, id));
    return {};
}

// Updates the listed facts of this person and creates the new ones that say something, with the
// provenance "user" (an edited fact keeps the provenance it has).
Status write_input_facts(Connection& conn, const std::string& person_id, const std::vector<FactInput>& facts) {
    for (const auto& fact : facts) {
        // A fact with a blank kind is skipped even when it has an id. Since that id is in the kept
        // set, the stored fact is neither updated nor deleted.
        if (is_blank(fact.kind)) continue;
        if (fact.id) {
            auto changed = BV_TRY(
                conn.execute("UPDATE facts SET kind=?1,date_text=?2,place=?3,detail=?4,source_id=?5,version=version+1 "
                             "WHERE id=?6 AND person_id=?7",
                             fact.kind, fact.date_text, fact.place, fact.detail, fact.source_id, *fact.id, person_id));
            // The person_id condition makes an id of another person's fact, or of no fact, change
            // zero rows. The error returns before the caller's commit.
            if (changed == 0) return fail(std::string(fact_not_of_person_message));
            continue;
        }
        // A new fact must carry a date, place or detail; kind "birth" with all three blank adds
        // nothing.
        if (is_blank(fact.date_text) && is_blank(fact.place) && is_blank(fact.detail)) continue;
        BV_TRY(conn.execute(
            "INSERT INTO facts(id,person_id,kind,date_text,place,detail,provenance,source_id) "
            "VALUES(?1,?2,?3,?4,?5,?6,'user',?7)",
            new_record_id(), person_id, fact.kind, fact.date_text, fact.place, fact.detail, fact.source_id));
    }
    return {};
}

// A preferred birth fact that is gone, or is no longer exactly a birth, is forgotten. The
// person's version stays.
Status clear_lost_preferred_birth_fact(Connection& conn, const std::string& person_id) {
    // This runs after the facts are written, so it sees their final state. A preferred fact whose
    // kind this save changed from "birth" to "baptism" is cleared here.
    BV_TRY(conn.execute(
        "UPDATE people SET preferred_birth_fact_id=NULL WHERE id=?1 AND preferred_birth_fact_id IS NOT NULL AND NOT "
        "EXISTS(SELECT 1 FROM facts WHERE id=people.preferred_birth_fact_id AND person_id=?1 AND kind='birth')",
        person_id));
    return {};
}

// Binds the person id as ?1 of a single-value count query.
Result<int64_t> count_rows(Connection& conn, std::string_view sql, std::string_view person_id) {
    return conn.query_value<int64_t>(sql, person_id);
}

Result<PersonDeletionPreview> preview_one(Connection& conn, std::string_view person_id) {
    // Any failure to read the name, not only a missing person, becomes the not-found message.
    auto name = read_person_name(conn, person_id);
    if (!name || !*name) return fail(std::string(selected_person_not_found_message));
    // The three counts start at zero and are filled from the queries below.
    PersonDeletionPreview entry{std::string(person_id), std::move(**name), 0, 0, 0};
    entry.relationships =
        BV_TRY(count_rows(conn, "SELECT count(*) FROM relationships WHERE from_id=?1 OR to_id=?1", person_id));
    entry.facts = BV_TRY(count_rows(conn, "SELECT count(*) FROM facts WHERE person_id=?1", person_id));
    entry.attachments = BV_TRY(count_rows(conn, "SELECT count(*) FROM attachments WHERE person_id=?1", person_id));
    return entry;
}

}  // namespace

namespace detail {

Result<std::string> write_person(Connection& conn, const PersonInput& input, std::string_view trimmed_name) {
    // With no id the person gets a fresh one. An id that names no stored person is inserted under
    // that same id.
    std::string id = input.id ? *input.id : new_record_id();
    std::string name(trimmed_name);
    bool existed = BV_TRY(write_person_row(conn, id, name, input));
    BV_TRY_STATUS(replace_variants(conn, id, input.variants));
    BV_TRY_STATUS(delete_facts_left_out(conn, id, input.facts));
    BV_TRY_STATUS(write_input_facts(conn, id, input.facts));
    BV_TRY_STATUS(clear_lost_preferred_birth_fact(conn, id));
    // The change entry is written on the same connection and transaction, so it is kept or dropped
    // together with the person's writes.
    BV_TRY(record_change(conn, existed ? change_summary::updated_person : change_summary::added_person,
                         change_kind::manual, {make_person_change_subject(id, name)}));
    return id;
}

}  // namespace detail

Status delete_fact_by_id(Connection& conn, std::string_view fact_id) {
    // The number of changed rows is not checked, so an unknown id succeeds and deletes nothing.
    BV_TRY(conn.execute("DELETE FROM facts WHERE id=?1", fact_id));
    return {};
}

Result<Person> save_person_record(const std::filesystem::path& data_dir, std::string_view tree_id,
                                  const PersonInput& input) {
    // The stored name is the trimmed one, so "  Ann Lee " is saved as "Ann Lee" and a name of only
    // spaces fails.
    std::string name = trim(input.name);
    if (name.empty()) return fail(std::string(enter_person_name_message));
    if (!is_living_status(input.living_status)) return fail(std::string(invalid_living_status_message));

    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    std::string id;
    {
        // Immediate takes the write lock when the transaction begins, before write_person_row's
        // existence check reads.
        auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
        id = BV_TRY(detail::write_person(conn, input, name));
        BV_TRY_STATUS(tx.commit());
    }
    // The person is read back after the commit on the same connection, so the answer shows the
    // stored values, such as trimmed variants and new fact ids.
    return read_person_detail(conn, id);
}

Result<std::vector<PersonDeletionPreview>> preview_people_deletion_counts(const std::filesystem::path& data_dir,
                                                                          std::string_view tree_id,
                                                                          const std::vector<std::string>& person_ids) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    std::vector<PersonDeletionPreview> entries;
    entries.reserve(person_ids.size());
    // BV_TRY stops at the first failing id. Repeated ids give repeated entries.
    for (const auto& id : person_ids) entries.push_back(BV_TRY(preview_one(conn, id)));
    return entries;
}

Status delete_people_records(const std::filesystem::path& data_dir, std::string_view tree_id,
                             const std::vector<std::string>& person_ids) {
    // This check runs before any connection is opened.
    if (person_ids.empty()) return fail(std::string(select_people_to_delete_message));
    // The counts are not locked against the deletion; only the ids and names are used.
    auto entries = BV_TRY(preview_people_deletion_counts(data_dir, tree_id, person_ids));

    // The preview used its own connection, which it has already closed; this second connection
    // does the deleting.
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    std::vector<ChangeSubject> subjects;
    subjects.reserve(entries.size());
    // For a repeated id, the second delete removes nothing but still adds a subject. The ids [a,
    // a] give two subjects and N = 2.
    for (const auto& entry : entries) {
        BV_TRY(conn.execute("DELETE FROM people WHERE id=?1", entry.person_id));
        subjects.push_back(make_person_change_subject(entry.person_id, entry.name));
    }
    // N is the number of preview entries, one per id given, not the number of rows deleted.
    BV_TRY(record_change(conn, change_summary::deleted_cleanup_records(static_cast<int64_t>(entries.size())),
                         change_kind::cleanup, subjects));
    // The commit's status is the answer, so a failed commit reports failure.
    return tx.commit();
}

}  // namespace brevanty::db
