/*
 * Chooses the store by the address's prefix alone, case-sensitively, and hands the whole string on
 * to it.
 */
#include "server/RunStoreFactory.h"

#include "server/PostgresRunStore.h"
#include "server/SqliteRunStore.h"

std::unique_ptr<RunStore> OpenRunStore(const std::string& db) {
    if (db.starts_with("postgresql://") || db.starts_with("postgres://"))
        return std::make_unique<PostgresRunStore>(db);
    return std::make_unique<SqliteRunStore>(db);
}
