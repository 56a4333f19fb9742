// The lock beside a shared file: one holder at a time, a waiter that gives up rather than
// hanging, no lock file left behind, and nothing followed through a link planted in its place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "TestRecords.h"
#include "objectfiles/FileLock.h"
#include "objectfiles/ObjectFileError.h"

using Orvane::FileLock;
using Orvane::ObjectFileError;
using namespace std::chrono_literals;

TEST(FileLock, OneHolderAtATimeAndAWaiterGivesUp) {
    TemporaryDirectory dir;
    const std::string path = dir.File("Scores.dat.lock");
    std::optional<FileLock> held(std::in_place, path);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_THROW(FileLock(path, 50ms), ObjectFileError);
    held.reset();
    EXPECT_NO_THROW(FileLock(path, 50ms));
    // Nothing is left behind once the last holder lets go.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The lock file is removed at every release while others wait on it: a read-add-write of a
// counter under the lock still loses no count.
TEST(FileLock, HoldersTakeTurnsWhileTheFileComesAndGoes) {
    TemporaryDirectory dir;
    const std::string path = dir.File("Scores.dat.lock");
    const std::string counter = dir.File("counter");
    std::ofstream(counter) << 0;
    constexpr int Threads = 4, Rounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < Rounds; ++i) {
                const FileLock lock(path, 10s);
                int value = 0;
                std::ifstream(counter) >> value;
                std::ofstream(counter, std::ios::trunc) << value + 1;
            }
        });
    for (std::thread& thread : threads) thread.join();
    int total = 0;
    std::ifstream(counter) >> total;
    EXPECT_EQ(total, Threads * Rounds);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileLock, RefusesALinkOrADeviceInItsPlace) {
    TemporaryDirectory dir;
    const std::string victim = dir.File("victim");
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, dir.File("link.lock"));
    ASSERT_EQ(::mkfifo(dir.File("fifo.lock").c_str(), 0600), 0);
    for (const char* name : {"link.lock", "fifo.lock"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(FileLock(dir.File(name), 50ms), ObjectFileError);
    }
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// A holder removes only its own lock file: not a file put in its place meanwhile, and never the
// folder it locked instead. A wait of 0 tries once and reports the holder.
TEST(FileLock, ReleaseRemovesOnlyItsOwnLockFileAndAZeroWaitTriesOnce) {
    TemporaryDirectory dir;
    const std::string path = dir.File("Scores.dat.lock");
    {
        const FileLock held(path);
        EXPECT_THROW(FileLock(path, 0ms), FileLock::Busy);
        const std::string newcomer = dir.File("newcomer");
        std::ofstream(newcomer) << "keep";
        std::filesystem::rename(newcomer, path);
    }
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");

    const std::string folder = dir.File("data");
    std::filesystem::create_directory(folder);
    {
        const FileLock held(folder, 0ms, FileLock::Target::Folder);
        EXPECT_THROW(FileLock(folder, 0ms, FileLock::Target::Folder), FileLock::Busy);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_NO_THROW(FileLock(folder, 0ms, FileLock::Target::Folder));
}
