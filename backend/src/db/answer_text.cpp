/*
 * Builds the pieces the whole-tree answers share: people rows read into one text pool, JSON
 * members copied straight from columns, and an id finder over those rows. Rows hold spans into the
 * pool, and the finder holds views of it.
 */
#include "db/answer_text.h"

#include <algorithm>
#include <charconv>

#include <sqlite3.h>

#include "db/rows.h"

namespace brevanty::db::detail {

void TextPool::reserve(std::size_t bytes) {
    reserve_advised(text_, bytes);
}

void append_integer(std::string& out, int64_t value) {
    char digits[24];
    // 24 bytes hold any int64_t in decimal: up to 19 digits and a minus sign.
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

Status read_person_rows(Connection& conn, Notes notes, TextPool& texts, std::vector<PersonRow>& people) {
    // About the bytes of one person's texts.
    constexpr std::size_t person_texts_estimate = 80;
    // The bound sizes both the row list and the pool before the first row, so 10,000 people
    // reserve 10,000 rows and 800,000 bytes of text.
    const std::size_t bound = BV_TRY(row_count_bound(conn, "people"));
    reserve_advised(people, bound);
    texts.reserve(bound * person_texts_estimate);
    // The columns in the order of the people table, so that a bad value is named as any other read names it.
    const bool with_notes = notes == Notes::Read;
    // Without notes every later column moves one to the left: living_status is column 2 instead of
    // 3.
    const int after_notes = with_notes ? 3 : 2;
    auto stmt = BV_TRY(
        conn.prepare(with_notes ? "SELECT id,name,notes,living_status,sex,preferred_birth_fact_id,version FROM people"
                                : "SELECT id,name,living_status,sex,preferred_birth_fact_id,version FROM people"));
    return stmt.for_each_row([&](const Statement& row) -> Status {
        PersonRow& person = people.emplace_back();
        person.id = texts.keep(BV_TRY(row.get<std::string_view>(0)));
        person.name = texts.keep(BV_TRY(row.get<std::string_view>(1)));
        if (with_notes) person.notes = texts.keep(BV_TRY(row.get<std::string_view>(2)));
        person.living_status = texts.keep(BV_TRY(row.get<std::string_view>(after_notes)));
        person.sex = texts.keep(BV_TRY(row.get<std::string_view>(after_notes + 1)));
        // A null preferred fact leaves the optional empty; a span is kept only when there is text.
        if (auto preferred = BV_TRY(row.get<std::optional<std::string_view>>(after_notes + 2)))
            person.preferred_birth_fact_id = texts.keep(*preferred);
        person.version = BV_TRY(row.get<int64_t>(after_notes + 3));
        return {};
    });
}

Status append_column_members(std::string& out, const Statement& row, std::initializer_list<ColumnMember> members) {
    for (const ColumnMember& member : members) {
        // The prefix is written before the value is read, so a failing member leaves its prefix in
        // out.
        out += member.prefix;
        if (member.nullable && row.column_is_null(member.column)) out += "null";
        else json::write_escaped_string(out, BV_TRY(row.get<std::string_view>(member.column)));
    }
    return {};
}

std::string database_file(Connection& conn) {
    // SQLite's file name for the handle's "main" database, the text that open_again takes.
    return sqlite3_db_filename(conn.handle(), "main");
}

Result<Connection> open_again(const std::string& file) {
    // Opened with OpenMode::ExistingOnly, for a file the first connection already holds.
    return open_sqlite_connection(file, OpenMode::ExistingOnly);
}

IdFinder person_finder(const TextPool& texts, const std::vector<PersonRow>& people) {
    std::vector<std::string_view> ids;
    ids.reserve(people.size());
    // Views into the pool, in the order of people; a later keep that grows the pool's buffer would
    // leave them dangling.
    for (const PersonRow& person : people) ids.push_back(texts.view(person.id));
    return IdFinder(ids);
}

}  // namespace brevanty::db::detail
