// FileLock: an exclusive lock held on a small file of its own beside the data it guards, from
// construction to destruction, so that games sharing a data directory take turns at a
// read-merge-write of a file. It is an advisory flock(2) lock: the system drops it when its
// holder exits or is killed, so a dead game never leaves it taken. The lock file is never
// followed through a link and is left in place afterwards (removing it would race a waiter).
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
    int descriptor_ = -1;
};

}  // namespace Orvane
