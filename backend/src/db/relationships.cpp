/*
 * Reads, adds, changes and removes the links between two people of one tree. Each public writer
 * runs `check_link` before opening the tree, then opens it, begins an immediate transaction, reads
 * what it needs, writes the row, logs one change naming both people with `record_change` and
 * commits. A failure at any step returns before the commit. `detail::write_new_relationship` holds
 * the add steps after the checks so that several links can share one caller's transaction. Links
 * are read back through the column list and row reader here, in insertion order.
 */
#include "db/relationships.h"

#include <algorithm>

#include "core/ids.h"
#include "db/change_log.h"
#include "db/people.h"
#include "db/rows.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

// The column order here is the order `read_relationship_row` reads by index, so the two must
// change together.
constexpr std::string_view relationship_columns = "id,from_id,to_id,kind,provenance,source_id";

// Stops at the first column that cannot be read and returns its error. Members set before that
// point stay set in `link`.
Status read_relationship_row(const Statement& row, Relationship& link) {
    link.id = BV_TRY(row.get<std::string>(0));
    link.from_id = BV_TRY(row.get<std::string>(1));
    link.to_id = BV_TRY(row.get<std::string>(2));
    link.kind = BV_TRY(row.get<std::string>(3));
    link.provenance = BV_TRY(row.get<std::string>(4));
    link.source_id = BV_TRY(row.get<std::optional<std::string>>(5));
    return {};
}

// The stored link, or none when there is no row with the id.
Result<std::optional<Relationship>> find_relationship(Connection& conn, std::string_view id) {
    // Only the first row is returned. An empty result gives an empty optional rather than an
    // error.
    auto links = BV_TRY(detail::query_rows<Relationship>(
        conn, "SELECT " + std::string(relationship_columns) + " FROM relationships WHERE id=?1", read_relationship_row,
        id));
    if (links.empty()) return std::optional<Relationship>{};
    return std::move(links.front());
}

// The writers' own checks, made before the tree is opened.
Status check_link(std::string_view from_id, std::string_view to_id, std::string_view kind,
                  std::string_view self_link_message) {
    // Ids are compared as exact text, so two empty ids also count as a self link. The self check
    // runs first, so a self link with an unknown kind reports the self message.
    if (from_id == to_id) return fail(std::string(self_link_message));
    if (!is_relationship_kind(kind)) return fail(std::string(invalid_relationship_type_message));
    return {};
}

// A person subject named as stored; a missing person or any failure of the read gives `message`.
Result<ChangeSubject> named_person_subject(Connection& conn, std::string_view person_id, std::string_view message) {
    auto name = read_person_name(conn, person_id);
    // Both a failed read and a missing person end in `message`, so the underlying error text is
    // dropped.
    if (!name || !*name) return fail(std::string(message));
    return make_person_change_subject(person_id, **name);
}

// An empty view becomes an empty string, not none. Only a missing view gives none.
std::optional<std::string> to_optional(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    return std::string(*text);
}

}  // namespace

namespace detail {

// This function makes neither the self check nor the kind check, and it never commits. The caller
// must do both, as `insert_relationship` does.
Result<Relationship> write_new_relationship(Connection& conn, std::string_view from_id, std::string_view to_id,
                                            std::string_view kind, std::optional<std::string_view> source_id) {
    Relationship link{new_record_id(),   std::string(from_id),         std::string(to_id),
                      std::string(kind), std::string(user_provenance), to_optional(source_id)};
    // Both names are read before the insert, so a missing person gets its own message instead of a
    // failed insert. When both people are missing, the first person's message wins.
    ChangeSubject from = BV_TRY(named_person_subject(conn, from_id, first_person_not_found_message));
    ChangeSubject to = BV_TRY(named_person_subject(conn, to_id, second_person_not_found_message));
    BV_TRY(
        conn.execute("INSERT INTO relationships(id,from_id,to_id,kind,provenance,source_id) VALUES(?1,?2,?3,?4,?5,?6)",
                     link.id, link.from_id, link.to_id, link.kind, link.provenance, link.source_id));
    BV_TRY(record_change(conn, change_summary::added_relationship(relationship_kind_label(kind)), change_kind::manual,
                         {std::move(from), std::move(to)}));
    return link;
}

}  // namespace detail

// The search is a linear pass over the six stored words with exact comparison, so "Spouse" or "
// spouse" is refused.
bool is_relationship_kind(std::string_view kind) {
    return std::ranges::find(relationship_kind::all, kind) != relationship_kind::all.end();
}

// Each kind is matched by exact text, and any other text falls through to "relationship". For
// example, "Partner" gives "relationship".
std::string_view relationship_kind_label(std::string_view kind) {
    if (kind == relationship_kind::spouse) return "spouse";
    if (kind == relationship_kind::partner) return "partner";
    if (kind == relationship_kind::step_parent) return "step parent";
    if (kind == relationship_kind::unknown_parent) return "parent (type unknown)";
    if (kind == relationship_kind::adoptive_parent) return "adoptive parent";
    if (kind == relationship_kind::biological_parent) return "biological parent";
    return "relationship";
}

Result<Relationship> insert_relationship(const std::filesystem::path& data_dir, std::string_view tree_id,
                                         std::string_view from_id, std::string_view to_id, std::string_view kind,
                                         std::optional<std::string_view> source_id) {
    // The arguments are checked before the tree is opened, so a bad link never touches the
    // database.
    BV_TRY_STATUS(check_link(from_id, to_id, kind, self_relationship_add_message));
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    // An immediate transaction takes SQLite's write lock at its start, so the person reads and the
    // insert see one state.
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    Relationship link = BV_TRY(detail::write_new_relationship(conn, from_id, to_id, kind, source_id));
    BV_TRY_STATUS(tx.commit());
    return link;
}

Result<Relationship> update_relationship_record(const std::filesystem::path& data_dir, std::string_view tree_id,
                                                std::string_view relationship_id, std::string_view from_id,
                                                std::string_view to_id, std::string_view kind,
                                                std::optional<std::string_view> source_id) {
    BV_TRY_STATUS(check_link(from_id, to_id, kind, self_relationship_update_message));
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    // The result is not passed through `BV_TRY`. A failed read therefore also ends as
    // "Relationship not found".
    auto stored = find_relationship(conn, relationship_id);
    if (!stored || !*stored) return fail(std::string(relationship_not_found_message));

    // Only the provenance comes from the stored row. A source of none is written as NULL, which
    // clears the stored source.
    Relationship link{std::string(relationship_id),     std::string(from_id),  std::string(to_id), std::string(kind),
                      std::move((*stored)->provenance), to_optional(source_id)};
    // The UPDATE keeps the rowid, so the link keeps its place in `list_tree_relationships`. The
    // version rises even when every value is unchanged.
    BV_TRY(
        conn.execute("UPDATE relationships SET from_id=?1,to_id=?2,kind=?3,source_id=?4,version=version+1 WHERE id=?5",
                     link.from_id, link.to_id, link.kind, link.source_id, link.id));
    // Names are read after the update, so the logged subjects are the link's new people.
    ChangeSubject from = BV_TRY(person_change_subject_by_id(conn, link.from_id));
    ChangeSubject to = BV_TRY(person_change_subject_by_id(conn, link.to_id));
    BV_TRY(record_change(conn, change_summary::updated_relationship, change_kind::manual,
                         {std::move(from), std::move(to)}));
    BV_TRY_STATUS(tx.commit());
    return link;
}

Status delete_relationship_record(const std::filesystem::path& data_dir, std::string_view tree_id,
                                  std::string_view relationship_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    auto stored = BV_TRY(find_relationship(conn, relationship_id));
    if (!stored) return fail(std::string(relationship_not_found_message));
    // Names are read before the delete, because the change entry is logged after the row is gone.
    std::string from_name =
        BV_TRY(conn.query_value<std::string>("SELECT name FROM people WHERE id=?1", stored->from_id));
    std::string to_name = BV_TRY(conn.query_value<std::string>("SELECT name FROM people WHERE id=?1", stored->to_id));
    // `execute` gives the number of rows changed. Zero is reported as not found.
    if (BV_TRY(conn.execute("DELETE FROM relationships WHERE id=?1", relationship_id)) == 0)
        return fail(std::string(relationship_not_found_message));
    BV_TRY(record_change(
        conn, change_summary::removed_relationship(relationship_kind_label(stored->kind)), change_kind::manual,
        {make_person_change_subject(stored->from_id, from_name), make_person_change_subject(stored->to_id, to_name)}));
    // The commit's own status is the result.
    return tx.commit();
}

// `ORDER BY rowid` lists links in the order they were inserted.
Result<std::vector<Relationship>> list_tree_relationships(Connection& conn) {
    return detail::read_table_rows<Relationship>(
        conn, "relationships", "SELECT " + std::string(relationship_columns) + " FROM relationships ORDER BY rowid",
        read_relationship_row);
}

}  // namespace brevanty::db
