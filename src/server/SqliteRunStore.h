// SqliteRunStore: the world table in one SQLite file, in WAL mode with full syncs, so a run is
// on disk before the server acknowledges it and a killed server loses nothing it answered for.
// One connection, its statements prepared once; calls from several threads take turns.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/RunStore.h"

struct sqlite3;
class SqliteStatement;

class SqliteRunStore : public RunStore {
  public:
    // Opens (creating) the file and runs the migrations it lacks; throws StoreError.
    explicit SqliteRunStore(const std::string& path);
    ~SqliteRunStore() override;

    Outcome Add(const StoredRun& run) override;
    std::optional<std::string> OwnerOf(const std::string& nameKey) override;
    bool Has(const std::string& submissionId) override;
    std::vector<TableRow> Top(std::uint32_t board, int limit) override;
    std::optional<TableRow> RowOf(std::uint32_t board, const std::string& nameKey) override;
    std::vector<TableRow> Around(std::uint32_t board, const std::string& nameKey, int each) override;
    int SchemaVersion() override;

  private:
    void Execute(const char* sql);
    void Migrate();
    int StoredVersion();
    void Prepare();
    // A stored run's place on its boards: each board's best row and the score counts.
    void UpdateBoards(const StoredRun& run);
    std::optional<TableRow> RowLocked(std::uint32_t board, const std::string& nameKey);
    static TableRow Row(const SqliteStatement& s, std::int64_t rank);

    std::mutex Mutex_;
    sqlite3* Db_ = nullptr;
    struct Statements;
    std::unique_ptr<Statements> S_;
    int Schema_ = 0;  // after the migrations
};
