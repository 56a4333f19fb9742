/*
 * Draws small scenes without a window and judges the result by the colour of single pixels. A test
 * changes the scene, calls Render, then takes a screenshot, which is written as a PNG, loaded
 * again and sampled. The fixture's camera clears to red, so in most tests a red pixel means that
 * nothing was drawn there. Other tests cover the lifetime of cached textures and what a screenshot
 * may do to whatever already stands at its path.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace ZEngine;

namespace {

struct Pixel {
    int r, g, b;
};

// Converting to RGBA32 first puts the bytes in the order r, g, b, a on any machine, whatever
// format the PNG loaded as. Rows are stepped by pitch, since SDL may pad them beyond width × 4.
// Row 0 is the top of the image.
Pixel PixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Pixel px{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return px;
}

// At 100 texels per unit the default square is one unit wide, which is 90 px in the fixture's
// frame; a size of 50 gives 45 px.
std::shared_ptr<const Sprite> Square(Color color, int size = 100) {
    SpriteImage image(size, size);
    image.FillRect(0, 0, static_cast<float>(size), static_cast<float>(size), color);
    return Sprite::Make(std::move(image), 100.0f);
}

class RenderOffscreen : public ::testing::Test {
  protected:
    // 320 × 180 with a camera of half height 1: 90 pixels per world unit.
    void SetUp() override {
        // A half height of 1 shows two units over 180 rows, hence 90 px per unit, and the world
        // origin falls on pixel (160, 90).
        renderer = Renderer::CreateOffscreen(320, 180);
        auto& cam = scene.Instantiate([](SceneObject& o) { o.AddComponent<Camera>(); }, "Camera");
        camera = cam.GetComponent<Camera>();
        camera->SetOrthographicSize(1.0f);
        camera->SetClearColor({1, 0, 0, 1});
    }
    // The reference belongs to the scene's object and stays usable only as long as that object
    // does. Tests reach the object through it to move, turn or hide the sprite.
    SpriteRenderer& AddSprite(std::shared_ptr<const Sprite> sprite, Vec2 at, int order) {
        auto& o = scene.Instantiate(
            [&](SceneObject& obj) { obj.AddComponent<SpriteRenderer>(sprite, order); }, "S");
        o.SetPosition(at);
        return *o.GetComponent<SpriteRenderer>();
    }
    // Reads back the last rendered frame and does not render itself, so a change to the scene
    // shows only after another Render. The process id in the name keeps test processes running
    // side by side from overwriting each other's picture. A picture that fails to load gives -1 in
    // each channel, which no real pixel can match.
    Pixel Shot(int x, int y) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("zandoro-render-test-" + std::to_string(::getpid()) + ".png"))
                                     .string();
        renderer->Screenshot(path);
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        if (!loaded) return {-1, -1, -1};
        EXPECT_EQ(loaded->w, 320);
        EXPECT_EQ(loaded->h, 180);
        Pixel p = PixelAt(loaded, x, y);
        SDL_FreeSurface(loaded);
        std::filesystem::remove(path);
        return p;
    }

    // Members are destroyed in reverse order, so the renderer goes before the scene and its
    // sprites. The camera pointer below is only borrowed from this scene.
    Scene scene;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(RenderOffscreen, ScreenshotIsAPngOfTheFrameSize) {
    renderer->Render(scene);
    const Pixel corner = Shot(0, 0);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0);
    EXPECT_EQ(renderer->Width(), 320);
    // Making the offscreen renderer and drawing with it must leave the global screen size equal to
    // the frame's.
    EXPECT_EQ(Screen::Height(), 180);
}

TEST_F(RenderOffscreen, SpritesDrawInSortingOrderAndFollowTheirObject) {
    // The blue sprite is added first yet has the higher order, so a renderer that drew in order of
    // creation would show green here.
    AddSprite(Square({0, 0, 1, 1}), {0, 0}, 5);  // blue on top
    auto& green = AddSprite(Square({0, 1, 0, 1}), {0, 0}, 1);
    renderer->Render(scene);
    Pixel c = Shot(160, 90);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.g, 0);

    green.SetSortingOrder(9);
    renderer->Render(scene);
    c = Shot(160, 90);
    EXPECT_EQ(c.g, 255);

    // Moved one unit right: the sprite's centre is 90 px right of the screen's centre (image y is
    // top-down, so world up is image up).
    green.Object().SetPosition({1.0f, 0.5f});
    renderer->Render(scene);
    // Half a unit up is 45 px, so the centre moves from row 90 to row 45.
    EXPECT_EQ(Shot(250, 45).g, 255);
}

TEST_F(RenderOffscreen, HiddenObjectsAndMaskedLayersAreNotDrawn) {
    auto& blue = AddSprite(Square({0, 0, 1, 1}), {0, 0}, 0);
    blue.Object().SetActive(false);
    renderer->Render(scene);
    EXPECT_EQ(Shot(160, 90).r, 255);

    blue.Object().SetActive(true);
    blue.SetLayer(4);
    // Clears only bit 4, so every other layer stays visible and the red result can come only from
    // the sprite's own layer.
    camera->SetCullingMask(~(1u << 4));
    renderer->Render(scene);
    EXPECT_EQ(Shot(160, 90).r, 255);
    camera->SetCullingMask(Camera::Everything);
    renderer->Render(scene);
    EXPECT_EQ(Shot(160, 90).b, 255);
}

TEST_F(RenderOffscreen, CamerasDrawInDepthOrderInsideTheirViewports) {
    // A second camera over the left half, cleared green, drawn after the red full-screen one.
    auto& o = scene.Instantiate([](SceneObject& obj) { obj.AddComponent<Camera>(); }, "Left");
    Camera& left = *o.GetComponent<Camera>();
    // The left half covers columns 0 to 159: column 40 lies inside it and column 280 outside.
    left.SetViewport({0.0f, 0.0f, 0.5f, 1.0f});
    left.SetClearColor({0, 1, 0, 1});
    left.SetDepth(1.0f);
    camera->SetDepth(0.0f);
    renderer->Render(scene);
    EXPECT_EQ(Shot(40, 90).g, 255);
    EXPECT_EQ(Shot(280, 90).r, 255);

    // The lower depth is drawn first. The full-screen camera then clears its whole viewport, and
    // that alone removes the green.
    left.SetDepth(-1.0f);  // now the red camera paints over it
    renderer->Render(scene);
    EXPECT_EQ(Shot(40, 90).r, 255);
}

TEST_F(RenderOffscreen, ATextureIsMadeOncePerSpriteAndFreedWithIt) {
    auto sprite = Square({0, 1, 0, 1}, 16);
    auto& s = AddSprite(sprite, {0, 0}, 0);
    renderer->Render(scene);
    renderer->Render(scene);
    EXPECT_EQ(renderer->CachedTextureCount(), 1u);
    // Both owners must let go, the component here and the local pointer below. The count then
    // falls to 0 with no further Render, which shows that the cache does not keep a sprite alive
    // and that a sprite's end reaches the renderer.
    s.SetSprite(nullptr);
    sprite.reset();
    EXPECT_EQ(renderer->CachedTextureCount(), 0u);
}

TEST_F(RenderOffscreen, ScreenshotToAnUnwritablePlaceFails) {
    renderer->Render(scene);
    EXPECT_THROW(renderer->Screenshot("/nonexistent-dir/x.png"), std::runtime_error);
}

TEST_F(RenderOffscreen, AScreenshotReplacesOnlyARegularFileAndWritesThroughNothingPlanted) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zandoro-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    // Opens the file anew on each call, so it sees what is on disk at that moment.
    const auto victimText = [&] {
        std::ifstream in(victim);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    renderer->Render(scene);

    // The old fixed temporary name, planted as a link: never written through.
    fs::create_symlink(victim, dir / "shot.png.tmp");
    std::ofstream(dir / "shot.png") << "an older picture";
    renderer->Screenshot((dir / "shot.png").string());
    SDL_Surface* loaded = IMG_Load((dir / "shot.png").c_str());
    EXPECT_NE(loaded, nullptr) << "a regular file there is replaced by the picture";
    SDL_FreeSurface(loaded);

    fs::create_symlink(victim, dir / "link.png");
    fs::create_directory(dir / "dir.png");
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    // Each of these must be refused with an exception; the checks below then show that it still
    // stands as the same kind of entry and was not replaced.
    for (const char* name : {"link.png", "dir.png", "fifo.png"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(renderer->Screenshot((dir / name).string()), std::runtime_error);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_TRUE(fs::is_directory(dir / "dir.png"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
    EXPECT_EQ(victimText(), "keep me");
    // The six are victim.txt, shot.png.tmp, shot.png, link.png, dir.png and fifo.png. A temporary
    // left by the successful screenshot or by a refused one would raise the count.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 6u) << "no temporary is left behind";
    fs::remove_all(dir);
}

TEST_F(RenderOffscreen, RotationTurnsCounterClockwiseAboutThePivot) {
    // A white bar one unit long (90 px), its pivot at its left end, tinted green.
    SpriteImage bar(100, 20);
    bar.FillRect(0, 0, 100, 20, Color::White());
    // The pivot sits on the object's position, pixel (160, 90), so the bar covers columns 160 to
    // 250 and is 18 px high. The samples at 60 px from the pivot lie well inside it.
    auto& s = AddSprite(Sprite::Make(std::move(bar), 100.0f, {0.0f, 0.5f}), {0, 0}, 0);
    // The tint multiplies the texels, so white art takes on exactly the tint's colour.
    s.SetColor({0, 1, 0, 1});
    renderer->Render(scene);
    EXPECT_EQ(Shot(220, 90).g, 255);  // to the right of the pivot
    s.Object().SetRotation(90.0f);
    renderer->Render(scene);
    EXPECT_EQ(Shot(160, 30).g, 255);   // now straight up (image rows count down)
    EXPECT_EQ(Shot(220, 90).r, 255);   // and no longer to the right
    EXPECT_EQ(Shot(160, 150).r, 255);  // nor down
    s.SetFlipX(true);                  // mirrored about the pivot: the bar points the other way, turned down
    renderer->Render(scene);
    EXPECT_EQ(Shot(160, 150).g, 255);
}

// Opaque art drawn at full alpha skips blending; anything see-through must still blend, also when
// one texture is drawn both ways in a frame.
TEST_F(RenderOffscreen, SeeThroughDrawsBlendAndOpaqueOnesCoverWhatIsUnder) {
    struct Case {
        const char* name;
        float texelAlpha;
        float tintAlpha;
        int red, blue;  // expected over the red clear colour
    };
    // Blue is 255 × texel alpha × tint alpha, and red is what remains of the background: 255 × 1.0
    // × 0.5 = 127.5, so about 128 of each.
    const Case cases[] = {
        {"opaque art at full alpha", 1.0f, 1.0f, 0, 255},
        {"opaque art faded", 1.0f, 0.5f, 128, 128},
        {"see-through art at full alpha", 0.5f, 1.0f, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case keeps the sprites of earlier cases and the fixture's
        // camera out of the picture.
        Scene local;
        auto& cam = local.Instantiate([](SceneObject& o) { o.AddComponent<Camera>(); }, "Camera");
        cam.GetComponent<Camera>()->SetOrthographicSize(1.0f);
        cam.GetComponent<Camera>()->SetClearColor({1, 0, 0, 1});
        // At 50 texels a square is 45 px wide. Centred on columns 70 and 250, the two never
        // overlap, so each blends with the red background alone.
        auto sprite = Square({0, 0, 1, c.texelAlpha}, 50);
        // The same texture twice: faded on the left, as the case says on the right.
        for (const auto& [x, alpha] : {std::pair{-1.0f, 0.5f}, std::pair{1.0f, c.tintAlpha}}) {
            auto& o = local.Instantiate(
                [&](SceneObject& obj) { obj.AddComponent<SpriteRenderer>(sprite, 0); }, "S");
            o.SetPosition({x, 0.0f});
            o.GetComponent<SpriteRenderer>()->SetColor({1, 1, 1, alpha});
        }
        renderer->Render(local);
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("zandoro-blend-test-" + std::to_string(::getpid()) + ".png"))
                                     .string();
        renderer->Screenshot(path);
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        const Pixel right = PixelAt(loaded, 250, 90), left = PixelAt(loaded, 70, 90);
        SDL_FreeSurface(loaded);
        std::filesystem::remove(path);
        EXPECT_NEAR(right.r, c.red, 2);
        EXPECT_NEAR(right.b, c.blue, 2);
        // The left copy is always tinted at 0.5. With see-through texels the alphas multiply: 0.5
        // × 0.5 = 0.25, and 255 × 0.25 is about 64, leaving 191 red. The tolerance of 2 allows for
        // rounding in the blend.
        const int fadedBlue = c.texelAlpha < 1.0f ? 64 : 128;
        EXPECT_NEAR(left.b, fadedBlue, 2);
        EXPECT_NEAR(left.r, 255 - fadedBlue, 2);
    }
}

TEST_F(RenderOffscreen, OnlyTheCameraItselfIsClearedToItsColourTheBarsBesideItStayBlack) {
    // The viewport spans columns 80 to 240 of 320, so column 160 is inside and column 10 lies in
    // the left bar.
    camera->SetViewport({0.25f, 0.0f, 0.5f, 1.0f});
    renderer->Render(scene);
    EXPECT_EQ(Shot(160, 90).r, 255);
    const Pixel bar = Shot(10, 90);
    // Channels read from a picture are never negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(bar.r + bar.g + bar.b, 0);
}
