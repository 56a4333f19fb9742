/*
 * Checks how a camera maps world points to screen pixels and back, and how the main camera and the
 * visible layers are chosen. Each test builds its own scene, but the screen size is static state,
 * so the mapping tests set it before they ask for pixels. Expected values assume a screen whose y
 * grows upwards from the bottom.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace ZEngine;

namespace {

Camera& MakeCamera(Scene& scene, Vec2 at, float size, ScreenRect viewport) {
    auto& object = scene.Instantiate([](SceneObject& o) { o.AddComponent<Camera>(); }, "Camera");
    object.SetPosition(at);
    auto& camera = *object.GetComponent<Camera>();
    camera.SetOrthographicSize(size);
    camera.SetViewport(viewport);
    return camera;
}

}  // namespace

TEST(RenderCamera, WorldAndScreenRoundTripInFullViewport) {
    Screen::SetSize(1280, 720);
    Scene scene;
    Camera& camera = MakeCamera(scene, {10.0f, 2.0f}, 5.0f, {0, 0, 1, 1});
    // 720 pixels show 10 units: 72 px per unit, centre of the screen at the camera's position.
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 72.0f);
    EXPECT_EQ(camera.WorldToScreenPoint({10.0f, 2.0f}), (Vec2{640.0f, 360.0f}));
    // One unit right and five up: 640 + 72 = 712 and 360 + 5 × 72 = 720, the top edge.
    EXPECT_EQ(camera.WorldToScreenPoint({11.0f, 7.0f}), (Vec2{712.0f, 720.0f}));
    const Vec2 back = camera.ScreenToWorldPoint({712.0f, 720.0f});
    EXPECT_FLOAT_EQ(back.x, 11.0f);
    EXPECT_FLOAT_EQ(back.y, 7.0f);
    const Rect view = camera.WorldView();
    EXPECT_NEAR(view.min.x, 10.0f - 640.0f / 72.0f, 1e-4);
    EXPECT_FLOAT_EQ(view.max.y, 7.0f);
}

TEST(RenderCamera, LetterboxedViewportMapsIntoItsPixelRect) {
    Screen::SetSize(1024, 768);
    Scene scene;
    // Of 768 rows, 0.125 leaves 96 below the picture and 0.75 gives it 576. That is 57.6 px per
    // unit, so y = -5 lands at 384 - 288 = 96.
    Camera& camera = MakeCamera(scene, {0.0f, 0.0f}, 5.0f, {0.0f, 0.125f, 1.0f, 0.75f});
    EXPECT_EQ(camera.PixelRect(), (ScreenRect{0.0f, 96.0f, 1024.0f, 576.0f}));
    // The camera's centre is the viewport's centre, not the screen's.
    EXPECT_EQ(camera.WorldToScreenPoint({0.0f, 0.0f}), (Vec2{512.0f, 384.0f}));
    EXPECT_EQ(camera.WorldToScreenPoint({0.0f, -5.0f}), (Vec2{512.0f, 96.0f}));
    const Vec2 vp = camera.WorldToViewportPoint({0.0f, 5.0f});
    EXPECT_FLOAT_EQ(vp.y, 1.0f);
}

TEST(RenderCamera, CullingMaskAndMainCamera) {
    Scene scene;
    Camera& a = MakeCamera(scene, {}, 5.0f, {0, 0, 1, 1});
    Camera& b = MakeCamera(scene, {}, 5.0f, {0, 0, 1, 1});
    EXPECT_EQ(Camera::Main(), nullptr);  // nothing tagged yet
    b.Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &b);
    b.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    a.SetCullingMask(0b1010u);
    EXPECT_FALSE(a.SeesLayer(0));
    EXPECT_TRUE(a.SeesLayer(1));
    EXPECT_TRUE(a.SeesLayer(3));
    // Bits 1 and 3 are set above; layer 32 lies past the last bit of a 32-bit mask and must read
    // as unseen.
    EXPECT_FALSE(a.SeesLayer(32));
    a.SetCullingMask(0);
    EXPECT_FALSE(a.SeesLayer(1));
}
