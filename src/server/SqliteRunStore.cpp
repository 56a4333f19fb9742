#include "server/SqliteRunStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>

#include "server/SqliteStatement.h"
#include "server/StoreError.h"

namespace {

// Each migration brings the schema from the version before it; never edit one that has shipped.
const char* const Migrations[] = {
    // 1: runs, who owns each name, and each name's best run per board.
    "CREATE TABLE runs (submission_id TEXT PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL,"
    " device_key TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL, walls INTEGER NOT NULL,"
    " seconds REAL NOT NULL, day INTEGER NOT NULL, rules_version INTEGER NOT NULL, received_ms INTEGER NOT "
    "NULL,"
    " clocked INTEGER NOT NULL, replay BLOB NOT NULL);"
    "CREATE TABLE names (name_key TEXT PRIMARY KEY, device_key TEXT NOT NULL);"
    "CREATE TABLE best (board INTEGER NOT NULL, name_key TEXT NOT NULL, name TEXT NOT NULL, score INTEGER "
    "NOT NULL,"
    " level INTEGER NOT NULL, seconds REAL NOT NULL, received_ms INTEGER NOT NULL, submission_id TEXT NOT "
    "NULL,"
    " PRIMARY KEY (board, name_key));"
    "CREATE INDEX best_rank ON best (board, score DESC, received_ms, submission_id);",
};

constexpr const char* RowColumns = "name, score, level, seconds, received_ms, submission_id";
// Rows ahead of (?2 score, ?3 received, ?4 id) on board ?1, and behind it.
constexpr const char* Ahead =
    "board = ?1 AND (score > ?2 OR (score = ?2 AND (received_ms < ?3 OR (received_ms = ?3 AND submission_id "
    "< ?4))))";
constexpr const char* Behind =
    "board = ?1 AND (score < ?2 OR (score = ?2 AND (received_ms > ?3 OR (received_ms = ?3 AND submission_id "
    "> ?4))))";

std::string Sql(std::initializer_list<const char*> parts) {
    std::string sql;
    for (const char* p : parts) sql += p;
    return sql;
}

}  // namespace

struct SqliteRunStore::Statements {
    explicit Statements(sqlite3* db)
        : begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK"),
          has(db, "SELECT 1 FROM runs WHERE submission_id = ?1"),
          owner(db, "SELECT device_key FROM names WHERE name_key = ?1"),
          claim(db,
                "INSERT INTO names (name_key, device_key) VALUES (?1, ?2) ON CONFLICT (name_key) DO NOTHING"),
          insertRun(db,
                    "INSERT INTO runs (submission_id, name, name_key, device_key, score, level, walls, "
                    "seconds, day,"
                    " rules_version, received_ms, clocked, replay) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                    "?9, ?10, ?11,"
                    " ?12, ?13)"),
          // The earlier of two equal scores keeps its place: only a higher one replaces it.
          best(db,
               "INSERT INTO best (board, name_key, name, score, level, seconds, received_ms, submission_id)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (board, name_key) DO UPDATE SET"
               " name = excluded.name, score = excluded.score, level = excluded.level, seconds = "
               "excluded.seconds,"
               " received_ms = excluded.received_ms, submission_id = excluded.submission_id"
               " WHERE excluded.score > best.score"),
          top(db,
              Sql({"SELECT ", RowColumns,
                   " FROM best WHERE board = ?1 ORDER BY score DESC, received_ms, submission_id LIMIT ?2"})),
          row(db, Sql({"SELECT ", RowColumns, " FROM best WHERE board = ?1 AND name_key = ?2"})),
          ahead(db, Sql({"SELECT count(*) FROM best WHERE ", Ahead})),
          above(db, Sql({"SELECT ", RowColumns, " FROM best WHERE ", Ahead,
                         " ORDER BY score, received_ms DESC, submission_id DESC LIMIT ?5"})),
          below(db, Sql({"SELECT ", RowColumns, " FROM best WHERE ", Behind,
                         " ORDER BY score DESC, received_ms, submission_id LIMIT ?5"})) {}

    SqliteStatement begin, commit, rollback, has, owner, claim, insertRun, best, top, row, ahead, above,
        below;
};

SqliteRunStore::SqliteRunStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError("cannot open " + path + ": " + why);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        Execute("PRAGMA journal_mode = WAL");
        Execute("PRAGMA synchronous = FULL");
        Migrate();
        s_ = std::make_unique<Statements>(db_);
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteRunStore::~SqliteRunStore() {
    s_.reset();
    sqlite3_close(db_);
}

void SqliteRunStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError("sqlite: " + why);
    }
}

void SqliteRunStore::Migrate() {
    Execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms INTEGER NOT "
        "NULL)");
    const int known = static_cast<int>(std::size(Migrations));
    const int at = StoredVersion();
    if (at > known)
        throw StoreError("the database is at schema version " + std::to_string(at) +
                         "; this server knows up to " + std::to_string(known));
    for (int version = at + 1; version <= known; ++version) {
        Execute("BEGIN IMMEDIATE");
        try {
            Execute(Migrations[version - 1]);
            SqliteStatement record(
                db_,
                "INSERT INTO schema_migrations (version, applied_ms)"
                " VALUES (?1, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER))");
            record.Reset().Bind(std::int64_t{version}).Run();
            Execute("COMMIT");
        } catch (...) {
            Execute("ROLLBACK");
            throw;
        }
    }
    schema_ = StoredVersion();
}

int SqliteRunStore::SchemaVersion() { return schema_; }

int SqliteRunStore::StoredVersion() {
    SqliteStatement max(db_, "SELECT coalesce(max(version), 0) FROM schema_migrations");
    max.Reset().Step();
    return static_cast<int>(max.Int(0));
}

RunStore::Outcome SqliteRunStore::Add(const StoredRun& run) {
    std::lock_guard lock(mutex_);
    Statements& s = *s_;
    s.begin.Reset().Run();
    try {
        Outcome outcome = Outcome::Stored;
        if (s.has.Reset().Bind(run.SubmissionId).Step()) {
            outcome = Outcome::AlreadyStored;
        } else if (s.owner.Reset().Bind(run.NameKey).Step() && s.owner.Text(0) != run.DeviceKey) {
            outcome = Outcome::NameTaken;
        } else {
            s.owner.Reset();
            s.claim.Reset().Bind(run.NameKey).Bind(run.DeviceKey).Run();
            s.insertRun.Reset()
                .Bind(run.SubmissionId)
                .Bind(run.Name)
                .Bind(run.NameKey)
                .Bind(run.DeviceKey)
                .Bind(std::int64_t{run.Score})
                .Bind(std::int64_t{run.Level})
                .Bind(std::int64_t{run.Walls})
                .Bind(run.Seconds)
                .Bind(std::int64_t{run.Day})
                .Bind(std::bit_cast<std::int64_t>(run.RulesVersion))
                .Bind(run.ReceivedMs)
                .Bind(std::int64_t{run.Clocked})
                .Bind(run.Replay)
                .Run();
            for (const std::uint32_t board : {std::uint32_t{0}, run.Day}) {
                s.best.Reset()
                    .Bind(std::int64_t{board})
                    .Bind(run.NameKey)
                    .Bind(run.Name)
                    .Bind(std::int64_t{run.Score})
                    .Bind(std::int64_t{run.Level})
                    .Bind(run.Seconds)
                    .Bind(run.ReceivedMs)
                    .Bind(run.SubmissionId)
                    .Run();
                if (run.Day == 0) break;  // not a daily run: all time only
            }
        }
        s.has.Reset();
        s.owner.Reset();
        s.commit.Reset().Run();
        return outcome;
    } catch (...) {
        s.has.Reset();
        s.owner.Reset();
        s.rollback.Reset().Run();
        throw;
    }
}

std::optional<std::string> SqliteRunStore::OwnerOf(const std::string& nameKey) {
    std::lock_guard lock(mutex_);
    std::optional<std::string> owner;
    if (s_->owner.Reset().Bind(nameKey).Step()) owner = s_->owner.Text(0);
    s_->owner.Reset();
    return owner;
}

bool SqliteRunStore::Has(const std::string& submissionId) {
    std::lock_guard lock(mutex_);
    const bool found = s_->has.Reset().Bind(submissionId).Step();
    s_->has.Reset();
    return found;
}

TableRow SqliteRunStore::Row(const SqliteStatement& s, std::int64_t rank) {
    return {.Rank = rank,
            .Name = s.Text(0),
            .Score = static_cast<std::int32_t>(s.Int(1)),
            .Level = static_cast<std::int32_t>(s.Int(2)),
            .Seconds = s.Real(3),
            .ReceivedMs = s.Int(4),
            .SubmissionId = s.Text(5)};
}

std::vector<TableRow> SqliteRunStore::Top(std::uint32_t board, int limit) {
    std::lock_guard lock(mutex_);
    std::vector<TableRow> rows;
    SqliteStatement& top = s_->top.Reset().Bind(std::int64_t{board}).Bind(std::int64_t{limit});
    while (top.Step()) rows.push_back(Row(top, static_cast<std::int64_t>(rows.size()) + 1));
    top.Reset();
    return rows;
}

std::optional<TableRow> SqliteRunStore::RowLocked(std::uint32_t board, const std::string& nameKey) {
    SqliteStatement& row = s_->row.Reset().Bind(std::int64_t{board}).Bind(nameKey);
    if (!row.Step()) return std::nullopt;
    TableRow found = Row(row, 0);
    row.Reset();
    SqliteStatement& ahead = s_->ahead.Reset()
                                 .Bind(std::int64_t{board})
                                 .Bind(std::int64_t{found.Score})
                                 .Bind(found.ReceivedMs)
                                 .Bind(found.SubmissionId);
    ahead.Step();
    found.Rank = ahead.Int(0) + 1;
    ahead.Reset();
    return found;
}

std::optional<TableRow> SqliteRunStore::RowOf(std::uint32_t board, const std::string& nameKey) {
    std::lock_guard lock(mutex_);
    return RowLocked(board, nameKey);
}

std::vector<TableRow> SqliteRunStore::Around(std::uint32_t board, const std::string& nameKey, int each) {
    std::lock_guard lock(mutex_);
    const std::optional<TableRow> own = RowLocked(board, nameKey);
    if (!own) return {};
    std::vector<TableRow> rows;
    for (SqliteStatement* side : {&s_->above, &s_->below}) {
        side->Reset()
            .Bind(std::int64_t{board})
            .Bind(std::int64_t{own->Score})
            .Bind(own->ReceivedMs)
            .Bind(own->SubmissionId)
            .Bind(std::int64_t{each});
        std::int64_t step = 0;
        const std::int64_t sign = side == &s_->above ? -1 : 1;
        while (side->Step()) rows.push_back(Row(*side, own->Rank + sign * ++step));
        side->Reset();
    }
    rows.push_back(*own);
    std::sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) { return a.Rank < b.Rank; });
    return rows;
}
