#include "orvane/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "orvane/ObjectFileError.h"

namespace Orvane {

namespace {
#ifdef __EMSCRIPTEN__
// One page is one game, and the browser's file system does not keep a removed open file as the
// lock needs: the lock file stays, in the page's own storage.
constexpr bool RemovesLockFile = false;
#else
constexpr bool RemovesLockFile = true;
#endif

// Whether path still names the file open at descriptor: a holder that let go removed it, and a
// lock taken on a removed file guards nothing.
bool StillNamed(int descriptor, const std::string& path) {
    struct stat open {}, named {};
    return ::fstat(descriptor, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}
}  // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait) : path_(path) {
    // Polled rather than blocking, so that a holder that never lets go cannot stop the game.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        descriptor_ = OpenLockFile(path);
        TakeBefore(deadline);
        if (!RemovesLockFile || StillNamed(descriptor_, path)) return;
        ::close(descriptor_);
        descriptor_ = -1;
        if (std::chrono::steady_clock::now() >= deadline)
            throw ObjectFileError("cannot take the lock '" + path + "': it keeps being replaced");
    }
}

int FileLock::OpenLockFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (descriptor < 0) throw ObjectFileError("cannot open the lock '" + path + "': " + std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw ObjectFileError("the lock '" + path + "' is not a regular file");
    }
    return descriptor;
}

void FileLock::TakeBefore(std::chrono::steady_clock::time_point deadline) {
    while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor_);
            descriptor_ = -1;
            throw ObjectFileError("cannot take the lock '" + path_ + "': " +
                                  (error == EWOULDBLOCK ? std::string("another game holds it") : std::strerror(error)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FileLock::~FileLock() {
    // Removed while still held, so that a waiter that then gets it sees it gone and opens anew.
    if (RemovesLockFile) ::unlink(path_.c_str());
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
}

}  // namespace Orvane
