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

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait) {
    descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (descriptor_ < 0) throw ObjectFileError("cannot open the lock '" + path + "': " + std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        throw ObjectFileError("the lock '" + path + "' is not a regular file");
    }
    // Polled rather than blocking, so that a holder that never lets go cannot stop the game.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor_);
            throw ObjectFileError("cannot take the lock '" + path + "': " +
                                  (error == EWOULDBLOCK ? std::string("another game holds it") : std::strerror(error)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FileLock::~FileLock() {
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
}

}  // namespace Orvane
