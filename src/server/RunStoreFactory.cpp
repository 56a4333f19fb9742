#include "server/RunStoreFactory.h"

#include "server/SqliteRunStore.h"
#include "server/StoreError.h"

std::unique_ptr<RunStore> OpenRunStore(const std::string& db) {
    if (db.starts_with("postgresql://") || db.starts_with("postgres://"))
        throw StoreError("this server was built without PostgreSQL; give an SQLite file to --db");
    return std::make_unique<SqliteRunStore>(db);
}
