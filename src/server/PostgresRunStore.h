// PostgresRunStore: the world table in PostgreSQL (libpq), for a deployment where several
// servers share one database. Statements are prepared once on the connection; migrations run
// at open under an advisory lock, so servers starting together migrate once. Adding a run is
// one transaction whose inserts settle the races between servers: the submission id and the
// name's owner are decided by the database's unique keys, not by a read before the write, and
// the name's row stays locked to the commit, so its best rows and their counts change in turn.
// One connection; calls from several threads take turns. A lost connection is reopened once
// per call.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "server/RunStore.h"

struct pg_conn;
struct pg_result;

class PostgresRunStore : public RunStore {
  public:
    // Connects to a postgresql://... address and runs the migrations it lacks; throws StoreError.
    explicit PostgresRunStore(std::string address);
    ~PostgresRunStore() override;

    Outcome Add(const StoredRun& run) override;
    std::optional<std::string> OwnerOf(const std::string& nameKey) override;
    bool Has(const std::string& submissionId) override;
    std::vector<TableRow> Top(std::uint32_t board, int limit) override;
    std::optional<TableRow> RowOf(std::uint32_t board, const std::string& nameKey) override;
    std::vector<TableRow> Around(std::uint32_t board, const std::string& nameKey, int each) override;
    int SchemaVersion() override { return Schema_; }

  private:
    class Result;
    void Connect();
    void Reconnect();  // when the connection was lost
    void Migrate();
    void Prepare();
    void Execute(const char* sql);
    // Runs a prepared statement; text parameters, except those marked binary.
    Result Run(const char* name, const std::vector<std::string>& params,
               const std::vector<bool>& binary = {});
    // A stored run's place on its boards: each board's best row and the score counts.
    void UpdateBoards(const StoredRun& run);
    std::optional<TableRow> RowLocked(std::uint32_t board, const std::string& nameKey);

    std::string Address_;
    std::mutex Mutex_;
    pg_conn* Connection_ = nullptr;
    int Schema_ = 0;  // after the migrations
};
