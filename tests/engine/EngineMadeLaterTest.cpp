// A window's first frame draws only the pictures it shows; the frames after it make the rest of
// the art and the sounds made later, so that their first use is not a long frame. A headless
// engine makes only what it uses.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"

using namespace ZEngine;

namespace {

struct LaterParts {
    std::shared_ptr<const Sprite> shown, unshown;
    std::shared_ptr<const AudioClip> sound;

    LaterParts() {
        const auto fill = [](SpriteImage& im) { im.Clear(Color::White()); };
        shown = Sprite::MakeLater(32, 32, fill, 32.0f);
        unshown = Sprite::MakeLater(32, 32, fill, 32.0f);
        sound = AudioClip::MakeLater([] { return AudioClip::Make(std::vector<float>(441, 0.25f)); });
    }

    Scene::Builder Builder() const {
        return [sprite = shown](Scene& scene) {
            auto& cam = scene.CreateObject("Camera");
            cam.SetTag(Camera::MainCameraTag);
            cam.AddComponent<Camera>();
            scene.CreateObject("Shown").AddComponent<SpriteRenderer>(sprite);
        };
    }
};

}  // namespace

TEST(EngineMadeLater, AWindowDrawsWhatItShowsFirstAndMakesTheRestInTheFramesAfter) {
    const LaterParts parts;
    EngineOptions options;  // a window, on the dummy video driver of the tests
    Engine engine(options);
    engine.Start({parts.Builder()});
    engine.Frame();
    EXPECT_TRUE(parts.shown->IsDrawn());
    EXPECT_FALSE(parts.unshown->IsDrawn()) << "the first frame waits for nothing it does not show";
    EXPECT_FALSE(parts.sound->IsMade());

    for (int frame = 0; frame < 100 && !parts.sound->IsMade(); ++frame) engine.Frame();
    EXPECT_TRUE(parts.unshown->IsDrawn());
    EXPECT_TRUE(parts.sound->IsMade());
}

TEST(EngineMadeLater, AHeadlessEngineMakesOnlyWhatItUses) {
    const LaterParts parts;
    EngineOptions options;
    options.headless = true;
    options.render = false;
    Engine engine(options);
    engine.Start({parts.Builder()});
    for (int frame = 0; frame < 100; ++frame) engine.Frame();
    EXPECT_FALSE(parts.shown->IsDrawn());
    EXPECT_FALSE(parts.unshown->IsDrawn());
    EXPECT_FALSE(parts.sound->IsMade());
}
