// SqliteStatement: one prepared statement on a connection, reset after each use. Values are
// only ever bound, never written into the SQL. Throws StoreError with SQLite's message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds values to ?1, ?2... in order, after clearing what the last use left.
    SqliteStatement& Reset();
    SqliteStatement& Bind(std::int64_t value);
    SqliteStatement& Bind(double value);
    SqliteStatement& Bind(const std::string& value);
    SqliteStatement& Bind(const std::vector<std::uint8_t>& value);
    // Steps once: true while a row is there to read.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

  private:
    void Check(int code) const;

    sqlite3* Db_;
    sqlite3_stmt* Statement_ = nullptr;
    int Next_ = 1;  // the next parameter to bind
};
