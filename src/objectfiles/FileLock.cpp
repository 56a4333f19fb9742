#include "objectfiles/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace Orvane {

namespace {

#ifdef __EMSCRIPTEN__
// One page is one game, and the browser's file system does not keep a removed open file as the
// lock needs: the lock file stays, in the page's own storage.
constexpr bool RemovesLockFile = false;
#else
constexpr bool RemovesLockFile = true;
#endif

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

}  // namespace

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait, Target target)
    : Path_(path), Target_(target) {
    // Polled rather than blocking, so that a holder that never lets go cannot stop the game.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        Open(path, target);
        TakeBefore(deadline);
        // A lock taken on a file its holder removed meanwhile guards nothing: open the name anew.
        if (target == Target::Folder || !RemovesLockFile || StillNamed()) return;
        ::close(Descriptor_);
        Descriptor_ = -1;
        if (std::chrono::steady_clock::now() >= deadline)
            throw Busy("cannot take the lock '" + path + "': another game has just let go of it");
    }
}

bool FileLock::StillNamed() const {
    struct stat open {
    }, named{};
    return ::fstat(Descriptor_, &open) == 0 && ::lstat(Path_.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void FileLock::Open(const std::string& path, Target target) {
    if (target == Target::Folder) {
        Descriptor_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (Descriptor_ < 0)
            throw ObjectFileError("cannot open the folder '" + path +
                                  "' to lock it: " + std::strerror(errno));
        return;
    }
    // What is already there is looked at first, so a FIFO is never opened and a link never followed.
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) throw Refused("the lock '" + path + "' is " + KindOf(status.st_mode));
        if (status.st_uid != ::geteuid()) throw Refused("the lock '" + path + "' belongs to another user");
    }
    Descriptor_ =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (Descriptor_ < 0) {
        const int error = errno;
        if (error == ELOOP || error == EISDIR || error == EACCES || error == EPERM)
            throw Refused("the lock '" + path + "' cannot be used: " + std::strerror(error));
        throw ObjectFileError("cannot open the lock '" + path + "': " + std::strerror(error));
    }
    // Checked again on what was opened: something may have taken the path's place meanwhile.
    if (::fstat(Descriptor_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(Descriptor_);
        Descriptor_ = -1;
        throw Refused("the lock '" + path + "' is not a regular file of this user's");
    }
}

void FileLock::TakeBefore(std::chrono::steady_clock::time_point deadline) {
    while (::flock(Descriptor_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK && std::chrono::steady_clock::now() >= deadline) {
            ::close(Descriptor_);
            Descriptor_ = -1;
            throw Busy("cannot take the lock '" + Path_ + "': another game holds it");
        }
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(Descriptor_);
            Descriptor_ = -1;
            throw ObjectFileError("cannot take the lock '" + Path_ + "': " + std::strerror(error));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FileLock::~FileLock() {
    // Removed while still held, so that a waiter that then gets it sees it gone and opens anew;
    // only while the name is still this lock file, never what has since taken its place, and
    // never a folder.
    if (Target_ == Target::File && RemovesLockFile && StillNamed()) ::unlink(Path_.c_str());
    ::flock(Descriptor_, LOCK_UN);
    ::close(Descriptor_);
}

}  // namespace Orvane
