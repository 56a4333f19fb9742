// RunStore: where the world table keeps its runs (SQLite in one file, or PostgreSQL). A store
// brings its schema up to date when it opens (versioned migrations) and runs every query as a
// prepared statement. Boards: 0 is all time, YYYYMMDD a day's daily run; a board ranks each
// name's best run, higher score first, then the earlier stored, then the lower submission id.
// Every call is safe from several threads at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/StoredRun.h"
#include "server/TableRow.h"

class RunStore {
  public:
    enum class Outcome {
        Stored,         // new: kept, and the boards updated
        AlreadyStored,  // this submission id was stored before: nothing changed
        NameTaken,      // another device key owns this name (by its key): nothing stored
        TicketUsed,     // another submission spent this run ticket: nothing stored
    };

    virtual ~RunStore() = default;

    // Keeps a verified run and updates its boards, in one transaction, durable before it returns.
    virtual Outcome Add(const StoredRun& run) = 0;
    // The device key that owns a name's key; empty when nobody has taken it.
    virtual std::optional<std::string> OwnerOf(const std::string& nameKey) = 0;
    // Whether a submission id is stored.
    virtual bool Has(const std::string& submissionId) = 0;
    // The best `limit` rows of a board (fewer when the board is shorter; none for an unknown board).
    virtual std::vector<TableRow> Top(std::uint32_t board, int limit) = 0;
    // A name's row on a board; empty when the name has no run there.
    virtual std::optional<TableRow> RowOf(std::uint32_t board, const std::string& nameKey) = 0;
    // Up to `each` rows above and below a name's row, with the row itself; empty without it.
    virtual std::vector<TableRow> Around(std::uint32_t board, const std::string& nameKey, int each) = 0;
    // The schema version the store is at after its migrations.
    virtual int SchemaVersion() = 0;
};
