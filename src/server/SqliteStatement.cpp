/*
 * Wraps a prepared statement for repeated use: Reset, then the Bind calls in parameter order, then
 * either Run or Step with the column readers. After Step the caller resets it once the rows are
 * read. Failing codes from preparing, binding and stepping become exceptions in Check.
 */
#include "server/SqliteStatement.h"

#include <sqlite3.h>

#include "server/StoreError.h"

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : Db_(db) {
    Check(sqlite3_prepare_v3(Db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                             &Statement_, nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(Statement_); }

SqliteStatement& SqliteStatement::Reset() {
    // The code returned here only repeats an error of the last step, which Step has already
    // thrown.
    sqlite3_reset(Statement_);
    sqlite3_clear_bindings(Statement_);
    Next_ = 1;
    return *this;
}

SqliteStatement& SqliteStatement::Bind(std::int64_t value) {
    Check(sqlite3_bind_int64(Statement_, Next_++, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(double value) {
    Check(sqlite3_bind_double(Statement_, Next_++, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may be gone before Step.
    Check(sqlite3_bind_text(Statement_, Next_++, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(const std::vector<std::uint8_t>& value) {
    Check(sqlite3_bind_blob(Statement_, Next_++, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(Statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    Check(code);
    return false;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    sqlite3_reset(Statement_);
}

std::int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(Statement_, column); }

double SqliteStatement::Real(int column) const { return sqlite3_column_double(Statement_, column); }

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its length, since fetching may convert the value and change its
    // size. NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(Statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(Statement_, column)))
                : std::string();
}

void SqliteStatement::Check(int code) const {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
    // The message is that of the connection's latest call, so it is read before any other call is
    // made.
    throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(Db_));
}
