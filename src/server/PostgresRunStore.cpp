/*
 * Keeps runs in PostgreSQL over one libpq connection, with its SQL gathered in a list of
 * migrations and a list of prepared statements. Connect opens the session, migrates, then
 * prepares; Add and the read methods each take Mutex_, call Reconnect and then run statements by
 * name. Add writes the run, the name's owner, the spent ticket, the best rows and the score counts
 * in one transaction, so they are kept or dropped together. RowOf and Around work a rank out from
 * those counts plus the tied rows, so the counts must change whenever a best row does. Failed
 * statements surface as StoreError.
 */
#include "server/PostgresRunStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "server/ScoreCounts.h"
#include "server/StoreError.h"

namespace {

// Each migration brings the schema from the version before it; never edit one that has shipped.
const char* const Migrations[] = {
    // 1: runs, who owns each name, and each name's best run per board.
    "CREATE TABLE runs (submission_id TEXT PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL,"
    " device_key TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL, walls INTEGER NOT NULL,"
    " seconds DOUBLE PRECISION NOT NULL, day INTEGER NOT NULL, rules_version BIGINT NOT NULL, received_ms"
    " BIGINT NOT NULL, clocked BOOLEAN NOT NULL, replay BYTEA NOT NULL);"
    "CREATE TABLE names (name_key TEXT PRIMARY KEY, device_key TEXT NOT NULL);"
    "CREATE TABLE best (board INTEGER NOT NULL, name_key TEXT NOT NULL, name TEXT NOT NULL, score INTEGER"
    " NOT NULL, level INTEGER NOT NULL, seconds DOUBLE PRECISION NOT NULL, received_ms BIGINT NOT NULL,"
    " submission_id TEXT NOT NULL, PRIMARY KEY (board, name_key));"
    "CREATE INDEX best_rank ON best (board, score DESC, received_ms, submission_id COLLATE \"C\");",
    // 2: counts of best runs per score at four widths, so a rank adds counts instead of counting rows.
    "CREATE TABLE score_counts (board INTEGER NOT NULL, level INTEGER NOT NULL, prefix BIGINT NOT NULL, runs"
    " BIGINT NOT NULL, PRIMARY KEY (board, level, prefix));"
    "INSERT INTO score_counts SELECT board, 0, score + 2147483648, count(*) FROM best GROUP BY board, score;"
    "INSERT INTO score_counts SELECT board, 1, (score + 2147483648) >> 8, count(*) FROM best GROUP BY 1, 3;"
    "INSERT INTO score_counts SELECT board, 2, (score + 2147483648) >> 16, count(*) FROM best GROUP BY 1, 3;"
    "INSERT INTO score_counts SELECT board, 3, (score + 2147483648) >> 24, count(*) FROM best GROUP BY 1, 3;",
    // 3: the run tickets spent, so a ticket clocks one run only.
    "CREATE TABLE spent_tickets (ticket TEXT PRIMARY KEY, submission_id TEXT NOT NULL);",
};

// Servers exclude each other only while they use the same number, so a server built with a
// different one would not wait for the rest.
constexpr long long MigrationLock = 0x7a616e646f726f;  // "zandoro": one server migrates at a time

// Result::Row reads these columns by position, so a change in their order or number must be made
// there too.
constexpr const char* RowColumns = "name, score, level, seconds, received_ms, submission_id";
// Rows ahead of ($2 score, $3 received, $4 id) on board $1, and behind it; ids compare bytewise.
// The bare bound on the score lets the index start at the row's own score.
#define ZANDORO_AHEAD                                                                                       \
    "board = $1 AND score >= $2 AND (score > $2 OR (score = $2 AND (received_ms < $3 OR (received_ms = $3 " \
    "AND submission_id "                                                                                    \
    "COLLATE \"C\" < $4))))"
// The mirror of the condition above: beside a row of score 500 received at 1000, a 500 received at
// 900 is ahead and one received at 1100 is behind. Both are string literals, so they join the text
// around them in Statements.
#define ZANDORO_BEHIND                                                                                      \
    "board = $1 AND score <= $2 AND (score < $2 OR (score = $2 AND (received_ms > $3 OR (received_ms = $3 " \
    "AND submission_id "                                                                                    \
    "COLLATE \"C\" > $4))))"

// How many rows are ahead of ($3 score, $4 received, $5 id) on board $1, $2 being the score
// ordered (ScoreCounts): the counts of every higher score, then the ties stored earlier.
std::string AheadCount() {
    // Each level covers the scores that share the row's next wider prefix but lie above its own,
    // so the ranges never overlap. For score 300 (ordered 0x8000012c), level 0 adds scores 301 to
    // 511, level 1 adds 512 to 65535, level 2 adds 65536 to 16777215, and level 3 everything
    // higher. At most 255 counts are read per level, however long the board is.
    std::string sql = "SELECT 0::bigint";
    for (int level = 0; level < ScoreCounts::Levels; ++level) {
        const std::string prefix = "($2::bigint >> " + std::to_string(level * ScoreCounts::LevelBits) + ")";
        sql += " + (SELECT coalesce(sum(runs), 0) FROM score_counts WHERE board = $1 AND level = " +
               std::to_string(level) + " AND prefix > " + prefix + " AND prefix <= (" + prefix + " | 255))";
    }
    // The counts know nothing of order within one score, so ties are counted from the rows: first
    // those received earlier, then those received in the same millisecond with a lower id.
    return sql +
           " + (SELECT count(*) FROM best WHERE board = $1 AND score = $3 AND received_ms < $4)"
           " + (SELECT count(*) FROM best WHERE board = $1 AND score = $3 AND received_ms = $4"
           " AND submission_id COLLATE \"C\" < $5)";
}

struct Prepared {
    const char* name;
    std::string sql;
};

// Built once, on the first call, and prepared again on every new connection. Run finds a statement
// by its name here, so a new query needs an entry in this list before it can be run.
const std::vector<Prepared>& Statements() {
    static const std::vector<Prepared> all = {
        {"has", "SELECT 1 FROM runs WHERE submission_id = $1"},
        {"owner", "SELECT device_key FROM names WHERE name_key = $1"},
        // Held to the commit: one name's boards change in one transaction at a time.
        {"owner_lock", "SELECT device_key FROM names WHERE name_key = $1 FOR UPDATE"},
        {"claim",
         "INSERT INTO names (name_key, device_key) VALUES ($1, $2) ON CONFLICT (name_key) DO NOTHING"},
        {"insert_run",
         "INSERT INTO runs (submission_id, name, name_key, device_key, score, level, walls, seconds, day,"
         " rules_version, received_ms, clocked, replay) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11,"
         " $12, $13)"
         " ON CONFLICT (submission_id) DO NOTHING RETURNING 1"},
        // A ticket another transaction is spending waits for its commit, then counts as spent.
        {"spend",
         "INSERT INTO spent_tickets (ticket, submission_id) VALUES ($1, $2) ON CONFLICT (ticket) DO NOTHING"
         " RETURNING 1"},
        {"best_score", "SELECT score FROM best WHERE board = $1 AND name_key = $2"},
        // The earlier of two equal scores keeps its place: only a higher one replaces it.
        {"best",
         "INSERT INTO best (board, name_key, name, score, level, seconds, received_ms, submission_id) VALUES"
         " ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (board, name_key) DO UPDATE SET name = excluded.name,"
         " score = excluded.score, level = excluded.level, seconds = excluded.seconds, received_ms ="
         " excluded.received_ms, submission_id = excluded.submission_id"
         " WHERE excluded.score > best.score"},
        {"count",
         "INSERT INTO score_counts (board, level, prefix, runs) VALUES ($1, $2, $3, $4)"
         " ON CONFLICT (board, level, prefix) DO UPDATE SET runs = score_counts.runs + excluded.runs"},
        {"top", std::string("SELECT ") + RowColumns +
                    " FROM best WHERE board = $1 ORDER BY score DESC, received_ms, submission_id COLLATE "
                    "\"C\" LIMIT $2"},
        {"row", std::string("SELECT ") + RowColumns + " FROM best WHERE board = $1 AND name_key = $2"},
        {"ahead", AheadCount()},
        {"above", std::string("SELECT ") + RowColumns + " FROM best WHERE " ZANDORO_AHEAD +
                      " ORDER BY score, received_ms DESC, submission_id COLLATE \"C\" DESC LIMIT $5"},
        {"below", std::string("SELECT ") + RowColumns + " FROM best WHERE " ZANDORO_BEHIND +
                      " ORDER BY score DESC, received_ms, submission_id COLLATE \"C\" LIMIT $5"},
    };
    return all;
}

// The two overloads make a plain int or uint32 argument ambiguous, which is why callers write
// std::int64_t{...}; the braces also refuse a narrowing conversion.
std::string Number(std::int64_t v) { return std::to_string(v); }

// Seventeen significant digits bring back the same double when the text is parsed: 0.1 is sent as
// 0.10000000000000001.
std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

// A query's result, cleared when it goes.
class PostgresRunStore::Result {
  public:
    explicit Result(pg_result* result) : Result_(result) {}
    // The moved-from object is left with null, which PQclear ignores, so the result is freed once.
    Result(Result&& other) noexcept : Result_(std::exchange(other.Result_, nullptr)) {}
    ~Result() { PQclear(Result_); }
    ExecStatusType Status() const { return PQresultStatus(Result_); }
    std::string Error() const { return PQresultErrorMessage(Result_); }
    int Rows() const { return PQntuples(Result_); }
    // The row must exist, so callers look at Rows() first or run a query that is sure to return
    // one. PQgetvalue gives NULL as empty text; the columns read here are declared NOT NULL or
    // coalesced.
    std::string Text(int row, int column) const { return PQgetvalue(Result_, row, column); }
    std::int64_t Int(int row, int column) const {
        return std::strtoll(PQgetvalue(Result_, row, column), nullptr, 10);
    }
    double Real(int row, int column) const { return std::strtod(PQgetvalue(Result_, row, column), nullptr); }
    // The rank is not a column: the caller supplies it, from the row's place in the result or from
    // a count.
    TableRow Row(int row, std::int64_t rank) const {
        return {.Rank = rank,
                .Name = Text(row, 0),
                .Score = static_cast<std::int32_t>(Int(row, 1)),
                .Level = static_cast<std::int32_t>(Int(row, 2)),
                .Seconds = Real(row, 3),
                .ReceivedMs = Int(row, 4),
                .SubmissionId = Text(row, 5)};
    }

  private:
    pg_result* Result_;
};

PostgresRunStore::PostgresRunStore(std::string address) : Address_(std::move(address)) { Connect(); }

PostgresRunStore::~PostgresRunStore() { PQfinish(Connection_); }

void PostgresRunStore::Connect() {
    // Drops the old connection when reopening; on the first call it is null, which PQfinish
    // accepts.
    PQfinish(Connection_);
    Connection_ = PQconnectdb(Address_.c_str());
    if (PQstatus(Connection_) != CONNECTION_OK) {
        // The message names the host and the reason, never the password.
        const std::string why = PQerrorMessage(Connection_);
        // A failed connection still has to be freed, and its message is copied first because the
        // text belongs to the connection. The null pointer then makes PQstatus report a bad
        // connection, so the next call tries to connect again.
        PQfinish(Connection_);
        Connection_ = nullptr;
        throw StoreError("cannot connect to PostgreSQL: " + why);
    }
    Execute("SET client_min_messages = warning");  // no notices on the server's output
    // Migrations come before Prepare, since the server checks each prepared statement against
    // tables that must already exist.
    Migrate();
    Prepare();
}

// Takes SQL without parameters, and may hold several statements, as the migrations do. PQexec
// stops at the first that fails and returns its error, so checking the one result covers them all.
void PostgresRunStore::Execute(const char* sql) {
    Result result(PQexec(Connection_, sql));
    const ExecStatusType status = result.Status();
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError(std::string("postgresql: ") + result.Error());
}

void PostgresRunStore::Migrate() {
    // The advisory lock belongs to the session, not to a transaction, so it holds across the
    // separate BEGIN and COMMIT of each migration until it is released below.
    const std::string lock = "SELECT pg_advisory_lock(" + std::to_string(MigrationLock) + ")";
    const std::string unlock = "SELECT pg_advisory_unlock(" + std::to_string(MigrationLock) + ")";
    Execute(lock.c_str());
    try {
        Execute(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms BIGINT"
            " NOT NULL)");
        // Read only once the lock is held, so a server that waited sees the versions another has
        // just applied. An empty table gives 0.
        const auto stored = [&] {
            Result max(PQexec(Connection_, "SELECT coalesce(max(version), 0) FROM schema_migrations"));
            if (max.Status() != PGRES_TUPLES_OK) throw StoreError(std::string("postgresql: ") + max.Error());
            return static_cast<int>(max.Int(0, 0));
        };
        const int known = static_cast<int>(std::size(Migrations));
        const int at = stored();
        // A newer schema may not fit these statements, so an older server stops here instead of
        // writing to it.
        if (at > known)
            throw StoreError("the database is at schema version " + std::to_string(at) +
                             "; this server knows up to " + std::to_string(known));
        // A database at version 1 with three known runs Migrations[1] and then Migrations[2]. Each
        // commits together with its version record, so a failure leaves the schema at the last
        // complete version and the next start resumes from there.
        for (int version = at + 1; version <= known; ++version) {
            Execute("BEGIN");
            try {
                Execute(Migrations[version - 1]);
                const std::string record = "INSERT INTO schema_migrations (version, applied_ms) VALUES (" +
                                           std::to_string(version) +
                                           ", (extract(epoch FROM now()) * 1000)::bigint)";
                Execute(record.c_str());
                Execute("COMMIT");
            } catch (...) {
                // Sent straight through PQexec, because Execute could throw here and hide the
                // error that matters.
                PQclear(PQexec(Connection_, "ROLLBACK"));
                throw;
            }
        }
        Schema_ = stored();
    } catch (...) {
        PQclear(PQexec(Connection_, unlock.c_str()));
        throw;
    }
    Execute(unlock.c_str());
}

void PostgresRunStore::Prepare() {
    for (const Prepared& statement : Statements()) {
        Result result(PQprepare(Connection_, statement.name, statement.sql.c_str(), 0, nullptr));
        if (result.Status() != PGRES_COMMAND_OK)
            throw StoreError(std::string("postgresql: cannot prepare ") + statement.name + ": " +
                             result.Error());
    }
}

// Sends the parameters as pointers into params, which outlive the call. Text values are read up to
// their terminating zero and their lengths ignored; binary ones go by length, so they may contain
// zero bytes. A binary list shorter than params leaves the rest as text, and results always come
// back as text.
PostgresRunStore::Result PostgresRunStore::Run(const char* name, const std::vector<std::string>& params,
                                               const std::vector<bool>& binary) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (std::size_t i = 0; i < params.size(); ++i) {
        values.push_back(params[i].data());
        lengths.push_back(static_cast<int>(params[i].size()));
        formats.push_back(i < binary.size() && binary[i] ? 1 : 0);
    }
    Result result(PQexecPrepared(Connection_, name, static_cast<int>(params.size()), values.data(),
                                 lengths.data(), formats.data(), 0));
    const ExecStatusType status = result.Status();
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError(std::string("postgresql: ") + name + ": " + result.Error());
    return result;
}

// PQstatus sends nothing: it tells what libpq last learned of the connection. Connect prepares the
// statements anew, since they were lost with the old session. Callers hold Mutex_.
void PostgresRunStore::Reconnect() {
    if (PQstatus(Connection_) != CONNECTION_OK) Connect();
}

RunStore::Outcome PostgresRunStore::Add(const StoredRun& run) {
    std::lock_guard lock(Mutex_);
    Reconnect();
    // A cheap answer for a submission sent again. It settles nothing: another server may store the
    // id right after, which the insert below finds out.
    if (Run("has", {run.SubmissionId}).Rows() > 0) return Outcome::AlreadyStored;
    Execute("BEGIN");
    try {
        // Leaves a row for the name whether it was free or taken, so the locking read after it has
        // a row 0 to compare. If another transaction is claiming the same name, this waits for
        // that one to finish.
        Run("claim", {run.NameKey, run.DeviceKey});
        if (Run("owner_lock", {run.NameKey}).Text(0, 0) != run.DeviceKey) {
            Execute("ROLLBACK");
            return Outcome::NameTaken;
        }
        // Run takes its parameters as strings; this one holds raw bytes and is the only one marked
        // binary, the thirteenth below.
        const std::string replay(run.Replay.begin(), run.Replay.end());
        const Result inserted =
            Run("insert_run",
                {run.SubmissionId, run.Name, run.NameKey, run.DeviceKey, Number(std::int64_t{run.Score}),
                 Number(std::int64_t{run.Level}), Number(std::int64_t{run.Walls}), Number(run.Seconds),
                 Number(std::int64_t{run.Day}), Number(std::bit_cast<std::int64_t>(run.RulesVersion)),
                 Number(run.ReceivedMs), run.Clocked ? "true" : "false", replay},
                {false, false, false, false, false, false, false, false, false, false, false, false, true});
        // No row came back, so another transaction stored this id after the check at the top. The
        // rollback also undoes a name claimed just now.
        if (inserted.Rows() == 0) {
            Execute("ROLLBACK");
            return Outcome::AlreadyStored;
        }
        // A run without a ticket skips this step. For a ticket already spent, the rollback takes
        // back the run inserted above and any new claim, so a refused run leaves nothing behind.
        if (!run.Ticket.empty() && Run("spend", {run.Ticket, run.SubmissionId}).Rows() == 0) {
            Execute("ROLLBACK");
            return Outcome::TicketUsed;
        }
        UpdateBoards(run);
        Execute("COMMIT");
        return Outcome::Stored;
    } catch (...) {
        PQclear(PQexec(Connection_, "ROLLBACK"));
        throw;
    }
}

// Must run inside Add's transaction with the name's row locked. Without that lock, two runs of one
// name could both read the same old best and each subtract it from the counts.
void PostgresRunStore::UpdateBoards(const StoredRun& run) {
    ScoreCounts counts;
    for (const std::uint32_t board : {std::uint32_t{0}, run.Day}) {
        const Result before = Run("best_score", {Number(std::int64_t{board}), run.NameKey});
        const bool had = before.Rows() > 0;
        const auto beforeScore = had ? static_cast<std::int32_t>(before.Int(0, 0)) : 0;
        // The same test as the WHERE of the "best" statement, so the counts change exactly when
        // the row does. With a best of 300, a run of 500 replaces the row and moves one count from
        // 300 to 500, while another 300 changes nothing. A first run only adds.
        if (!had || run.Score > beforeScore) {
            Run("best", {Number(std::int64_t{board}), run.NameKey, run.Name, Number(std::int64_t{run.Score}),
                         Number(std::int64_t{run.Level}), Number(run.Seconds), Number(run.ReceivedMs),
                         run.SubmissionId});
            if (had) counts.Count(board, beforeScore, -1);
            counts.Count(board, run.Score, 1);
        }
        if (run.Day == 0) break;  // not a daily run: all time only
    }
    // Written after both boards are done. The statement adds the signed change to the stored
    // number, so runs of different names that touch the same prefix add up instead of overwriting
    // each other.
    for (const ScoreCounts::Change& change : counts.Changes())
        Run("count", {Number(std::int64_t{change.board}), Number(std::int64_t{change.level}),
                      Number(change.prefix), Number(change.runs)});
}

std::optional<std::string> PostgresRunStore::OwnerOf(const std::string& nameKey) {
    std::lock_guard lock(Mutex_);
    Reconnect();
    const Result owner = Run("owner", {nameKey});
    if (owner.Rows() == 0) return std::nullopt;
    return owner.Text(0, 0);
}

bool PostgresRunStore::Has(const std::string& submissionId) {
    std::lock_guard lock(Mutex_);
    Reconnect();
    return Run("has", {submissionId}).Rows() > 0;
}

std::vector<TableRow> PostgresRunStore::Top(std::uint32_t board, int limit) {
    std::lock_guard lock(Mutex_);
    Reconnect();
    const Result top = Run("top", {Number(std::int64_t{board}), Number(std::int64_t{limit})});
    std::vector<TableRow> rows;
    // The query returns the board in rank order from its first row, so row 0 has rank 1.
    for (int i = 0; i < top.Rows(); ++i) rows.push_back(top.Row(i, i + 1));
    return rows;
}

// For callers that already hold Mutex_: it is not recursive, so Around could not call RowOf here
// without blocking itself.
std::optional<TableRow> PostgresRunStore::RowLocked(std::uint32_t board, const std::string& nameKey) {
    const Result row = Run("row", {Number(std::int64_t{board}), nameKey});
    if (row.Rows() == 0) return std::nullopt;
    TableRow found = row.Row(0, 0);
    // The score goes in twice: ordered for the prefix counts, and plain for the ties in best. With
    // four rows ahead the rank is 5.
    const Result ahead =
        Run("ahead", {Number(std::int64_t{board}), Number(ScoreCounts::Ordered(found.Score)),
                      Number(std::int64_t{found.Score}), Number(found.ReceivedMs), found.SubmissionId});
    found.Rank = ahead.Int(0, 0) + 1;
    return found;
}

std::optional<TableRow> PostgresRunStore::RowOf(std::uint32_t board, const std::string& nameKey) {
    std::lock_guard lock(Mutex_);
    Reconnect();
    return RowLocked(board, nameKey);
}

std::vector<TableRow> PostgresRunStore::Around(std::uint32_t board, const std::string& nameKey, int each) {
    std::lock_guard lock(Mutex_);
    Reconnect();
    const std::optional<TableRow> own = RowLocked(board, nameKey);
    if (!own) return {};
    std::vector<TableRow> rows;
    // In the order of $1 to $5, which "above" and "below" share, so one list serves both.
    const std::vector<std::string> params = {Number(std::int64_t{board}), Number(std::int64_t{own->Score}),
                                             Number(own->ReceivedMs), own->SubmissionId,
                                             Number(std::int64_t{each})};
    const Result above = Run("above", params);
    // The nearest row comes first, so ranks count down from the name's own: for rank 10 they are
    // 9, 8 and so on. The query's LIMIT must cut from the far end, hence its reversed order.
    for (int i = 0; i < above.Rows(); ++i) rows.push_back(above.Row(i, own->Rank - 1 - i));
    const Result below = Run("below", params);
    for (int i = 0; i < below.Rows(); ++i) rows.push_back(below.Row(i, own->Rank + 1 + i));
    rows.push_back(*own);
    // Rows above were added nearest first and the name's own row last, so sorting by rank puts the
    // whole list in board order.
    std::sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) { return a.Rank < b.Rank; });
    return rows;
}
