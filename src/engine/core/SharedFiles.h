// SharedFiles: turns at a read-merge-write of a file for the copies of the game that share one
// data folder. On the desktop the copies are processes and take a lock file of their own, so an
// update runs at once. In a browser the copies are tabs of one origin, each with its own copy of
// the folder in memory: an update waits until the page holds the lock all its tabs share and has
// put the stored copy of the file in place, and the page stores what the update wrote before it
// lets go. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace ZEngine {

class SharedFiles {
  public:
    using Update = std::function<void()>;

    // Runs update (which reads path, merges and replaces it) when no other copy of the game does
    // the same: at once on the desktop, later in a browser. A second request for a path before
    // the first ran replaces it. An exception out of update is logged, never thrown.
    static void Run(const std::string& path, Update update);
    // Calls refresh when another copy may have changed path since this one read it (a browser tab
    // coming back into sight that finds the stored copy changed). Never on the desktop, where
    // every update reads the file anew anyway. One refresh a path; a later one replaces it.
    static void Watch(const std::string& path, Update refresh);
};

}  // namespace ZEngine
