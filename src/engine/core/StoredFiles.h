// StoredFiles: keeps the data folder where the platform keeps it, beside the loop and the HTTP
// transport as a piece of the platform. On the desktop the file system keeps every file itself
// and these calls do nothing. In a browser the folder lives in the page's memory and each of its
// files (and those of its folders one level down) is a record of the page's IndexedDB, loaded
// back before the game starts: a file the game writes or removes is stored only because the
// saving code says so here, whatever way it wrote it. Storing takes its time in a browser; a
// store that fails (storage full, storage refused) is reported to the player and tried again at
// the next change. Main thread only.
#pragma once

#include <string>

namespace ZEngine {

class StoredFiles {
  public:
    // path has new contents (created, replaced, renamed into place): in a browser they are
    // stored. A path outside the stored folder, or deeper in it than one folder, is not kept.
    static void Written(const std::string& path);
    // path is gone: in a browser its record is removed too, so it does not come back at the next
    // visit. Nothing happens for a path that was never stored.
    static void Removed(const std::string& path);
};

}  // namespace ZEngine
