/*
 * Forms change summaries and subjects, writes change entries and lists them. record_change inserts
 * the entry, then raises the revision row in `meta`, all on the caller's connection so both land
 * in the caller's transaction. Subjects are stored as JSON text; text that does not read as a
 * subject list is read back as no subjects, never as an error. The listing reads every entry
 * through read_change_entry, whose column indices follow its SELECT.
 */
#include "db/change_log.h"

#include <fmt/format.h>

#include "core/clock.h"
#include "core/ids.h"
#include "core/text.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace change_summary {

std::string added_relationship(std::string_view kind_label) {
    return fmt::format("Added {} relationship", kind_label);
}

std::string removed_relationship(std::string_view kind_label) {
    return fmt::format("Removed {} relationship", kind_label);
}

std::string attached_media(std::string_view file_name) {
    return fmt::format("Attached media: {}", file_name);
}

std::string deleted_cleanup_records(int64_t count) {
    // 1 gives "record"; 0, 2 and any other count give "records".
    return fmt::format("Deleted {} cleanup record{}", count, count == 1 ? "" : "s");
}

}  // namespace change_summary

ChangeSubject make_person_change_subject(std::string_view person_id, std::string_view name) {
    // Person subjects carry no role.
    return ChangeSubject{std::string(subject_kind::person), std::string(person_id), std::string(name), std::nullopt};
}

ChangeSubject make_role_change_subject(std::string_view person_id, std::string_view name, std::string_view role) {
    // Only the kind is lower-cased; the role keeps its given spelling, e.g. "Kept" gives kind
    // "kept", role "Kept".
    return ChangeSubject{to_lower(role), std::string(person_id), std::string(name), std::string(role)};
}

ChangeSubject make_plain_change_subject(std::string_view kind, std::string_view label) {
    return ChangeSubject{std::string(kind), std::nullopt, std::string(label), std::nullopt};
}

std::string branch_subject_label(int64_t people) {
    return fmt::format("{} people", people);
}

Result<ChangeSubject> person_change_subject_by_id(Connection& conn, std::string_view person_id) {
    auto name = conn.query_value<std::string>("SELECT name FROM people WHERE id=?1", person_id);
    // Any query failure, not only a missing row, becomes this one message.
    if (!name) return fail(std::string(person_not_in_tree_message));
    return make_person_change_subject(person_id, *name);
}

std::string write_change_subjects_json(const std::vector<ChangeSubject>& subjects) {
    return json::to_json(subjects);
}

std::vector<ChangeSubject> read_change_subjects_json(std::string_view text) {
    auto subjects = json::read_stored<std::vector<ChangeSubject>>(text);
    // A parse failure yields an empty list rather than an error.
    if (!subjects) return {};
    return std::move(*subjects);
}

Result<std::string> record_change(Connection& conn, std::string_view summary, std::string_view kind,
                                  const std::vector<ChangeSubject>& subjects,
                                  std::optional<std::string_view> inverse_json,
                                  std::optional<std::string_view> forward_json) {
    // The id and timestamp are made here, so callers cannot set them.
    std::string id = new_record_id();
    std::string subjects_json = write_change_subjects_json(subjects);
    std::string created_at = now_rfc3339();
    BV_TRY(
        conn.execute("INSERT INTO changes(id,created_at,summary,kind,inverse_json,forward_json,subjects_json) "
                     "VALUES(?1,?2,?3,?4,?5,?6,?7)",
                     id, created_at, summary, kind, inverse_json, forward_json, subjects_json));
    // The new value is computed inside SQLite, so two writers never lose an increment. A tree
    // without a revision row still gets its entry.
    BV_TRY(conn.execute("UPDATE meta SET value=CAST(value AS INTEGER)+1 WHERE key='revision'"));
    return id;
}

Result<int64_t> read_tree_revision(Connection& conn) {
    // Reads the value as an integer, matching the CAST the increment uses.
    return conn.query_value<int64_t>("SELECT CAST(value AS INTEGER) FROM meta WHERE key='revision'");
}

namespace {

// Indices 0–6 follow the SELECT in list_tree_changes; reordering its columns means changing these.
Result<ChangeEntry> read_change_entry(const Statement& row) {
    ChangeEntry entry;
    entry.id = BV_TRY(row.get<std::string>(0));
    entry.created_at = BV_TRY(row.get<std::string>(1));
    entry.summary = BV_TRY(row.get<std::string>(2));
    entry.kind = BV_TRY(row.get<std::string>(3));
    auto inverse_json = BV_TRY(row.get<std::optional<std::string>>(4));
    // `undone` only matters for a change that carries undo data.
    if (inverse_json) entry.can_undo = BV_TRY(row.get<int64_t>(5)) == 0;
    // Unreadable subjects give an empty list, not a failed entry.
    entry.subjects = read_change_subjects_json(BV_TRY(row.get<std::string>(6)));
    return entry;
}

}  // namespace

Result<std::vector<ChangeEntry>> list_tree_changes(const std::filesystem::path& data_dir, std::string_view tree_id) {
    // open_tree_db runs the subjects backfill first, so older entries are listed with their
    // derived subjects.
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    // Entries stamped with the same text are listed newest written first.
    Statement stmt =
        BV_TRY(conn.prepare("SELECT id,created_at,summary,kind,inverse_json,undone,subjects_json FROM changes "
                            "ORDER BY created_at DESC,rowid DESC"));
    std::vector<ChangeEntry> entries;
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        // One row that fails to read fails the whole listing.
        entries.push_back(BV_TRY(read_change_entry(row)));
        return {};
    }));
    return entries;
}

}  // namespace brevanty::db
