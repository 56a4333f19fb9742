/*
 * Carries a replacement through one fixed sequence: create a temporary beside the target, set its
 * mode, append, flush, close, rename, then tidy the directory. Descriptor_ and Temporary_ record
 * how far that has gone, so Discard can undo an unfinished attempt from the constructor or the
 * destructor. Replace runs the whole sequence in one call. Once Commit has closed the descriptor,
 * both Write and a second Commit throw.
 */
#include "objectfiles/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/StoredFiles.h"
#include "objectfiles/ObjectFileError.h"

namespace Orvane {

namespace {

std::string Reason() { return std::strerror(errno); }

// The part before the last slash: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", the
// working directory.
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
        // mkostemp fills in six characters, so for "save" the prefix "save.tmp-" is 9 long and
        // only names of 15 can match.
        if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0 || it->path() == fs::path(ours))
            continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        if (!timeError && written < cutoff) fs::remove(it->path(), timeError);
    }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path, unsigned mode) : Path_(std::move(path)) {
    std::vector<char> pattern(Path_.begin(), Path_.end());
    const char suffix[] = ".tmp-XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
    Descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (Descriptor_ < 0) throw ObjectFileError("cannot create a file beside '" + Path_ + "': " + Reason());
    Temporary_ = pattern.data();
    if (::fchmod(Descriptor_, static_cast<mode_t>(mode)) != 0) {
        // Read before Discard, whose close and unlink may change errno. Discard is called by hand
        // because a constructor that throws gets no destructor call.
        const std::string reason = Reason();
        Discard();
        throw ObjectFileError("cannot set the permissions of '" + Temporary_ + "': " + reason);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!Committed_) Discard();
}

void AtomicFileWriter::Write(const std::uint8_t* data, std::size_t size) {
    if (Descriptor_ < 0) throw ObjectFileError("'" + Path_ + "' is already closed");
    // write may take fewer bytes than asked: of 100 bytes with 60 written, 40 are left for the
    // next turn. A signal that came before anything was written only repeats the call.
    while (size > 0) {
        const ssize_t written = ::write(Descriptor_, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw ObjectFileError("cannot write '" + Path_ + "': " + Reason());
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void AtomicFileWriter::Commit() {
    if (Descriptor_ < 0) throw ObjectFileError("'" + Path_ + "' is already closed");
    // The contents must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (::fsync(Descriptor_) != 0) throw ObjectFileError("cannot flush '" + Path_ + "': " + Reason());
    const int descriptor = Descriptor_;
    // Cleared before close, so that when close reports an error the destructor's Discard does not
    // close the same number again and only unlinks.
    Descriptor_ = -1;
    if (::close(descriptor) != 0) throw ObjectFileError("cannot close '" + Path_ + "': " + Reason());
    if (::rename(Temporary_.c_str(), Path_.c_str()) != 0)
        throw ObjectFileError("cannot replace '" + Path_ + "': " + Reason());
    // Set only after the rename: until then a throw leaves the destructor to remove the temporary.
    Committed_ = true;
    ZEngine::StoredFiles::Written(Path_);
    SyncDirectory(DirectoryOf(Path_));
    RemoveStaleTemporaries(Path_, Temporary_);
}

void AtomicFileWriter::Replace(const std::string& path, const Bytes& contents, unsigned mode) {
    AtomicFileWriter writer(path, mode);
    writer.Write(contents.data(), contents.size());
    writer.Commit();
}

void AtomicFileWriter::Discard() noexcept {
    if (Descriptor_ >= 0) ::close(Descriptor_);
    Descriptor_ = -1;
    if (!Temporary_.empty()) ::unlink(Temporary_.c_str());
}

}  // namespace Orvane
