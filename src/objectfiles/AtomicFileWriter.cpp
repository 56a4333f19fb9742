#include "objectfiles/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "objectfiles/ObjectFileError.h"

namespace Orvane {

namespace {

std::string Reason() { return std::strerror(errno); }

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable; a failure here loses nothing already written, so it is ignored.
void SyncDirectory(const std::string& directory) {
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// A process killed in the middle of a write leaves its temporary behind. Once a replacement has
// succeeded, such leftovers of the same file that are older than a minute (no writer that is
// still at work) are removed, so repeated crashes cannot pile files up. Errors are ignored.
void RemoveStaleTemporaries(const std::string& path, const std::string& ours) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp-";
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0 || it->path() == fs::path(ours)) continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        if (!timeError && written < cutoff) fs::remove(it->path(), timeError);
    }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path, unsigned mode) : path_(std::move(path)) {
    std::vector<char> pattern(path_.begin(), path_.end());
    const char suffix[] = ".tmp-XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) throw ObjectFileError("cannot create a file beside '" + path_ + "': " + Reason());
    temporary_ = pattern.data();
    if (::fchmod(descriptor_, static_cast<mode_t>(mode)) != 0) {
        const std::string reason = Reason();
        Discard();
        throw ObjectFileError("cannot set the permissions of '" + temporary_ + "': " + reason);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!committed_) Discard();
}

void AtomicFileWriter::Write(const std::uint8_t* data, std::size_t size) {
    if (descriptor_ < 0) throw ObjectFileError("'" + path_ + "' is already closed");
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw ObjectFileError("cannot write '" + path_ + "': " + Reason());
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFileWriter::Commit() {
    if (descriptor_ < 0) throw ObjectFileError("'" + path_ + "' is already closed");
    if (::fsync(descriptor_) != 0) throw ObjectFileError("cannot flush '" + path_ + "': " + Reason());
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) throw ObjectFileError("cannot close '" + path_ + "': " + Reason());
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        throw ObjectFileError("cannot replace '" + path_ + "': " + Reason());
    committed_ = true;
    SyncDirectory(DirectoryOf(path_));
    RemoveStaleTemporaries(path_, temporary_);
}

void AtomicFileWriter::Replace(const std::string& path, const Bytes& contents, unsigned mode) {
    AtomicFileWriter writer(path, mode);
    writer.Write(contents.data(), contents.size());
    writer.Commit();
}

void AtomicFileWriter::Discard() noexcept {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

}  // namespace Orvane
