/*
 * Checks that a write either replaces a file whole or leaves the old one untouched with nothing
 * beside it. AtomicFileWriter collects the bytes in a temporary file in the same directory; Commit
 * puts it in the target's place, and a writer destroyed without Commit takes its temporary away.
 * The fixture writes a sample file and remembers its bytes, and the tests then make writes fail at
 * different points and compare both the contents and the directory's list of names.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>

#include "TestBytes.h"
#include "TestRecords.h"
#include "objectfiles/AtomicFileWriter.h"
#include "objectfiles/ObjectFileError.h"
#include "objectfiles/Utility.h"

using Orvane::AtomicFileWriter;
using Orvane::Bytes;
using Orvane::ObjectFileError;
namespace Utility = Orvane::Utility;

namespace {

// Binary mode keeps the bytes as they are on disk, which matters for compressed files.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned ModeOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    // The mask drops the file type and leaves the permission bits.
    return status.st_mode & 0777;
}

// Lowers the largest file this process may write, so that a write fails part way through as it
// would on a full disk; restores the limit and the signal afterwards.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &Saved_);
        // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
        // error that the writer can report.
        Previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = Saved_;
        // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again
        // without privileges.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Saved_);
        std::signal(SIGXFSZ, Previous_);
    }

  private:
    rlimit Saved_{};
    void (*Previous_)(int) = nullptr;
};

class AtomicFileWriterTest : public ::testing::Test {
  protected:
    TemporaryDirectory dir;
    // Declared after dir, since its initialiser needs the directory to exist.
    const std::string file = dir.File("Scores.dat");

    void SetUp() override {
        Utility::WriteFile(FullSample(), file, {.Compressed = true});
        // Read back from disk, so later comparisons are with the exact bytes written.
        Old_ = FileText(file);
    }
    // The old file is whole and nothing else lies beside it.
    void ExpectOldFileIntact() {
        EXPECT_EQ(FileText(file), Old_);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"Scores.dat"});
    }

    std::string Old_;
};

TEST_F(AtomicFileWriterTest, AnAbandonedWriteLeavesTheOldFile) {
    {
        AtomicFileWriter writer(file);
        writer.Write(reinterpret_cast<const std::uint8_t*>("half a fi"), 9);
        EXPECT_TRUE(std::filesystem::exists(writer.TemporaryPath()));
        EXPECT_EQ(FileText(file), Old_);
    }  // destroyed without Commit, as when serialising throws
    ExpectOldFileIntact();
}

TEST_F(AtomicFileWriterTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    Sample big = FullSample();
    // The name alone is 200000 bytes, about 49 times the limit of 4096 below, so the write cannot
    // finish.
    big.Name.assign(200000, 'x');
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(Utility::WriteFile(big, file, {}), ObjectFileError);
    }
    ExpectOldFileIntact();
}

TEST_F(AtomicFileWriterTest, ARecordThatCannotBeSerialisedLeavesTheOldFile) {
    Sample bad = FullSample();
    // The control character makes the record itself fail, with no fault on the disk.
    bad.Name = "bell\x07";
    EXPECT_THROW(Utility::WriteFile(bad, file, {.Compressed = true}), ObjectFileError);
    ExpectOldFileIntact();
}

TEST_F(AtomicFileWriterTest, ACommittedWriteReplacesTheFileWhole) {
    AtomicFileWriter writer(file);
    writer.Write(reinterpret_cast<const std::uint8_t*>("new"), 3);
    writer.Commit();
    EXPECT_EQ(FileText(file), "new");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Scores.dat"});
}

TEST_F(AtomicFileWriterTest, FilesArePrivateWhateverTheUmask) {
    // A umask of 0 takes no permission away, so a mode of 0600 can only come from the writer.
    const mode_t saved = ::umask(0);
    const std::string twitter = dir.File("Twitter.dat");
    Utility::WriteCompressedEncryptedFile(Access{"token", "secret", "1", "player"}, twitter, false);
    {
        // Never committed: the temporary has to be private from the start, not only once it is in
        // place.
        AtomicFileWriter writer(dir.File("Other.dat"));
        EXPECT_EQ(ModeOf(writer.TemporaryPath()), 0600u);
    }
    ::umask(saved);
    EXPECT_EQ(ModeOf(twitter), 0600u);
}

TEST_F(AtomicFileWriterTest, AFileThatCannotBeCreatedIsAnErrorAndLeavesNothing) {
    EXPECT_THROW(Utility::WriteFile(FullSample(), dir.File("missing/Scores.dat"), {.Compressed = true}),
                 ObjectFileError);
    // Here the directory for the temporary exists, but a file cannot take the place of a
    // directory, so the failure comes later than in the case above.
    std::filesystem::create_directory(dir.File("taken"));
    EXPECT_THROW(AtomicFileWriter::Replace(dir.File("taken"), Bytes{1, 2, 3}), ObjectFileError);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken")));
    // The final check accepts Scores.dat alone, so the directory goes first; a temporary left by
    // either failure would still show.
    std::filesystem::remove(dir.File("taken"));
    ExpectOldFileIntact();
}

}  // namespace

TEST_F(AtomicFileWriterTest, AReplacementRemovesOldLeftoversOfKilledWritersOnly) {
    namespace fs = std::filesystem;
    const auto touch = [](const std::string& path, std::chrono::minutes age) {
        std::ofstream(path) << "half";
        // Sets the time of last change back by the given age, which is how a leftover is told from
        // a file still being written.
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    };
    touch(dir.File("Scores.dat.tmp-AAAAAA"), std::chrono::minutes(5));   // a writer killed long ago
    touch(dir.File("Scores.dat.tmp-BBBBBB"), std::chrono::minutes(0));   // a writer still at work
    touch(dir.File("Twitter.dat.tmp-CCCCCC"), std::chrono::minutes(5));  // another file's business
    touch(dir.File("Scores.dat.tmp-toolong"), std::chrono::minutes(5));  // not a temporary's name
    // Only the first of the four may go: it has this target's name, a six-letter ending and an age
    // of five minutes. Each of the others misses one of these.
    AtomicFileWriter::Replace(file, Bytes{'n', 'e', 'w'});
    EXPECT_EQ(FileText(file), "new");
    std::vector<std::string> names = dir.Names();
    // A directory lists its names in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Scores.dat", "Scores.dat.tmp-BBBBBB",
                                               "Scores.dat.tmp-toolong", "Twitter.dat.tmp-CCCCCC"}));
}
