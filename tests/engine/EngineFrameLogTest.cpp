// The window's frame-time log (ZANDORO_FRAME_LOG): one line of milliseconds per window frame,
// nothing for headless engines, and a clear error when the file cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Engine.h"

namespace {

struct FrameLogVariable {
    explicit FrameLogVariable(const std::string& path) { ::setenv("ZANDORO_FRAME_LOG", path.c_str(), 1); }
    ~FrameLogVariable() { ::unsetenv("ZANDORO_FRAME_LOG"); }
};

std::filesystem::path LogPath(const char* name) {
    return std::filesystem::temp_directory_path() /
           ("zandoro-frame-log-" + std::to_string(::getpid()) + "-" + name + ".txt");
}

std::vector<double> ReadLines(const std::filesystem::path& path) {
    std::vector<double> values;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) values.push_back(std::stod(line));
    return values;
}

}  // namespace

TEST(EngineFrameLog, AWindowEngineWritesTheLengthOfEveryFrame) {
    const auto path = LogPath("window");
    {
        FrameLogVariable log(path.string());
        EngineOptions options;  // a window, on the dummy video driver of the tests
        Engine engine(options);
        engine.Start({[](Scene&) {}});
        for (int i = 0; i < 5; ++i) engine.Frame();
    }
    const std::vector<double> frames = ReadLines(path);
    ASSERT_EQ(frames.size(), 5u);
    for (double ms : frames) EXPECT_GE(ms, 0.0);
    std::filesystem::remove(path);
}

TEST(EngineFrameLog, HeadlessEnginesWriteNothing) {
    const auto path = LogPath("headless");
    std::filesystem::remove(path);
    {
        FrameLogVariable log(path.string());
        EngineOptions options;
        options.headless = true;
        Engine engine(options);
        engine.Start({[](Scene&) {}});
        engine.Frame();
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "simulated frames say nothing about smoothness";
}

TEST(EngineFrameLog, AnUnwritableLogIsAClearError) {
    const std::string path = "/nonexistent-zandoro-dir/frames.txt";
    FrameLogVariable log(path);
    EngineOptions options;
    try {
        Engine engine(options);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}
