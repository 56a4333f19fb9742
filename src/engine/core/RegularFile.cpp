/*
 * Reads a whole regular file into a string through one descriptor, so the checks and the reading
 * concern the same open file. The size from fstat only sets the first buffer: the loop reads on to
 * the end of the file and the limit is checked again. A missing path gives nullopt; other failures
 * throw.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ZEngine {

namespace {

std::string TooLarge(const std::string& path, std::size_t maxBytes) {
    return "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes";
}

struct Descriptor {
    int value;
    ~Descriptor() { ::close(value); }
};

}  // namespace

std::optional<std::string> RegularFile::Read(const std::string& path, std::size_t maxBytes) {
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw Error("cannot open '" + path + "': " + std::strerror(errno));
    }
    const Descriptor closer{descriptor};

    struct stat status {};
    if (::fstat(descriptor, &status) != 0) throw Error("cannot read '" + path + "': " + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) throw Error("'" + path + "' is not a regular file");
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) throw Error(TooLarge(path, maxBytes));

    std::string contents(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    for (;;) {
        // A full buffer must grow before reading on, since a read of zero bytes returns 0 and
        // would pass for the end. A 10-byte file fills 10, grows to 4106, reads 0 and is cut back
        // to 10.
        if (filled == contents.size()) {
            if (contents.size() > maxBytes) throw Error(TooLarge(path, maxBytes));
            contents.resize(contents.size() + 4096);  // the file grew since fstat
        }
        const ssize_t got = ::read(descriptor, contents.data() + filled, contents.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Error("cannot read '" + path + "': " + std::strerror(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // The last growth may reach past the limit, so the bytes really read decide.
    if (filled > maxBytes) throw Error(TooLarge(path, maxBytes));
    contents.resize(filled);
    return contents;
}

}  // namespace ZEngine
