// OpenRunStore: the store a --db value names: postgresql://... (or postgres://...) for
// PostgreSQL, anything else an SQLite file. Throws StoreError when it cannot open it.
#pragma once

#include <memory>
#include <string>

#include "server/RunStore.h"

std::unique_ptr<RunStore> OpenRunStore(const std::string& db);
