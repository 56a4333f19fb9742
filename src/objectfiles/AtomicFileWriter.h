// Replaces a file all at once: the new contents go to a temporary file beside it, which is
// flushed to disk and then renamed over the old file. A write that fails or is abandoned half
// way leaves the old file as it was and removes its temporary; readers never see a half file.
// The new file (and its temporary) get the given permission bits, 0600 unless told otherwise,
// whatever the umask: object files may hold access tokens. A successful replacement also removes
// the temporaries of the same file that killed writers left behind more than a minute ago, and
// tells the platform the file changed (in a browser, that stores it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "objectfiles/text/Bytes.h"

namespace Orvane {

class AtomicFileWriter {
  public:
    static constexpr unsigned PrivateMode = 0600;

    // Creates the temporary file beside path; throws ObjectFileError when it cannot.
    explicit AtomicFileWriter(std::string path, unsigned mode = PrivateMode);
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends size bytes to the temporary file; throws on any write error (disk full, quota).
    void Write(const std::uint8_t* data, std::size_t size);
    // Flushes the temporary file and renames it over path; throws on failure, leaving path alone.
    void Commit();
    // Where the contents go until Commit.
    const std::string& TemporaryPath() const { return Temporary_; }

    // Writes contents to path in one atomic replacement.
    static void Replace(const std::string& path, const Bytes& contents, unsigned mode = PrivateMode);

  private:
    void Discard() noexcept;

    std::string Path_;
    std::string Temporary_;
    int Descriptor_ = -1;  // of the temporary file, until Commit closes it
    bool Committed_ = false;
};

}  // namespace Orvane
