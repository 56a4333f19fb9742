/*
 * Renders small scenes, saves the frame as a PNG, and checks the pixels read back from it. The
 * fixture draws offscreen at 1024 × 768 through a camera that leaves a 96-pixel bar above and
 * below its viewport. A screenshot is taken after Render(), so a change to the scene has to be
 * rendered again before its pixels are compared. The last test makes its own windowed renderer and
 * does not use the fixture.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

using namespace ZEngine;

namespace {

struct Rgb {
    int r, g, b;
};

// Saves the frame, loads the PNG back and returns the pixel at (x, y) counted from the top.
Rgb ShotPixel(Renderer& renderer, int x, int y, int* width = nullptr, int* height = nullptr) {
    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zandoro-ui-render-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    renderer.Screenshot(path);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    std::filesystem::remove(path);
    // No real pixel has a channel of -1, so a picture that cannot be loaded fails the colour
    // checks. The width and height are left as the caller set them.
    if (!loaded) return {-1, -1, -1};
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any platform, so p[0] to p[2]
    // below are the three colours.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (width) *width = rgba->w;
    if (height) *height = rgba->h;
    // Rows are pitch bytes apart, which can be more than four bytes per pixel times the width. The
    // caller must keep x and y inside the frame.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Rgb out{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return out;
}

// One row of the frame, counted from the top.
std::vector<Rgb> ShotRow(Renderer& renderer, int y) {
    std::vector<Rgb> row;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zandoro-ui-row-" + std::to_string(::getpid()) + ".png"))
            .string();
    renderer.Screenshot(path);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    std::filesystem::remove(path);
    // An empty row makes FirstDarkOnlyIn() return -1, which the caller's assertions catch.
    if (!loaded) return row;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int x = 0; x < rgba->w; ++x) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        row.push_back({p[0], p[1], p[2]});
    }
    SDL_FreeSurface(rgba);
    return row;
}

// The first column dark in `dark` and light in `light`; -1 if none.
int FirstDarkOnlyIn(const std::vector<Rgb>& dark, const std::vector<Rgb>& light) {
    // The gap between 90 and 200 leaves out half-tones at the edges of glyphs. Columns beyond the
    // shorter row are not compared.
    for (std::size_t x = 0; x < dark.size() && x < light.size(); ++x)
        if (dark[x].r < 90 && light[x].r > 200) return static_cast<int>(x);
    return -1;
}

class UiRender : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = Renderer::CreateOffscreen(1024, 768);
        auto& o = ui.scene.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Camera>();
        camera->SetClearColor(Color::Black());
        // Letterboxed to 16:9 as the game's fixed-aspect camera does on a 4:3 screen.
        camera->SetViewport({0.0f, 0.125f, 1.0f, 0.75f});
    }
    UiTestScene ui;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(UiRender, CanvasFitsTheCameraViewportAndClicksFollowIt) {
    ASSERT_EQ(Screen::Width(), 1024);
    auto& button = ui.Add<Button>("B", {640, 360}, {200, 100});
    int clicks = 0;
    button.OnClick([&] { ++clicks; });
    // The viewport is 1024 pixels wide for 1280 reference units, which gives 0.8. The button's
    // centre is then at 640 × 0.8 = 512 and 96 + 360 × 0.8 = 384, and its size is 160 × 80, so its
    // corner lies at (432, 344).
    EXPECT_FLOAT_EQ(ui.canvas->Scale(), 0.8f);
    EXPECT_EQ(button.ScreenRectangle(), (ScreenRect{432, 344, 160, 80}));
    ui.Tap({512, 384});
    EXPECT_EQ(clicks, 1);
    // The scaled button ends at x = 592 and this tap is at 602. Without the scaling it would reach
    // 612 and the tap would hit.
    ui.Tap({512 + 90, 384});  // just outside the scaled button
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRender, TheCaretIsDrawnWhereTypingGoesIn) {
    auto& field = ui.Add<InputField>("Field", {640, 360}, {600, 60});
    field.SetText("1111111111");
    field.Focus();
    ui.Frame();
    ASSERT_TRUE(field.IsFocused());
    // The field's centre row: 96 pixels of bar below, then 360 reference units at 0.8.
    const int row = 768 - (96 + 288);
    // Both frames show the same text and differ in the caret position, so a column that is dark in
    // one and light in the other belongs to a caret.
    field.SetCaret(3);
    renderer->Render(ui.scene);
    const std::vector<Rgb> placed = ShotRow(*renderer, row);
    field.SetCaret(10);
    renderer->Render(ui.scene);
    const std::vector<Rgb> atEnd = ShotRow(*renderer, row);
    // Swapping the arguments finds the other caret: first the one after three characters, then the
    // one after ten.
    const int placedX = FirstDarkOnlyIn(placed, atEnd);
    const int endX = FirstDarkOnlyIn(atEnd, placed);
    ASSERT_GE(placedX, 0);
    ASSERT_GE(endX, 0);
    // Seven of the ten characters lie between the two carets (28 points at 0.8: 22 pixels).
    EXPECT_NEAR(endX - placedX, Fonts::MeasureWidth("1111111", 22, false), 2);
}

TEST_F(UiRender, ControlGroupOpacityFadesWhatIsDrawn) {
    auto& panel = ui.Add<UiImage>("Panel", {640, 360}, {400, 400}, nullptr, Color::White());
    renderer->Render(ui.scene);
    EXPECT_EQ(ShotPixel(*renderer, 512, 384).r, 255);
    EXPECT_EQ(ShotPixel(*renderer, 512, 20).r, 0);  // the bar below the viewport stays clear

    auto& group = ui.canvasObject->AddComponent<ControlGroup>();
    group.SetOpacity(0.5f);
    panel.Object().AddComponent<ControlGroup>().SetOpacity(0.5f);
    renderer->Render(ui.scene);
    // The canvas group and the panel's own group multiply to 0.25, and white at that strength over
    // black gives 255 × 0.25, about 64.
    EXPECT_NEAR(ShotPixel(*renderer, 512, 384).r, 64, 2);
}

TEST_F(UiRender, LabelsDrawTheirTextAndSteadyFramesMakeNoNewTextures) {
    auto& label = ui.Add<Label>("Score", {640, 360}, {600, 120}, nullptr, "<color=red>8888</color>", 80);
    renderer->Render(ui.scene);
    // Somewhere in the middle of the label's rectangle a red glyph is drawn.
    int red = 0;
    // This samples every second pixel on the middle row, 100 in all. More than five red ones are
    // asked for, as many samples fall between or inside the digits.
    for (int x = 412; x < 612; x += 2) {
        const Rgb p = ShotPixel(*renderer, x, 384);
        if (p.r > 200 && p.g < 60) ++red;
    }
    EXPECT_GT(red, 5);
    // The count is taken after the first frame, which has already made the textures needed. The
    // version is compared as well, because a texture could be redrawn without the count changing.
    const std::size_t textures = renderer->CachedTextureCount();
    const auto version = label.Layout()[0].texture.Version();
    for (int i = 0; i < 5; ++i) renderer->Render(ui.scene);
    EXPECT_EQ(renderer->CachedTextureCount(), textures);
    EXPECT_EQ(label.Layout()[0].texture.Version(), version);
}

TEST_F(UiRender, WorldSpaceCanvasPlacesElementsAtTheirWorldPositions) {
    ui.canvas->SetWorldSpace(true);
    auto& text = ui.Add<Label>("Points", {}, {100, 40}, nullptr, "+10");
    text.Object().SetPosition({2.0f, 1.0f});
    // The expected point comes from the camera, so the check holds for the letterboxed viewport
    // too. The raycast below must agree with the same mapping.
    const Vec2 at = camera->WorldToScreenPoint({2.0f, 1.0f});
    EXPECT_EQ(text.ScreenRectangle().Center(), at);
    EXPECT_EQ(ui.events->RaycastAt(at), &text);
}

TEST(RenderWindow, WindowBackendRendersAndSavesScreenshots) {
    // The last argument, 0, keeps a driver already set in the environment. The call must come
    // before the window is made, since SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::unique_ptr<Renderer> renderer;
    try {
        renderer = Renderer::CreateWindowed({320, 200, false, false, "test"});
    } catch (const std::runtime_error& e) {
        // GTEST_SKIP leaves the test here, so the code below can rely on having a renderer.
        GTEST_SKIP() << "no video driver here: " << e.what();
    }
    Scene scene;
    auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.SetClearColor({0, 1, 0, 1});
    renderer->Render(scene);
    EXPECT_TRUE(renderer->IsWindowed());
    int w = 0, h = 0;
    const Rgb p = ShotPixel(*renderer, 10, 10, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.r, 0);

    // Fullscreen takes the display's size; the frame and the screen size follow it.
    renderer->ToggleFullscreen();
    // A driver may not offer fullscreen, so the size checks run only if the switch took effect.
    if (renderer->IsFullscreen()) {
        renderer->Render(scene);
        EXPECT_EQ(Screen::Width(), renderer->Width());
        // The pixel is of no interest here; the call is made for the size of the saved picture.
        ShotPixel(*renderer, 0, 0, &w, &h);
        EXPECT_EQ(w, renderer->Width());
        EXPECT_EQ(h, renderer->Height());
        renderer->ToggleFullscreen();
        EXPECT_FALSE(renderer->IsFullscreen());
    }
    // Locals are destroyed in reverse order, so the scene would go before the renderer. The reset
    // ends the renderer while the scene still exists.
    renderer.reset();
}
