// The lock beside a shared file: one holder at a time, a waiter that gives up rather than
// hanging, and nothing followed through a link planted in the lock's place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "TestRecords.h"
#include "orvane/FileLock.h"
#include "orvane/ObjectFileError.h"

using Orvane::FileLock;
using Orvane::ObjectFileError;
using namespace std::chrono_literals;

TEST(FileLock, OneHolderAtATimeAndAWaiterGivesUp) {
    TemporaryDirectory dir;
    const std::string path = dir.File("Scores.dat.lock");
    std::optional<FileLock> held(std::in_place, path);
    EXPECT_THROW(FileLock(path, 50ms), ObjectFileError);
    held.reset();
    EXPECT_NO_THROW(FileLock(path, 50ms));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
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
