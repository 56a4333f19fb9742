// FileLock: an exclusive lock held on a small file of its own beside the data it guards, from
// construction to destruction, so that games sharing a data directory take turns at a
// read-merge-write of a file. It is an advisory flock(2) lock: the system drops it when its
// holder exits or is killed, so a dead game never leaves it taken. The lock file is never
// followed through a link. Its holder removes it before letting go; a waiter that then gets the
// lock on the removed file sees that the name is gone or names another file, and tries again.
// (In the browser the lock file stays.)
#pragma once

#include <chrono>
#include <string>

namespace Orvane {

class FileLock {
public:
    static constexpr std::chrono::milliseconds DefaultWait{2000};

    // Opens (creating, mode 0600) the regular file at path and takes the lock, waiting at most
    // wait for another holder; throws ObjectFileError when it cannot.
    explicit FileLock(const std::string& path, std::chrono::milliseconds wait = DefaultWait);
    // Releases the lock.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    // Opens (creating) the lock file; throws when it cannot or it is not a regular file.
    static int OpenLockFile(const std::string& path);
    // Takes the lock on descriptor_, or closes it and throws once deadline has passed.
    void TakeBefore(std::chrono::steady_clock::time_point deadline);

    std::string path_;
    int descriptor_ = -1;
};

}  // namespace Orvane
