// Reading whole result sets into lists, for the modules of the tree database.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Finds rows by id in a fixed list of ids, for the rows of other tables that name them. Such
// rows mostly come in runs of one id, and rows written in one go are stored in id order, so the
// id after the last one found is tried before a binary search; no table of ids is hashed.
class IdFinder {
public:
    // The texts must outlive the finder.
    explicit IdFinder(const std::vector<std::string_view>& ids);
    // The position of the id in the list given, or none.
    std::optional<std::size_t> find(std::string_view id) { return find(id, last_); }
    // The same from where `last` says the last id was found, for threads that search one finder
    // at once, each with its own `last` (0 to begin with).
    std::optional<std::size_t> find(std::string_view id, std::size_t& last) const;

private:
    std::vector<std::string_view> sorted_;  // the ids ascending
    std::vector<std::size_t> positions_;    // where each of them is in the list given
    std::size_t last_ = 0;
};

// Positions of `count` items by name in byte order, items of one name in their own order. Large
// trees repeat a few hundred names thousands of times: the distinct names are sorted, and the
// items placed by their name's rank, so equal names are never compared with each other.
template <typename NameOf>
std::vector<std::size_t> name_order(std::size_t count, NameOf name_of) {
    std::unordered_map<std::string_view, std::size_t> distinct;
    std::vector<std::size_t> name_index(count);
    for (std::size_t i = 0; i < count; ++i)
        name_index[i] = distinct.try_emplace(name_of(i), distinct.size()).first->second;

    std::vector<std::string_view> names(distinct.size());
    for (const auto& [name, index] : distinct) names[index] = name;
    std::vector<std::size_t> by_name(names.size());
    std::iota(by_name.begin(), by_name.end(), std::size_t{0});
    std::ranges::sort(by_name, {}, [&](std::size_t index) { return names[index]; });
    std::vector<std::size_t> rank(names.size());
    for (std::size_t r = 0; r < by_name.size(); ++r) rank[by_name[r]] = r;

    // A counting sort by rank keeps the items' own order within each name.
    std::vector<std::size_t> start(names.size() + 1, 0);
    for (std::size_t name : name_index) ++start[rank[name] + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[start[rank[name_index[i]]]++] = i;
    return order;
}

}  // namespace brevanty::db::detail
