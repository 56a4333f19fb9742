// The window's frame-time log (ZANDORO_FRAME_LOG): one line per window frame with its
// milliseconds and how far the chosen object was drawn moving, nothing for headless engines, and
// a clear error when the file cannot be written.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

using namespace ZEngine;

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

struct LogLine {
    double ms = -1.0;
    double pixels = -1.0;
};

std::vector<LogLine> ReadColumns(const std::filesystem::path& path) {
    std::vector<LogLine> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        std::istringstream fields(text);
        LogLine line;
        fields >> line.ms >> line.pixels;
        lines.push_back(line);
    }
    return lines;
}

// Moves its object forward by code every third frame: the log counts only what physics moved.
struct Hopper : Component {
    int frames = 0;
    void OnFrame() override {
        if (++frames % 3 == 0) Object().SetPosition(Object().Position() + Vec2{-1.0f, 0.0f});
    }
};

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

TEST(EngineFrameLog, EachLineAlsoSaysHowFarTheChosenObjectWasDrawnMoving) {
    constexpr float Speed = 3.0f;  // units per second; the camera shows 54 pixels a unit
    const auto path = LogPath("motion");
    {
        FrameLogVariable log(path.string());
        EngineOptions options;
        // Inside the dummy display's 1024 x 768, so that the window keeps this size.
        options.width = 960;
        options.height = 540;
        options.frameLogMotionOf = "Mover";
        Engine engine(options);
        engine.Start({[](Scene& scene) {
            auto& cam = scene.CreateObject("Camera");
            cam.SetTag(Camera::MainCameraTag);
            cam.AddComponent<Camera>();  // half height 5 on 540 pixels
            auto& mover = scene.CreateObject("Mover");
            mover.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic).SetVelocity({Speed, 0.0f});
            mover.AddComponent<Hopper>();
        }});
        for (int i = 0; i < 12; ++i) {
            SDL_Delay(4);
            engine.Frame();
        }
    }
    const std::vector<LogLine> lines = ReadColumns(path);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].pixels, 0.0) << "nothing drawn before to compare with";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double expected = Speed * 54.0 * std::min(lines[i].ms, 100.0) / 1000.0;
        // A frame lasts whole ticks, the rest carried to the next: it may be up to a tick off.
        const double tick = Speed * 54.0 * Engine::FrameTick;
        EXPECT_NEAR(lines[i].pixels, expected, 0.02 + expected * 0.01 + tick) << "line " << i;
        EXPECT_GT(lines[i].pixels, 0.0) << "line " << i;
    }
    std::filesystem::remove(path);
}
