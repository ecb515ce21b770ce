// A thin RAII layer over the SQLite C interface for the places code: a connection handle,
// prepared statements and a transaction that rolls back unless committed.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.h"

namespace brevanty::sqlite {

struct DatabaseCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// The library's text for the last failure on this connection.
Error error_of(sqlite3* db);

// Opens a database file with sqlite3_open_v2 flags; the message of a failure is the library's text.
Result<Database> open(const std::string& path, int flags);

// Runs one or more statements that return no rows.
Status execute(sqlite3* db, const char* sql);

class Statement {
public:
    static Result<Statement> prepare(sqlite3* db, std::string_view sql);

    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters are numbered from 1; texts and blobs are copied.
    void bind_text(int index, std::string_view text);
    void bind_blob(int index, std::string_view bytes);
    void bind_int64(int index, int64_t value);
    void bind_double(int index, double value);
    void bind_null(int index);

    // Steps once: true when a row is ready, false when done.
    Result<bool> step();
    // Steps until done, for statements that return no rows.
    Status run();
    // Makes the statement ready to run again, bindings kept.
    void reset();

    int column_type(int column) const;
    std::string column_name(int column) const;
    std::string_view column_text(int column) const;
    std::string_view column_blob(int column) const;
    int64_t column_int64(int column) const;
    double column_double(int column) const;

private:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN on creation; rolled back when destroyed before commit().
class Transaction {
public:
    static Result<Transaction> begin(sqlite3* db);
    Transaction(Transaction&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();
    Status commit();

private:
    explicit Transaction(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

}  // namespace brevanty::sqlite
