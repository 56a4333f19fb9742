// FileLock: an exclusive lock held on a small file of its own beside the data it guards, from
// construction to destruction, so that games sharing a data directory take turns at a
// read-merge-write of a file. It is an advisory flock(2) lock: the system drops it when its
// holder exits or is killed, so a dead game never leaves it taken. The lock file is never
// followed through a link. Its holder removes it before letting go, while the name still
// names the file it holds; a waiter that then gets the lock on the removed file sees that the
// name is gone or names another file, and tries again. (In the browser the lock file stays.)
// Something else in the lock file's place (a link, a FIFO, a folder, another user's file) is
// refused rather than used; the caller may then lock the folder itself, which stays.
#pragma once

#include <chrono>
#include <string>

#include "objectfiles/ObjectFileError.h"

namespace Orvane {

class FileLock {
  public:
    static constexpr std::chrono::milliseconds DefaultWait{2000};

    // What the lock is taken on: a lock file of its own, or a folder.
    enum class Target { File, Folder };

    // Another holder kept the lock for the whole wait.
    struct Busy : ObjectFileError {
        using ObjectFileError::ObjectFileError;
    };
    // What stands at the lock's path is no lock file of this user's: it is left untouched.
    struct Refused : ObjectFileError {
        using ObjectFileError::ObjectFileError;
    };

    // File: opens (creating, mode 0600) the regular file at path, owned by this user. Folder:
    // opens the folder at path. Then takes the lock, waiting at most wait for another holder (0:
    // one try, never blocking). Throws Refused, Busy, or ObjectFileError when it cannot open.
    explicit FileLock(const std::string& path, std::chrono::milliseconds wait = DefaultWait,
                      Target target = Target::File);
    // Releases the lock.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    void Open(const std::string& path, Target target);
    // Takes the lock on Descriptor_, or closes it and throws Busy once deadline has passed.
    void TakeBefore(std::chrono::steady_clock::time_point deadline);
    // Whether Path_ still names the file open at Descriptor_.
    bool StillNamed() const;

    std::string Path_;
    Target Target_;
    int Descriptor_ = -1;
};

}  // namespace Orvane
