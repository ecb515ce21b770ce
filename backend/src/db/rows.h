// Reading whole result sets into lists, for the modules of the tree database.
#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "core/result.h"
#include "db/sqlite.h"

namespace brevanty::db::detail {

// Runs a query with its arguments bound to ?1, ?2, ... and turns each row into a value with
// read_row(const Statement&) -> Result<T>. The first failure ends the read; no partial list.
template <typename F, typename... Args>
auto query_rows(Connection& conn, std::string_view sql, F&& read_row, const Args&... args)
    -> Result<std::vector<typename std::invoke_result_t<F&, const Statement&>::value_type>> {
    using T = typename std::invoke_result_t<F&, const Statement&>::value_type;
    auto stmt = BV_TRY(conn.prepare(sql));
    BV_TRY_STATUS(stmt.bind_all(args...));
    std::vector<T> rows;
    BV_TRY_STATUS(stmt.for_each_row([&](const Statement& row) -> Status {
        rows.push_back(BV_TRY(read_row(row)));
        return {};
    }));
    return rows;
}

}  // namespace brevanty::db::detail
