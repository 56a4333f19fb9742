/*
 * Keeps runs, name owners, spent tickets, best rows and score counts in one SQLite database. The
 * constructor opens it, migrates it and only then prepares the statements, since preparing needs
 * the tables to exist. Add makes all changes of one run in a single transaction, with UpdateBoards
 * inside it, so best rows and counts move together. The prepared statements are shared, so the
 * public calls that use them hold Mutex_ throughout and copy rows out before a reset. Board 0 is
 * the all-time table; other boards are numbered by day.
 */
#include "server/SqliteRunStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>

#include "server/ScoreCounts.h"
#include "server/SqliteStatement.h"
#include "server/StoreError.h"

namespace {

// Each migration brings the schema from the version before it; never edit one that has shipped.
const char* const Migrations[] = {
    // 1: runs, who owns each name, and each name's best run per board.
    "CREATE TABLE runs (submission_id TEXT PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL,"
    " device_key TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL, walls INTEGER NOT NULL,"
    " seconds REAL NOT NULL, day INTEGER NOT NULL, rules_version INTEGER NOT NULL, received_ms INTEGER NOT"
    " NULL, clocked INTEGER NOT NULL, replay BLOB NOT NULL);"
    "CREATE TABLE names (name_key TEXT PRIMARY KEY, device_key TEXT NOT NULL);"
    "CREATE TABLE best (board INTEGER NOT NULL, name_key TEXT NOT NULL, name TEXT NOT NULL, score INTEGER"
    " NOT NULL, level INTEGER NOT NULL, seconds REAL NOT NULL, received_ms INTEGER NOT NULL, submission_id"
    " TEXT NOT NULL, PRIMARY KEY (board, name_key));"
    "CREATE INDEX best_rank ON best (board, score DESC, received_ms, submission_id);",
    // 2: counts of best runs per score at four widths, so a rank adds counts instead of counting rows.
    "CREATE TABLE score_counts (board INTEGER NOT NULL, level INTEGER NOT NULL, prefix INTEGER NOT NULL,"
    " runs INTEGER NOT NULL, PRIMARY KEY (board, level, prefix)) WITHOUT ROWID;"
    "INSERT INTO score_counts SELECT board, 0, score + 2147483648, count(*) FROM best GROUP BY board, score;"
    "INSERT INTO score_counts SELECT board, 1, (score + 2147483648) >> 8, count(*) FROM best GROUP BY 1, 3;"
    "INSERT INTO score_counts SELECT board, 2, (score + 2147483648) >> 16, count(*) FROM best GROUP BY 1, 3;"
    "INSERT INTO score_counts SELECT board, 3, (score + 2147483648) >> 24, count(*) FROM best GROUP BY 1, 3;",
    // 3: the run tickets spent, so a ticket clocks one run only.
    "CREATE TABLE spent_tickets (ticket TEXT PRIMARY KEY, submission_id TEXT NOT NULL);",
};

// Row reads these by position, 0 to 5, so a change of order here needs the same change there.
constexpr const char* RowColumns = "name, score, level, seconds, received_ms, submission_id";
// How many rows are ahead of (?3 score, ?4 received, ?5 id) on board ?1, ?2 being the score
// ordered (ScoreCounts): the counts of every higher score, then the ties stored earlier.
std::string AheadCount() {
    // Each level adds the groups above the score's own group, up to the last one with the same
    // parent (prefix | 255). For score 1000, level 0 covers scores 1001 to 1023, level 1 covers
    // 1024 to 65,535, level 2 covers 65,536 to 16,777,215 and level 3 the rest. The ranges meet
    // without gap or overlap, so no higher score is missed or counted twice.
    std::string sql = "SELECT 0";
    for (int level = 0; level < ScoreCounts::Levels; ++level) {
        const std::string prefix = "(?2 >> " + std::to_string(level * ScoreCounts::LevelBits) + ")";
        sql += " + (SELECT coalesce(sum(runs), 0) FROM score_counts WHERE board = ?1 AND level = " +
               std::to_string(level) + " AND prefix > " + prefix + " AND prefix <= (" + prefix + " | 255))";
    }
    return sql +
           " + (SELECT count(*) FROM best WHERE board = ?1 AND score = ?3 AND received_ms < ?4)"
           " + (SELECT count(*) FROM best WHERE board = ?1 AND score = ?3 AND received_ms = ?4"
           " AND submission_id < ?5)";
}

// Rows ahead of (?2 score, ?3 received, ?4 id) on board ?1, and behind it. The bare bound on
// the score lets the index start at the row's own score instead of at an end of the board.
constexpr const char* Ahead =
    "board = ?1 AND score >= ?2 AND (score > ?2 OR (score = ?2 AND (received_ms < ?3 OR (received_ms = ?3"
    " AND submission_id < ?4))))";
// The mirror of Ahead. Both compare the id strictly, so the row itself is in neither.
constexpr const char* Behind =
    "board = ?1 AND score <= ?2 AND (score < ?2 OR (score = ?2 AND (received_ms > ?3 OR (received_ms = ?3"
    " AND submission_id > ?4))))";

std::string Sql(std::initializer_list<const char*> parts) {
    std::string sql;
    for (const char* p : parts) sql += p;
    return sql;
}

}  // namespace

// Holds the statements for the life of the connection. Preparing one fails if a table it names is
// missing, so this is built after Migrate.
struct SqliteRunStore::Statements {
    // BEGIN IMMEDIATE takes the write lock at once, so no other connection can write between Add's
    // checks and its inserts. The spend statement returns a row only when the ticket was new; on a
    // conflict it inserts nothing and returns none.
    explicit Statements(sqlite3* db)
        : begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK"),
          has(db, "SELECT 1 FROM runs WHERE submission_id = ?1"),
          owner(db, "SELECT device_key FROM names WHERE name_key = ?1"),
          claim(db,
                "INSERT INTO names (name_key, device_key) VALUES (?1, ?2) ON CONFLICT (name_key) DO NOTHING"),
          insertRun(db,
                    "INSERT INTO runs (submission_id, name, name_key, device_key, score, level, walls,"
                    " seconds, day, rules_version, received_ms, clocked, replay) VALUES (?1, ?2, ?3, ?4,"
                    " ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"),
          spend(db,
                "INSERT INTO spent_tickets (ticket, submission_id) VALUES (?1, ?2) ON CONFLICT (ticket) DO"
                " NOTHING RETURNING 1"),
          bestScore(db, "SELECT score FROM best WHERE board = ?1 AND name_key = ?2"),
          // The earlier of two equal scores keeps its place: only a higher one replaces it.
          best(db,
               "INSERT INTO best (board, name_key, name, score, level, seconds, received_ms, submission_id)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (board, name_key) DO UPDATE SET name ="
               " excluded.name, score = excluded.score, level = excluded.level, seconds = excluded.seconds,"
               " received_ms = excluded.received_ms, submission_id = excluded.submission_id WHERE"
               " excluded.score > best.score"),
          count(db,
                "INSERT INTO score_counts (board, level, prefix, runs) VALUES (?1, ?2, ?3, ?4) ON CONFLICT"
                " (board, level, prefix) DO UPDATE SET runs = runs + excluded.runs"),
          top(db,
              Sql({"SELECT ", RowColumns,
                   " FROM best WHERE board = ?1 ORDER BY score DESC, received_ms, submission_id LIMIT ?2"})),
          row(db, Sql({"SELECT ", RowColumns, " FROM best WHERE board = ?1 AND name_key = ?2"})),
          ahead(db, AheadCount()),
          above(db, Sql({"SELECT ", RowColumns, " FROM best WHERE ", Ahead,
                         " ORDER BY score, received_ms DESC, submission_id DESC LIMIT ?5"})),
          below(db, Sql({"SELECT ", RowColumns, " FROM best WHERE ", Behind,
                         " ORDER BY score DESC, received_ms, submission_id LIMIT ?5"})) {}

    // The above statement sorts in reverse table order, so its LIMIT keeps the rows nearest to the
    // given one instead of the top of the board.
    SqliteStatement begin, commit, rollback, has, owner, claim, insertRun, spend, bestScore, best, count, top,
        row, ahead, above, below;
};

SqliteRunStore::SqliteRunStore(const std::string& path) {
    // NOMUTEX turns off SQLite's own lock on the connection; Mutex_ is what keeps threads apart.
    if (sqlite3_open_v2(path.c_str(), &Db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed; it is null only when memory ran out, and closing null does nothing.
        const std::string why = Db_ ? sqlite3_errmsg(Db_) : "out of memory";
        sqlite3_close(Db_);
        throw StoreError("cannot open " + path + ": " + why);
    }
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here.
    try {
        // Waits up to 5 seconds for a lock another connection holds before failing. It is set
        // first so that the journal mode and the migrations wait too.
        sqlite3_busy_timeout(Db_, 5000);
        Execute("PRAGMA journal_mode = WAL");
        Execute("PRAGMA synchronous = FULL");
        Migrate();
        S_ = std::make_unique<Statements>(Db_);
    } catch (...) {
        sqlite3_close(Db_);
        throw;
    }
}

SqliteRunStore::~SqliteRunStore() {
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    S_.reset();
    sqlite3_close(Db_);
}

void SqliteRunStore::Execute(const char* sql) {
    char* error = nullptr;
    // sqlite3_exec runs every statement in the text, which the migrations need; a prepared
    // statement would take only the first. The error text is SQLite's allocation, so it is copied
    // before it is freed.
    if (sqlite3_exec(Db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : sqlite3_errmsg(Db_);
        sqlite3_free(error);
        throw StoreError("sqlite: " + why);
    }
}

// Brings the schema up one version at a time. The entry at index version - 1 leads to that
// version: a database at 1 with three known migrations runs indexes 1 and 2.
void SqliteRunStore::Migrate() {
    Execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms INTEGER NOT"
        " NULL)");
    const int known = static_cast<int>(std::size(Migrations));
    const int at = StoredVersion();
    // A newer schema is refused before anything in it is changed, apart from making sure the
    // version table exists.
    if (at > known)
        throw StoreError("the database is at schema version " + std::to_string(at) +
                         "; this server knows up to " + std::to_string(known));
    for (int version = at + 1; version <= known; ++version) {
        // The migration and its record commit together, so a failure leaves the database at the
        // version before, and the next start goes on from there.
        Execute("BEGIN IMMEDIATE");
        try {
            Execute(Migrations[version - 1]);
            // 2440587.5 is the Julian day of the Unix epoch, so the difference times 86,400,000 is
            // the Unix time in milliseconds.
            SqliteStatement record(
                Db_,
                "INSERT INTO schema_migrations (version, applied_ms) VALUES (?1, CAST((julianday('now') -"
                " 2440587.5) * 86400000 AS INTEGER))");
            record.Reset().Bind(std::int64_t{version}).Run();
            Execute("COMMIT");
        } catch (...) {
            Execute("ROLLBACK");
            throw;
        }
    }
    Schema_ = StoredVersion();
}

int SqliteRunStore::SchemaVersion() { return Schema_; }

int SqliteRunStore::StoredVersion() {
    // max over an empty table is NULL, which coalesce turns into 0: a new database then runs all
    // the migrations.
    SqliteStatement max(Db_, "SELECT coalesce(max(version), 0) FROM schema_migrations");
    max.Reset().Step();
    return static_cast<int>(max.Int(0));
}

// Checks and writes under one lock and one transaction; the first check that fails names the
// outcome. The order matters: a submission sent again has its ticket spent already, so it must be
// recognised by its id before the ticket is tried, or it would come back as TicketUsed.
RunStore::Outcome SqliteRunStore::Add(const StoredRun& run) {
    std::lock_guard lock(Mutex_);
    Statements& s = *S_;
    s.begin.Reset().Run();
    try {
        Outcome outcome = Outcome::Stored;
        if (s.has.Reset().Bind(run.SubmissionId).Step()) {
            // A name nobody owns yet passes this check and is claimed below.
            outcome = Outcome::AlreadyStored;
        } else if (s.owner.Reset().Bind(run.NameKey).Step() && s.owner.Text(0) != run.DeviceKey) {
            // Trying the insert is the test itself, so checking and spending are one step. A run
            // without a ticket skips it.
            outcome = Outcome::NameTaken;
        } else if (!run.Ticket.empty() && !s.spend.Reset().Bind(run.Ticket).Bind(run.SubmissionId).Step()) {
            outcome = Outcome::TicketUsed;
        } else {
            s.spend.Reset();
            s.owner.Reset();
            // Does nothing when this device already owns the name.
            s.claim.Reset().Bind(run.NameKey).Bind(run.DeviceKey).Run();
            // The binds follow the column list of insertRun, so both must change together. SQLite
            // integers are signed, so RulesVersion is stored by its bits and may look negative in
            // the table.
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
            UpdateBoards(run);
        }
        // A statement left on a row is still active, and SQLite refuses to commit while a writing
        // one such as spend is unfinished. A refused run commits too, having written nothing.
        s.has.Reset();
        s.owner.Reset();
        s.spend.Reset();
        s.commit.Reset().Run();
        return outcome;
    } catch (...) {
        // The same resets before the rollback, so the next call finds the statements idle and no
        // transaction open.
        s.has.Reset();
        s.owner.Reset();
        s.spend.Reset();
        s.rollback.Reset().Run();
        throw;
    }
}

// Runs inside Add's lock and transaction. When a name's best goes from 900 to 1000, both scores
// share their groups at levels 1 to 3, so those changes cancel and only two level 0 counts are
// written.
void SqliteRunStore::UpdateBoards(const StoredRun& run) {
    Statements& s = *S_;
    ScoreCounts counts;
    for (const std::uint32_t board : {std::uint32_t{0}, run.Day}) {
        std::optional<std::int32_t> before;
        if (s.bestScore.Reset().Bind(std::int64_t{board}).Bind(run.NameKey).Step())
            before = static_cast<std::int32_t>(s.bestScore.Int(0));
        s.bestScore.Reset();
        // The same condition as in the best statement. If the two came to differ, the counts would
        // no longer match the best rows.
        if (!before || run.Score > *before) {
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
            if (before) counts.Count(board, *before, -1);
            counts.Count(board, run.Score, 1);
        }
        if (run.Day == 0) break;  // not a daily run: all time only
    }
    // The statement adds to the stored count, so -1 takes a run away; a count that falls to zero
    // stays as a row of 0, which adds nothing to a rank.
    for (const ScoreCounts::Change& change : counts.Changes())
        s.count.Reset()
            .Bind(std::int64_t{change.board})
            .Bind(std::int64_t{change.level})
            .Bind(change.prefix)
            .Bind(change.runs)
            .Run();
}

std::optional<std::string> SqliteRunStore::OwnerOf(const std::string& nameKey) {
    std::lock_guard lock(Mutex_);
    std::optional<std::string> owner;
    if (S_->owner.Reset().Bind(nameKey).Step()) owner = S_->owner.Text(0);
    // Ends the read; a statement left on its row would keep its view of the database open.
    S_->owner.Reset();
    return owner;
}

bool SqliteRunStore::Has(const std::string& submissionId) {
    std::lock_guard lock(Mutex_);
    const bool found = S_->has.Reset().Bind(submissionId).Step();
    S_->has.Reset();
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
    std::lock_guard lock(Mutex_);
    std::vector<TableRow> rows;
    // The query sorts by rank, so a row's place in the list is its rank: the first is pushed while
    // the list is empty and gets 0 + 1.
    SqliteStatement& top = S_->top.Reset().Bind(std::int64_t{board}).Bind(std::int64_t{limit});
    while (top.Step()) rows.push_back(Row(top, static_cast<std::int64_t>(rows.size()) + 1));
    top.Reset();
    return rows;
}

// The caller holds Mutex_, which cannot be locked twice by one thread; RowOf and Around therefore
// share this instead of calling each other.
std::optional<TableRow> SqliteRunStore::RowLocked(std::uint32_t board, const std::string& nameKey) {
    SqliteStatement& row = S_->row.Reset().Bind(std::int64_t{board}).Bind(nameKey);
    if (!row.Step()) return std::nullopt;
    // Rank 0 is a placeholder until the count below, which needs this row's score, time and id.
    TableRow found = Row(row, 0);
    row.Reset();
    SqliteStatement& ahead = S_->ahead.Reset()
                                 .Bind(std::int64_t{board})
                                 .Bind(ScoreCounts::Ordered(found.Score))
                                 .Bind(std::int64_t{found.Score})
                                 .Bind(found.ReceivedMs)
                                 .Bind(found.SubmissionId);
    // The query is a plain sum, so it gives exactly one row; with nobody ahead it is 0 and the
    // rank 1.
    ahead.Step();
    found.Rank = ahead.Int(0) + 1;
    ahead.Reset();
    return found;
}

std::optional<TableRow> SqliteRunStore::RowOf(std::uint32_t board, const std::string& nameKey) {
    std::lock_guard lock(Mutex_);
    return RowLocked(board, nameKey);
}

// Returns up to each rows on both sides of the name's own, in rank order, or nothing if the name
// is not on the board. With own rank 10 and each = 2, above gives 9 and 8, below gives 11 and 12.
std::vector<TableRow> SqliteRunStore::Around(std::uint32_t board, const std::string& nameKey, int each) {
    std::lock_guard lock(Mutex_);
    const std::optional<TableRow> own = RowLocked(board, nameKey);
    if (!own) return {};
    std::vector<TableRow> rows;
    for (SqliteStatement* side : {&S_->above, &S_->below}) {
        side->Reset()
            .Bind(std::int64_t{board})
            .Bind(std::int64_t{own->Score})
            .Bind(own->ReceivedMs)
            .Bind(own->SubmissionId)
            .Bind(std::int64_t{each});
        std::int64_t step = 0;
        // Both queries return the nearest row first, so the rank moves one further from the own
        // row at every step.
        const std::int64_t sign = side == &S_->above ? -1 : 1;
        while (side->Step()) rows.push_back(Row(*side, own->Rank + sign * ++step));
        side->Reset();
    }
    rows.push_back(*own);
    // Needed because the rows above arrive in falling rank and the own row is added last.
    std::sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) { return a.Rank < b.Rank; });
    return rows;
}
