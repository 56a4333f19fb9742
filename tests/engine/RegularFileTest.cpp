// The guarded whole-file read: a missing file is no error, a regular file up to the limit reads
// whole, and anything that could hang or stream without end is refused at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/RegularFile.h"

using namespace ZEngine;

namespace {

class RegularFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("zandoro-regular-file-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Put(const std::string& name, const std::string& contents) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(RegularFileTest, ReadsARegularFileWholeUpToTheLimitAndNothingForAMissingOne) {
    const std::string path = Put("a.txt", std::string("one\0two", 7));
    EXPECT_EQ(RegularFile::Read(path, 7), std::string("one\0two", 7));
    EXPECT_EQ(RegularFile::Read((dir / "missing").string(), 7), std::nullopt);
    EXPECT_EQ(RegularFile::Read((dir / "a.txt" / "below").string(), 7), std::nullopt);
    EXPECT_THROW(RegularFile::Read(path, 6), RegularFile::Error);
}

TEST_F(RegularFileTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: a blocking open would wait for ever
    for (const std::string& path : {fifo, dir.string(), std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        try {
            RegularFile::Read(path, 1 << 20);
            ADD_FAILURE() << "read";
        } catch (const RegularFile::Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

}  // namespace
