// Reading whole result sets into lists, for the modules of the tree database.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "db/records.h"
#include "db/sqlite.h"

namespace brevanty::db {

// A text column read without a copy, for values that are only looked at (a key to look up).
// The view is valid until the statement steps again or is finalised.
template <>
struct ColumnReader<std::string_view> {
    static Result<std::string_view> read(const Statement& s, int column);
};

}  // namespace brevanty::db

namespace brevanty::db::detail {

// The columns of a fact, in the order read_fact_row reads them.
inline constexpr std::string_view fact_columns = "id,person_id,kind,date_text,place,detail,provenance,source_id";

// A fact from the eight columns of fact_columns.
Status read_fact_row(const Statement& row, Fact& fact);

// An attachment from its six columns id,person_id,name,relative_path,content_type,created_at.
Status read_attachment_row(const Statement& row, Attachment& attachment);

// Runs a query with its arguments bound to ?1, ?2, ... and appends one value per row, filled in
// place by read_row(const Statement&, T&) -> Status. The first failure ends the read.
template <typename T, typename F, typename... Args>
Status append_rows(std::vector<T>& rows, Connection& conn, std::string_view sql, F&& read_row, const Args&... args) {
    auto stmt = BV_TRY(conn.prepare(sql));
    BV_TRY_STATUS(stmt.bind_all(args...));
    return stmt.for_each_row([&](const Statement& row) -> Status {
        rows.emplace_back();
        return read_row(row, rows.back());
    });
}

// The same into a new list; a failure hands on no partial list.
template <typename T, typename F, typename... Args>
Result<std::vector<T>> query_rows(Connection& conn, std::string_view sql, F&& read_row, const Args&... args) {
    std::vector<T> rows;
    BV_TRY_STATUS(append_rows(rows, conn, sql, read_row, args...));
    return rows;
}

// The first row of a query, read as above, or none when it yields no row.
template <typename T, typename F, typename... Args>
Result<std::optional<T>> query_first_row(Connection& conn, std::string_view sql, F&& read_row, const Args&... args) {
    auto stmt = BV_TRY(conn.prepare(sql));
    BV_TRY_STATUS(stmt.bind_all(args...));
    if (!BV_TRY(stmt.step())) return std::optional<T>{};
    std::optional<T> row(std::in_place);
    BV_TRY_STATUS(read_row(stmt, *row));
    return row;
}

// The largest rowid of one of our own tables (never outside text): rowids are handed out
// ascending, so it bounds the number of rows without counting them.
inline Result<std::size_t> row_count_bound(Connection& conn, std::string_view table) {
    auto bound = BV_TRY(conn.query_value<int64_t>("SELECT ifnull(max(rowid),0) FROM " + std::string(table)));
    return static_cast<std::size_t>(std::max<int64_t>(bound, 0));
}

// A whole table read into a list sized for it up front, so that a large tree is not moved from
// buffer to buffer as the list grows. Room reserved beyond the rows read is never touched.
template <typename T, typename F>
Result<std::vector<T>> read_table_rows(Connection& conn, std::string_view table, std::string_view sql, F&& read_row) {
    constexpr std::size_t reserve_limit = std::size_t{1} << 24;
    std::vector<T> rows;
    rows.reserve(std::min(BV_TRY(row_count_bound(conn, table)), reserve_limit));
    BV_TRY_STATUS(append_rows(rows, conn, sql, read_row));
    return rows;
}

}  // namespace brevanty::db::detail
