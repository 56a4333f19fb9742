#include "orvane/Utility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "orvane/AtomicFileWriter.h"
#include "orvane/Gzip.h"
#include "orvane/ObjectFileError.h"

namespace Orvane {

Bytes Utility::Wrap(Bytes serialized, bool isCompressed, bool isEncrypted, const Bytes& key,
                    const Bytes& iv) {
    if (isEncrypted) serialized = Cryptography::Encryption::EncryptBytes(serialized, key, iv);
    if (isCompressed) serialized = Gzip::Compress(serialized);
    return serialized;
}

Bytes Utility::Unwrap(const Bytes& contents, bool isCompressed, bool isEncrypted, const Bytes& key,
                      const Bytes& iv) {
    if (!isCompressed && !isEncrypted) return contents;
    Bytes layer =
        isCompressed ? Gzip::Decompress(contents.data(), contents.size(), MaxRecordBytes) : contents;
    if (isEncrypted) layer = Cryptography::Encryption::DecryptBytes(layer, key, iv);
    return layer;
}

void Utility::WriteBytes(const std::string& fileName, const Bytes& contents) {
    AtomicFileWriter::Replace(fileName, contents);
}

std::optional<Bytes> Utility::ReadBytes(const std::string& fileName) {
    // Non-blocking, so that a pipe or device in the file's place cannot hang the game.
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw ObjectFileError("cannot open '" + fileName + "': " + std::strerror(errno));
    }
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};

    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        throw ObjectFileError("cannot read '" + fileName + "': " + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) throw ObjectFileError("'" + fileName + "' is not a regular file");
    if (static_cast<unsigned long long>(status.st_size) > MaxFileBytes)
        throw ObjectFileError("'" + fileName + "' is larger than " + std::to_string(MaxFileBytes) + " bytes");

    Bytes contents(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (contents.size() > MaxFileBytes)
                throw ObjectFileError("'" + fileName + "' is larger than " + std::to_string(MaxFileBytes) +
                                      " bytes");
            contents.resize(contents.size() + 4096);  // the file grew since fstat
        }
        const ssize_t got = ::read(descriptor, contents.data() + filled, contents.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ObjectFileError("cannot read '" + fileName + "': " + std::strerror(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    contents.resize(filled);
    return contents;
}

}  // namespace Orvane
