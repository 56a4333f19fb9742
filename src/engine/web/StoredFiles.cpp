// The browser's StoredFiles: the page's IndexedDB keeps the data folder (engine/web/stored-files.js,
// the engine's library of the page's script).
#include "engine/core/StoredFiles.h"

extern "C" {
void zandoro_stored_written(const char* path);
void zandoro_stored_removed(const char* path);
}

namespace ZEngine {

void StoredFiles::Written(const std::string& path) { zandoro_stored_written(path.c_str()); }

void StoredFiles::Removed(const std::string& path) { zandoro_stored_removed(path.c_str()); }

}  // namespace ZEngine
