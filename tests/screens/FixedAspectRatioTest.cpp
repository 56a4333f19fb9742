/*
 * Checks how a component fits a camera's viewport to a width-to-height ratio, 16:9 unless a scene
 * sets another, and how a second camera paints the screen left over. The tests set the screen size
 * first, because the first fit is done by the time AddComponent returns; later size changes are
 * picked up by the frame hooks. Screen size and pointer are static engine state, so a test sets
 * what it needs before reading a result.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "presentation/FixedAspectRatio.h"

using namespace ZEngine;

namespace {

// A scene with a main camera, on a screen of the given size.
struct FixedAspectRatioTest : ::testing::Test {
    Scene scene;
    Camera* main = nullptr;

    // The order matters: the size, the tag and the camera must be in place before FixedAspectRatio
    // is added, as it fits at that moment. The scene owns what is returned.
    FixedAspectRatio& Fit(int width, int height) {
        Screen::SetSize(width, height);
        auto& o = scene.CreateObject("Camera");
        o.SetTag(Camera::MainCameraTag);
        main = &o.AddComponent<Camera>();
        return o.AddComponent<FixedAspectRatio>();
    }
    // Counts by name over the whole scene, since Find would not reveal a second background camera.
    int BackgroundCameras() const {
        int n = 0;
        for (const auto& o : scene.Objects())
            if (o->Name() == "BackgroundCamera") ++n;
        return n;
    }
    // One frame's hooks, as the game loop runs them.
    void Frame() {
        scene.RunFirstFrames();
        scene.RunFrameHooks();
    }
    // The move is injected before BeginFrame so that the frame being started already reports the
    // new position.
    static void PointerAt(Vec2 screen) {
        Input::InjectPointerMove(screen);
        Input::BeginFrame();
    }
};

}  // namespace

TEST_F(FixedAspectRatioTest, FitsTheViewportForEachScreenAndPaintsBarsOnlyWhenThereAreAny) {
    struct Case {
        int w, h;
        ScreenRect viewport;
        bool bars;
    };
    // A screen narrower than 16:9 keeps its full width: 1024 x 768 is 1.3333, and 1.3333 / 1.7778
    // = 0.75 of the height, with (1 - 0.75) / 2 = 0.125 below and above. A wider one keeps its
    // height: 2160 x 1080 is 2, and 1.7778 / 2 = 0.8889 of the width.
    const std::vector<Case> cases = {
        {1920, 1080, {0, 0, 1, 1}, false},
        {1136, 640, {0, 0, 1, 1}, false},  // 1.775: equal to two decimals
        {854, 480, {0, 0, 1, 1}, false},   // 1.7791667
        {1024, 768, {0, 0.125f, 1, 0.75f}, true},
        {800, 480, {0, 0.03125f, 1, 0.9375f}, true},
        {2160, 1080, {0.055555552f, 0, 0.8888889f, 1}, true},
        {1080, 1920, {0, 0.341796875f, 1, 0.31640625f}, true},  // portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // A new scene for each case, so Find cannot meet a background camera left by the case
        // before.
        Scene own;
        Screen::SetSize(c.w, c.h);
        auto& o = own.CreateObject("Camera");
        auto& camera = o.AddComponent<Camera>();
        auto& fit = o.AddComponent<FixedAspectRatio>();
        // Exact float equality: the fitting is specified to the last bit.
        EXPECT_EQ(camera.Viewport(), c.viewport);
        EXPECT_EQ(fit.BackgroundCamera() != nullptr, c.bars);
        EXPECT_EQ(own.Find("BackgroundCamera") != nullptr, c.bars);
    }
}

TEST_F(FixedAspectRatioTest, TheBackgroundCameraDrawsOnlyItsColourBelowEveryOtherCamera) {
    auto& fit = Fit(1024, 768);
    ASSERT_NE(fit.BackgroundCamera(), nullptr);
    const Camera& bars = *fit.BackgroundCamera();
    EXPECT_EQ(bars.Object().Name(), "BackgroundCamera");
    // The smallest int is a negative power of two, which a float holds exactly.
    EXPECT_EQ(bars.Depth(), static_cast<float>(std::numeric_limits<int>::min()));
    EXPECT_EQ(bars.GetClearMode(), Camera::ClearMode::SolidColor);
    EXPECT_EQ(bars.ClearColor(), Color::Black());
    // An empty mask selects no layer, which leaves the clear colour as the only thing painted.
    EXPECT_EQ(bars.CullingMask(), 0u);
    EXPECT_EQ(bars.Viewport(), (ScreenRect{0, 0, 1, 1}));
    EXPECT_EQ(Camera::Main(), main) << "the bars' camera must not become the main camera";
}

TEST_F(FixedAspectRatioTest, PrefersTheCameraOnItsOwnObjectOverTheMainCamera) {
    Screen::SetSize(1024, 768);
    auto& mainObject = scene.CreateObject("Main");
    mainObject.SetTag(Camera::MainCameraTag);
    auto& mainCamera = mainObject.AddComponent<Camera>();
    auto& own = scene.CreateObject("Other");
    auto& ownCamera = own.AddComponent<Camera>();
    auto& fit = own.AddComponent<FixedAspectRatio>();
    EXPECT_EQ(fit.FittedCamera(), &ownCamera);
    EXPECT_EQ(ownCamera.Viewport(), (ScreenRect{0, 0.125f, 1, 0.75f}));
    // Has to be checked before the second component is added below, which fits this same camera.
    EXPECT_EQ(mainCamera.Viewport(), (ScreenRect{0, 0, 1, 1}));

    // Without a camera of its own it takes the main one.
    auto& fit2 = scene.CreateObject("Fitter").AddComponent<FixedAspectRatio>();
    EXPECT_EQ(fit2.FittedCamera(), &mainCamera);
    EXPECT_EQ(mainCamera.Viewport(), (ScreenRect{0, 0.125f, 1, 0.75f}));
}

TEST_F(FixedAspectRatioTest, WithoutAnyCameraItLogsAndChangesNothing) {
    std::vector<std::string> errors;
    // The sink refers to the local vector, so it is taken out again before the vector goes away.
    Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) errors.emplace_back(line);
    });
    Screen::SetSize(1024, 768);
    auto& fit = scene.CreateObject("Fitter").AddComponent<FixedAspectRatio>();
    Log::SetSink({});
    EXPECT_EQ(errors, std::vector<std::string>{"No camera available"});
    EXPECT_EQ(fit.FittedCamera(), nullptr);
    EXPECT_EQ(scene.Find("BackgroundCamera"), nullptr);
    Frame();  // and a frame later it still does nothing
    EXPECT_EQ(scene.Find("BackgroundCamera"), nullptr);
}

TEST_F(FixedAspectRatioTest, OffsetsSizesAndPointerOnALetterboxedScreen) {
    auto& fit = Fit(1024, 768);
    EXPECT_EQ(fit.XOffset(), 0);
    EXPECT_EQ(fit.YOffset(), 96);
    EXPECT_EQ(fit.ScreenWidth(), 1024);
    EXPECT_EQ(fit.ScreenHeight(), 576);
    EXPECT_EQ(fit.ScreenRect(), (ScreenRect{0, 96, 1024, 576}));

    PointerAt({500, 100});
    // Counted from the picture's lower left corner: 100 - 96 = 4.
    EXPECT_EQ(fit.MousePosition(), (Vec2{500, 4}));

    // GUI coordinates run from the top; the bars are the same height at both ends.
    PointerAt(Screen::FromTopLeft({300, 10}));
    // Unlike MousePosition this keeps whole-screen coordinates and only clamps them to the
    // picture, from 96 to 96 + 576 = 672: 10 becomes 96, 700 becomes 672 and 400 stays.
    EXPECT_EQ(fit.GuiMousePosition(), (Vec2{300, 96}));
    PointerAt(Screen::FromTopLeft({300, 700}));
    EXPECT_EQ(fit.GuiMousePosition(), (Vec2{300, 672}));
    PointerAt(Screen::FromTopLeft({300, 400}));
    EXPECT_EQ(fit.GuiMousePosition(), (Vec2{300, 400}));
}

TEST_F(FixedAspectRatioTest, OffsetsAreTruncatedAndThePointerClampedOnAPillarboxedScreen) {
    auto& fit = Fit(2160, 1080);
    // 2160 x 0.055555552 = 119.99999: truncated, not rounded.
    EXPECT_EQ(fit.XOffset(), 119);
    EXPECT_EQ(fit.YOffset(), 0);
    EXPECT_EQ(fit.ScreenWidth(), 1920);
    EXPECT_EQ(fit.ScreenHeight(), 1080);
    EXPECT_FLOAT_EQ(fit.ScreenRect().x, 2160.0f * 0.055555552f);
    PointerAt({119.0f, 50.0f});
    EXPECT_EQ(fit.MousePosition(), (Vec2{0, 50}));
    PointerAt(Screen::FromTopLeft({5, 20}));
    EXPECT_FLOAT_EQ(fit.GuiMousePosition().x, 2160.0f * 0.055555552f);
    PointerAt(Screen::FromTopLeft({2150, 20}));
    // The right limit is the left bar plus the picture, about 120 + 1920 = 2040, so 2150 is pulled
    // back to it.
    EXPECT_FLOAT_EQ(fit.GuiMousePosition().x, 2160.0f * 0.055555552f + 2160.0f * 0.8888889f);
}

TEST_F(FixedAspectRatioTest, RefitsWhenTheWindowChangesSize) {
    auto& fit = Fit(1280, 720);
    EXPECT_EQ(main->Viewport(), (ScreenRect{0, 0, 1, 1}));
    EXPECT_EQ(fit.BackgroundCamera(), nullptr);

    Screen::SetSize(1024, 768);  // the window was resized
    Frame();
    EXPECT_EQ(main->Viewport(), (ScreenRect{0, 0.125f, 1, 0.75f}));
    ASSERT_NE(fit.BackgroundCamera(), nullptr);
    EXPECT_TRUE(fit.BackgroundCamera()->IsRunning());

    Screen::SetSize(2160, 1080);
    Frame();
    EXPECT_EQ(main->Viewport(), (ScreenRect{0.055555552f, 0, 0.8888889f, 1}));
    EXPECT_EQ(BackgroundCameras(), 1) << "one background camera, reused";

    Screen::SetSize(1920, 1080);  // back to 16:9: no bars to paint
    Frame();
    EXPECT_EQ(main->Viewport(), (ScreenRect{0, 0, 1, 1}));
    // The pointer is still set: without bars the camera is stopped, not destroyed.
    EXPECT_FALSE(fit.BackgroundCamera()->IsRunning());
    EXPECT_EQ(fit.YOffset(), 0);
    EXPECT_EQ(fit.ScreenWidth(), 1920);
}

TEST_F(FixedAspectRatioTest, TheSceneCanSetItsOwnRatioAndBarColour) {
    Screen::SetSize(1024, 768);
    // Tuning set before creation, as a scene does: here through a template.
    auto& fitted = scene.Instantiate(
        [](SceneObject& obj) {
            obj.AddComponent<Camera>();
            auto& f = obj.AddComponent<FixedAspectRatio>();
            f.PreferredAspectRatio = 4.0f / 3.0f;
            f.BackgroundColor = {0.2f, 0.1f, 0.0f, 1.0f};
        },
        "Fitted");
    auto& fit = *fitted.GetComponent<FixedAspectRatio>();
    EXPECT_EQ(fit.FittedCamera()->Viewport(), (ScreenRect{0, 0, 1, 1}));
    EXPECT_EQ(fit.BackgroundCamera(), nullptr);
    Screen::SetSize(1280, 720);
    Frame();
    ASSERT_NE(fit.BackgroundCamera(), nullptr);
    EXPECT_EQ(fit.BackgroundCamera()->ClearColor(), (Color{0.2f, 0.1f, 0.0f, 1.0f}));
    // The width is 1.3333 / 1.7778 = 0.75. The double subtraction repeats the rounding of taking
    // the bars' share first; the plain quotient could differ in the last bit under exact
    // comparison.
    EXPECT_EQ(fit.FittedCamera()->Viewport().width, 1.0f - (1.0f - (4.0f / 3.0f) / (1280.0f / 720.0f)));
}
