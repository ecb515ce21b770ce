/*
 * Wraps the SQLite C calls the places code needs so that destructors release each handle and each
 * failure becomes an Error carrying the library's message. open returns an owning Database.
 * Statement::prepare compiles SQL against a borrowed connection; then values are bound, step or
 * run drives it, and the column readers view the current row. Transaction issues BEGIN and, unless
 * commit succeeds, issues ROLLBACK when it is destroyed.
 */
#include "places/sqlite_access.h"

namespace brevanty::sqlite {

Error error_of(sqlite3* db) {
    // A null connection is what sqlite3_open_v2 leaves when it cannot allocate one, so there is no
    // handle to ask for a message.
    return Error(db ? sqlite3_errmsg(db) : "out of memory");
}

Result<Database> open(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // Wrapped before the check so that a handle SQLite returns even on failure is closed; the
    // message is read while db still owns it.
    Database db(raw);
    if (rc != SQLITE_OK) return fail(error_of(raw));
    return db;
}

Status execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        Error error(message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return fail(std::move(error));
    }
    return {};
}

Result<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return fail(error_of(db));
    }
    return Statement(db, stmt);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement this one held is finalized first, or it would leak; the source keeps its
        // db_ but no statement, so its destructor does nothing.
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind_text(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::bind_blob(int index, std::string_view bytes) {
    sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void Statement::bind_int64(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bind_double(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}

void Statement::bind_null(int index) {
    sqlite3_bind_null(stmt_, index);
}

Result<bool> Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    return fail(error_of(db_));
}

Status Statement::run() {
    // Any rows the statement yields are stepped past and dropped.
    while (BV_TRY(step())) {
    }
    return {};
}

void Statement::reset() {
    // Bindings survive a reset; bind again only the parameters that change.
    sqlite3_reset(stmt_);
}

int Statement::column_type(int column) const {
    return sqlite3_column_type(stmt_, column);
}

std::string Statement::column_name(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

std::string_view Statement::column_text(int column) const {
    // The text is fetched before its byte count so that the count matches the converted text. The
    // view points into SQLite's memory and holds only until the next step, reset or finalize, and
    // a NULL column gives an empty view.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string_view();
}

std::string_view Statement::column_blob(int column) const {
    auto bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return bytes ? std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string_view();
}

int64_t Statement::column_int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::column_double(int column) const {
    return sqlite3_column_double(stmt_, column);
}

Result<Transaction> Transaction::begin(sqlite3* db) {
    BV_TRY_STATUS(execute(db, "BEGIN"));
    return Transaction(db);
}

Transaction::~Transaction() {
    // A moved-from or committed transaction has a null db_ and skips the rollback.
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Status Transaction::commit() {
    BV_TRY_STATUS(execute(db_, "COMMIT"));
    // Cleared only after COMMIT succeeds, so the destructor still rolls back a failed commit.
    db_ = nullptr;
    return {};
}

}  // namespace brevanty::sqlite
