/*
 * Keeps the tree's home-person choice in the `meta` table. The store and clear functions open
 * their own connection and compare the stored value first, so a choice that is already in place
 * writes nothing. A real change is written inside an immediate transaction together with its
 * change-log entry, so both commit together. The read function works on the caller's connection
 * and drops an id whose person is gone.
 */
#include "db/home_person.h"

#include "db/change_log.h"
#include "db/people.h"
#include "db/tree_db.h"

namespace brevanty::db {

namespace {

constexpr std::string_view read_choice_sql = "SELECT value FROM meta WHERE key='home_person_id'";
// Clearing blanks the value instead of deleting the row; every reader here treats an empty value
// as no choice.
constexpr std::string_view clear_choice_sql = "UPDATE meta SET value='' WHERE key='home_person_id'";

}  // namespace

Status store_home_person(const std::filesystem::path& data_dir, std::string_view tree_id, std::string_view person_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    auto name = BV_TRY(read_person_name(conn, person_id));
    if (!name) return fail(std::string(home_person_not_found_message));
    // For example, with "p1" stored and "p1" asked for, this returns before any transaction, with
    // no write and no log entry.
    if (BV_TRY(conn.query_value<std::string>(read_choice_sql)) == person_id) return {};

    // An immediate transaction takes the write lock at once, and the upsert and its change entry
    // commit as one unit.
    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    // The upsert works whether or not the `home_person_id` row exists yet.
    BV_TRY(conn.execute(
        "INSERT INTO meta(key,value) VALUES('home_person_id',?1) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
        person_id));
    BV_TRY(record_change(conn, change_summary::set_home_person, change_kind::manual,
                         {make_person_change_subject(person_id, *name)}));
    return tx.commit();
}

Result<std::optional<std::string>> read_home_person(Connection& conn) {
    auto value = BV_TRY(conn.query_optional_value<std::string>(read_choice_sql));
    if (!value || value->empty()) return std::optional<std::string>{};
    // EXISTS yields 0 or 1, so any nonzero value means the stored id still names a person.
    if (BV_TRY(conn.query_value<int64_t>("SELECT EXISTS(SELECT 1 FROM people WHERE id=?1)", *value)) != 0) return value;
    // The person was deleted since it was chosen: forget it without logging a change.
    BV_TRY(conn.execute(clear_choice_sql));
    return std::optional<std::string>{};
}

Status clear_home_person_record(const std::filesystem::path& data_dir, std::string_view tree_id) {
    Connection conn = BV_TRY(open_tree_db(data_dir, tree_id));
    if (BV_TRY(conn.query_value<std::string>(read_choice_sql)).empty()) return {};

    auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
    BV_TRY(conn.execute(clear_choice_sql));
    // The subject is the tree, not a person, because no person stays chosen.
    BV_TRY(record_change(conn, change_summary::cleared_home_person, change_kind::manual,
                         {make_plain_change_subject(subject_kind::tree, home_person_subject_label)}));
    return tx.commit();
}

}  // namespace brevanty::db
