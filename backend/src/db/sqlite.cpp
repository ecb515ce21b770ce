#include "db/sqlite.h"

#include <sqlite3.h>

#include <fmt/format.h>

namespace brevanty::db {

namespace {

// The time-out, in milliseconds, that every store connection waits on a locked database before
// failing with "database is locked".
constexpr int busy_timeout_ms = 8000;
// Run by open_sqlite_connection on each new connection; foreign_keys is a per-connection setting
// in SQLite and is off unless set this way.
constexpr std::string_view connection_pragmas =
    "PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

// Spelled-out storage class names for column_type_error; any code not listed reads as "Null".
std::string_view storage_class_name(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "Integer";
        case SQLITE_FLOAT: return "Real";
        case SQLITE_TEXT: return "Text";
        case SQLITE_BLOB: return "Blob";
        default: return "Null";
    }
}

// sqlite3_open_v2 leaves no handle only when it cannot allocate one, so a null handle is reported
// with the out-of-memory text.
Error error_of(sqlite3* db) {
    return Error(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(SQLITE_NOMEM));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Connection

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // Closes the handle this object held before taking the other's; the self-check keeps it
        // from closing the handle it is about to keep.
        if (db_ != nullptr) sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Connection::~Connection() {
    // close_v2 waits for statements still alive instead of failing with SQLITE_BUSY.
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

Status Connection::execute_batch(std::string_view sql) {
    // sqlite3_exec needs a NUL-terminated string, which a string_view does not promise, so the
    // text is copied.
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {};
    // SQLite allocates the message, so it is copied out and then freed with sqlite3_free; with no
    // message the result code's generic text is used.
    std::string error = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return fail(std::move(error));
}

Result<Statement> Connection::prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    // The explicit byte length lets SQLite read the view without a terminator; only the first
    // statement in the text is prepared.
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return fail(error_of(db_));
    }
    // Text that is only whitespace or comments prepares with no error but yields no statement.
    if (stmt == nullptr) return fail("Statement is empty");
    return Statement(db_, stmt);
}

int64_t Connection::changes() const {
    return sqlite3_changes64(db_);
}

std::string Connection::last_error() const {
    return error_of(db_).message;
}

Result<Connection> Connection::open_file(const std::filesystem::path& file, int flags, int busy_ms) {
    const std::string& name = file.native();
    // A name with a NUL in it cannot be handed to SQLite whole; it would open a different file.
    if (name.find('\0') != std::string::npos) return fail(sqlite3_errstr(SQLITE_CANTOPEN));
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    // The handle goes into a Connection at once, so it is closed even when opening fails, as
    // SQLite requires.
    Connection conn(db);  // closes the handle on every early return below
    if (rc != SQLITE_OK) return fail(error_of(db));
    if (sqlite3_busy_timeout(db, busy_ms) != SQLITE_OK) return fail(error_of(db));
    return conn;
}

Result<Connection> open_sqlite_connection(const std::filesystem::path& file, OpenMode mode) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
    auto conn = Connection::open_file(file, flags, busy_timeout_ms);
    if (!conn) return conn;
    if (Status s = conn->execute_batch(connection_pragmas); !s) return fail(s.error());
    return conn;
}

Result<Connection> open_sqlite_plain(const std::filesystem::path& file, PlainAccess access, int busy_ms) {
    int flags = access == PlainAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (access == PlainAccess::ReadWriteCreate) flags |= SQLITE_OPEN_CREATE;
    return Connection::open_file(file, flags, busy_ms);
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

// Finalises its own statement before taking the other's; finalising a null statement does nothing.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Status Statement::check_bind(int rc) {
    if (rc == SQLITE_OK) return {};
    return fail(last_error());
}

Status Statement::bind(int index, std::string_view text) {
    // An empty view may hold no pointer at all, which SQLite would bind as NULL instead of ''.
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC tells SQLite not to copy the text. It is used only while run_with binds
    // arguments that outlive the run; every other bind makes SQLite copy the text.
    const auto keep = borrow_texts_ ? SQLITE_STATIC : SQLITE_TRANSIENT;
    return check_bind(sqlite3_bind_text64(stmt_, index, data, text.size(), keep, SQLITE_UTF8));
}

Status Statement::bind(int index, int64_t value) {
    return check_bind(sqlite3_bind_int64(stmt_, index, value));
}

Status Statement::bind(int index, double value) {
    return check_bind(sqlite3_bind_double(stmt_, index, value));
}

Status Statement::bind(int index, std::nullopt_t) {
    return check_bind(sqlite3_bind_null(stmt_, index));
}

Result<bool> Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return fail(last_error());
}

// Steps until SQLITE_DONE and ignores any rows the statement returns. The count comes from the
// connection, so it describes the last INSERT, UPDATE or DELETE run on it.
Result<int64_t> Statement::run() {
    while (true) {
        auto row = step();
        if (!row) return fail(row.error());
        if (!*row) break;
    }
    return sqlite3_changes64(db_);
}

void Statement::clear_bindings() {
    sqlite3_clear_bindings(stmt_);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
}

int Statement::column_count() const {
    return sqlite3_column_count(stmt_);
}

bool Statement::column_is_null(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Error Statement::column_type_error(int column) const {
    if (column < 0 || column >= column_count()) return Error(fmt::format("Invalid column index: {}", column));
    const char* name = sqlite3_column_name(stmt_, column);
    return Error(fmt::format("Invalid column type {} at index: {}, name: {}",
                             storage_class_name(sqlite3_column_type(stmt_, column)), column,
                             name != nullptr ? name : ""));
}

Error Statement::last_error() const {
    return error_of(db_);
}

Result<std::string> ColumnReader<std::string>::read(const Statement& s, int column) {
    // The column index is checked first, because reading a column out of range is undefined in
    // SQLite.
    if (column < 0 || column >= s.column_count() || sqlite3_column_type(s.handle(), column) != SQLITE_TEXT)
        return fail(s.column_type_error(column));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.handle(), column));
    // The length is read after the text, which SQLite requires for the size to match; it is given
    // explicitly, so text that holds NUL bytes is read whole.
    int size = sqlite3_column_bytes(s.handle(), column);
    return std::string(text != nullptr ? text : "", static_cast<std::size_t>(size));
}

Result<int64_t> ColumnReader<int64_t>::read(const Statement& s, int column) {
    if (column < 0 || column >= s.column_count() || sqlite3_column_type(s.handle(), column) != SQLITE_INTEGER)
        return fail(s.column_type_error(column));
    return static_cast<int64_t>(sqlite3_column_int64(s.handle(), column));
}

Result<double> ColumnReader<double>::read(const Statement& s, int column) {
    if (column < 0 || column >= s.column_count()) return fail(s.column_type_error(column));
    int type = sqlite3_column_type(s.handle(), column);
    // An integer column is accepted here and widened, so a whole number stored as 2 reads as 2.0.
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return fail(s.column_type_error(column));
    return sqlite3_column_double(s.handle(), column);
}

// ---------------------------------------------------------------------------------------------
// Transaction

Result<Transaction> Transaction::begin(Connection& conn, Behavior behavior) {
    std::string_view sql = behavior == Behavior::Immediate ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED";
    if (Status s = conn.execute_batch(sql); !s) return fail(s.error());
    return Transaction(conn);
}

Transaction::Transaction(Transaction&& other) noexcept
    : conn_(other.conn_), active_(std::exchange(other.active_, false)) {}

Transaction::~Transaction() {
    // The failure of a rollback has nowhere to go; SQLite has then already rolled back itself.
    if (active_) (void)conn_->execute_batch("ROLLBACK");
}

Status Transaction::commit() {
    // A second commit fails, so a transaction is committed at most once.
    if (!active_) return fail("Transaction already finished");
    if (Status s = conn_->execute_batch("COMMIT"); !s) return s;
    // Cleared only after COMMIT succeeds, so a failed commit stays active and the destructor rolls
    // it back.
    active_ = false;
    return {};
}

}  // namespace brevanty::db
