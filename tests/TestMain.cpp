// The main of every test program: tests never open a display or a sound device, and every test
// that runs on the engine finds its process-wide state as a fresh program does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#ifdef ZANDORO_TEST_ENGINE
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Settings.h"
#include "engine/time/Time.h"

namespace {

// Puts the engine's statics back before and after every test, so that no test has to, and a
// sink or a callback a test installed never outlives the objects it points into.
class FreshEngineState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        // Bodies left behind belong to a test that leaked them; their world cannot be replaced.
        if (ZEngine::PhysicsWorld::Instance().BodyCount() > 0)
            ADD_FAILURE() << ZEngine::PhysicsWorld::Instance().BodyCount()
                          << " physics bodies outlived the test before this one";
        Restore();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { Restore(); }

    static void Restore() {
        ZEngine::Time::Reset();
        ZEngine::Input::Reset();
        if (ZEngine::PhysicsWorld::Instance().BodyCount() == 0) ZEngine::PhysicsWorld::Instance().Reset();
        ZEngine::Screen::SetSize(ZEngine::Screen::DefaultWidth, ZEngine::Screen::DefaultHeight);
        ZEngine::AudioListener::SetVolume(1.0f);
        ZEngine::AudioListener::SetPause(false);
        ZEngine::Application::ClearQuit();
        ZEngine::Application::SetHeadless(false);
        ZEngine::Settings::SetDataDirectoryOverride(std::nullopt);
        ZEngine::Log::SetSink({});
        ZEngine::Log::SetQuiet(false);
        ZEngine::HttpClient::Instance().SetTimeouts(std::chrono::milliseconds{0},
                                                    std::chrono::milliseconds{0});
    }
};

}  // namespace
#endif

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef ZANDORO_TEST_ENGINE
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngineState);
#endif
    return RUN_ALL_TESTS();
}
