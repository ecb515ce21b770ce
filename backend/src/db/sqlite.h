// A small RAII layer over the system SQLite: one connection per operation, statements prepared
// for each use and finalised after it, transactions that roll back unless committed.
//
// Every failure is the SQLite message text ("FOREIGN KEY constraint failed"), or
// "Query returned no rows" when a read that needs one row finds none.
//
//     auto conn = BV_TRY(open_sqlite_connection(path));
//     auto tx = BV_TRY(Transaction::begin(conn, Transaction::Behavior::Immediate));
//     BV_TRY(conn.execute("UPDATE people SET name=?1 WHERE id=?2", name, id));
//     BV_TRY(record_change(conn, ...));
//     BV_TRY_STATUS(tx.commit());          // leaving the scope without this rolls back
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brevanty::db {

// The text of a required row that is missing.
inline constexpr std::string_view no_rows_message = "Query returned no rows";

// Opening an existing tree must never leave an empty database where the file went missing.
enum class OpenMode { CreateIfMissing, ExistingOnly };
// How open_sqlite_plain opens a file.
enum class PlainAccess { ReadOnly, ReadWriteExisting, ReadWriteCreate };

class Statement;

// One open database. Move-only; closing happens in the destructor.
class Connection {
public:
    Connection() = default;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Runs a batch of statements separated by ";" (schema scripts, pragmas).
    Status execute_batch(std::string_view sql);

    Result<Statement> prepare(std::string_view sql);

    // Prepares, binds the arguments to ?1, ?2, ... and runs the statement to its end.
    // Answers the number of rows the statement changed.
    template <typename... Args>
    Result<int64_t> execute(std::string_view sql, const Args&... args);

    // The first column of the first row as T; no row fails with no_rows_message.
    template <typename T, typename... Args>
    Result<T> query_value(std::string_view sql, const Args&... args);

    // The same, but no row answers none.
    template <typename T, typename... Args>
    Result<std::optional<T>> query_optional_value(std::string_view sql, const Args&... args);

    // Rows changed by the last completed INSERT, UPDATE or DELETE.
    int64_t changes() const;
    // The message of the last failure on this connection.
    std::string last_error() const;
    sqlite3* handle() const { return db_; }

private:
    friend Result<Connection> open_sqlite_connection(const std::filesystem::path&, OpenMode);
    friend Result<Connection> open_sqlite_plain(const std::filesystem::path&, PlainAccess, int);
    explicit Connection(sqlite3* db) : db_(db) {}
    // sqlite3_open_v2 with these flags, then the busy time-out.
    static Result<Connection> open_file(const std::filesystem::path& file, int flags, int busy_timeout_ms);
    sqlite3* db_ = nullptr;
};

// For files the store does not own (the read-only gazetteer and its builder): none of the store's
// settings, no pragma, SQLite's own defaults but for the busy time-out. ReadOnly and
// ReadWriteExisting fail on a missing file and never create it.
Result<Connection> open_sqlite_plain(const std::filesystem::path& file, PlainAccess access, int busy_timeout_ms);

// Opens a database with the store's settings: read-write, URI file names, no mutex of its own
// (one thread at a time), an 8 second busy time-out, then foreign keys on, the write-ahead journal
// and normal synchronisation. With OpenMode::CreateIfMissing a missing file is created (its folder
// must exist); with ExistingOnly a missing file fails.
Result<Connection> open_sqlite_connection(const std::filesystem::path& file, OpenMode mode = OpenMode::CreateIfMissing);

// How a column value is read. Text, integer and real columns must hold exactly that storage
// class; std::optional accepts NULL as none. A value of another class fails with
// "Invalid column type Null at index: 4, name: inverse_json".
template <typename T>
struct ColumnReader;

// One prepared statement. Parameters are numbered from 1, columns from 0.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Status bind(int index, std::string_view text);
    Status bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Status bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Status bind(int index, int64_t value);
    Status bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Status bind(int index, double value);
    Status bind(int index, std::nullopt_t);
    template <typename T>
    Status bind(int index, const std::optional<T>& value) {
        if (!value) return bind(index, std::nullopt);
        return bind(index, *value);
    }

    // Binds the arguments to ?1, ?2, ... in order.
    template <typename... Args>
    Status bind_all(const Args&... args) {
        int index = 0;
        Status status;
        ((status = status ? bind(++index, args) : status), ...);
        (void)index;
        return status;
    }

    // Advances to the next row: true when a row is ready, false when the statement is done.
    Result<bool> step();

    // Steps to the end; answers the rows changed.
    Result<int64_t> run();

    // Makes the statement ready to step again from its start (bindings stay until rebound), so a
    // statement run many times in one operation is prepared once. (SQLite's reset repeats the
    // failure of the last step, which was reported when it happened.)
    void reset();

    // Runs the statement again with new arguments bound to ?1, ?2, ...: one prepared insert
    // reused for many rows. The arguments outlive the run, so their texts are bound without a
    // copy, and every binding is cleared before it returns. Answers the rows changed.
    template <typename... Args>
    Result<int64_t> run_with(const Args&... args) {
        reset();
        borrow_texts_ = true;
        Status bound = bind_all(args...);
        borrow_texts_ = false;
        auto changed = bound ? run() : Result<int64_t>(fail(bound.error()));
        clear_bindings();
        return changed;
    }

    // Calls on_row(*this) for each row; on_row returns Status and stops the walk on failure.
    template <typename F>
    Status for_each_row(F&& on_row) {
        while (true) {
            auto row = step();
            if (!row) return fail(row.error());
            if (!*row) return {};
            if (Status s = on_row(*this); !s) return s;
        }
    }

    template <typename T>
    Result<T> get(int column) const {
        return ColumnReader<T>::read(*this, column);
    }

    int column_count() const;
    bool column_is_null(int column) const;

    // Low-level access for ColumnReader.
    sqlite3_stmt* handle() const { return stmt_; }
    Error column_type_error(int column) const;
    Error last_error() const;

private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Status check_bind(int rc);
    void clear_bindings();
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool borrow_texts_ = false;  // set only while run_with binds
};

template <>
struct ColumnReader<std::string> {
    static Result<std::string> read(const Statement& s, int column);
};
template <>
struct ColumnReader<int64_t> {
    static Result<int64_t> read(const Statement& s, int column);
};
template <>
struct ColumnReader<double> {
    static Result<double> read(const Statement& s, int column);
};
template <typename T>
struct ColumnReader<std::optional<T>> {
    static Result<std::optional<T>> read(const Statement& s, int column) {
        if (s.column_is_null(column)) return std::optional<T>{};
        auto value = ColumnReader<T>::read(s, column);
        if (!value) return fail(value.error());
        return std::optional<T>(std::move(*value));
    }
};

// A transaction on a connection. Rolls back in its destructor unless commit() succeeded (a
// failed commit leaves it open, so it is rolled back too). Every write begins Immediate ("BEGIN
// IMMEDIATE"): it takes the write lock at once, where the busy time-out waits for another
// writer. A Deferred one that reads first and writes later cannot wait for the lock when it
// upgrades, and fails at once with "database is locked"; Deferred is for reads that must see one
// moment. The connection must stay where it is while the transaction lives; statements run on
// the connection itself.
class Transaction {
public:
    enum class Behavior { Deferred, Immediate };

    static Result<Transaction> begin(Connection& conn, Behavior behavior);

    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    Status commit();
    Connection& connection() { return *conn_; }

private:
    explicit Transaction(Connection& conn) : conn_(&conn) {}
    Connection* conn_;
    bool active_ = true;
};

// ---------------------------------------------------------------------------------------------

template <typename... Args>
Result<int64_t> Connection::execute(std::string_view sql, const Args&... args) {
    auto stmt = prepare(sql);
    if (!stmt) return fail(stmt.error());
    if (Status s = stmt->bind_all(args...); !s) return fail(s.error());
    return stmt->run();
}

template <typename T, typename... Args>
Result<std::optional<T>> Connection::query_optional_value(std::string_view sql, const Args&... args) {
    auto stmt = prepare(sql);
    if (!stmt) return fail(stmt.error());
    if (Status s = stmt->bind_all(args...); !s) return fail(s.error());
    auto row = stmt->step();
    if (!row) return fail(row.error());
    if (!*row) return std::optional<T>{};
    auto value = stmt->template get<T>(0);
    if (!value) return fail(value.error());
    return std::optional<T>(std::move(*value));
}

template <typename T, typename... Args>
Result<T> Connection::query_value(std::string_view sql, const Args&... args) {
    auto value = query_optional_value<T>(sql, args...);
    if (!value) return fail(value.error());
    if (!*value) return fail(std::string(no_rows_message));
    return std::move(**value);
}

}  // namespace brevanty::db
