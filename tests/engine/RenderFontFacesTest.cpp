// The page's first faces are a cut of the game's faces; the whole faces take over later. Text laid
// out and drawn with the cut must be laid out and drawn again with the whole faces, and a face that
// cannot be taken must leave the one in use.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTexture.h"
#include "engine/ui/Label.h"

using namespace ZEngine;

namespace {

const std::string CutDir = ZANDORO_FONT_CUT_DIR;
const std::string CutRegular = CutDir + "/DejaVuSans.ttf";
const std::string CutBold = CutDir + "/DejaVuSans-Bold.ttf";

// The frame's pixels, top row first, as RGBA bytes.
std::vector<std::uint8_t> Frame(Renderer& renderer) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zandoro-faces-" + std::to_string(::getpid()) + ".png"))
            .string();
    renderer.Screenshot(path);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    std::filesystem::remove(path);
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        pixels.insert(pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

class FontFaces : public ::testing::Test {
  protected:
    void SetUp() override {
        Fonts::UseFaces(CutRegular, CutBold);
        renderer = Renderer::CreateOffscreen(640, 360);
        auto& o = ui.scene.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.AddComponent<Camera>().SetClearColor(Color::Black());
    }
    void TearDown() override { Fonts::UseFaces(Fonts::RegularPath, Fonts::BoldPath); }

    UiTestScene ui;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace

TEST_F(FontFaces, TheCutDrawsWhatTheFirstScreensShowAsTheWholeFacesDo) {
    struct Case {
        const char* name;
        const char* text;
        bool bold;
    };
    const Case cases[] = {
        {"ascii", "Play  Help  About 0123456789", false},
        {"latin-1 and the game's signs", "Résumé ñ ü × — … → 100–1000", false},
        {"bold", "GAME OVER! Score: 1234", true},
    };
    for (const Case& c : cases) {
        const int cut = Fonts::MeasureWidth(c.text, 28, c.bold);
        const int cutHeight = Fonts::LineHeight(28, c.bold);
        Fonts::UseFaces(Fonts::RegularPath, Fonts::BoldPath);
        // The same width and line height: nothing moves on the screen when the whole faces come.
        EXPECT_EQ(Fonts::MeasureWidth(c.text, 28, c.bold), cut) << c.name;
        EXPECT_EQ(Fonts::LineHeight(28, c.bold), cutHeight) << c.name;
        Fonts::UseFaces(CutRegular, CutBold);
    }
}

TEST_F(FontFaces, ACharacterTheCutLacksDrawsOnceTheWholeFacesAreIn) {
    // A Cyrillic screen name, as a server may send one: the cut has no glyph for it.
    auto& label = ui.Add<Label>("Name", {640, 360}, {1200, 200}, nullptr, "Жёлудь", 80);
    EXPECT_FALSE(Fonts::HasGlyph(U'Ж'));
    EXPECT_TRUE(Fonts::HasGlyph(U'A'));
    renderer->Render(ui.scene);
    const std::vector<std::uint8_t> boxes = Frame(*renderer);
    const float boxesWidth = label.Layout()[0].width;
    // Every character the cut lacks is the same box.
    EXPECT_EQ(Fonts::MeasureWidth("Ж", 40, false), Fonts::MeasureWidth("\xe4\xb8\x80", 40, false));

    const std::uint64_t before = Fonts::Generation();
    Fonts::UseFaces(Fonts::RegularPath, Fonts::BoldPath);
    EXPECT_EQ(Fonts::Generation(), before + 1);
    EXPECT_TRUE(Fonts::HasGlyph(U'Ж'));
    EXPECT_NE(Fonts::MeasureWidth("Ж", 40, false), Fonts::MeasureWidth("\xe4\xb8\x80", 40, false));
    // The label was laid out with the boxes; the next frame lays it out and draws it anew.
    renderer->Render(ui.scene);
    const std::vector<std::uint8_t> glyphs = Frame(*renderer);
    ASSERT_FALSE(boxes.empty());
    ASSERT_EQ(boxes.size(), glyphs.size());
    EXPECT_NE(boxes, glyphs);
    EXPECT_NE(label.Layout()[0].width, boxesWidth);
    EXPECT_EQ(label.Layout()[0].width,
              Fonts::MeasureWidth("Жёлудь", label.Layout()[0].texture.PixelSize(), false));
}

TEST_F(FontFaces, TextSetAgainUnderNewFacesIsMeasuredAndDrawnAgain) {
    TextTexture typed;
    ASSERT_TRUE(typed.Set("Ωμέγα", 30, false));
    EXPECT_FALSE(typed.Set("Ωμέγα", 30, false));  // steady text makes nothing new
    const std::uint64_t version = typed.Version();
    const int boxesWidth = typed.Width();
    Fonts::UseFaces(Fonts::RegularPath, Fonts::BoldPath);
    EXPECT_TRUE(typed.Set("Ωμέγα", 30, false));
    EXPECT_GT(typed.Version(), version);
    EXPECT_NE(typed.Width(), boxesWidth);
    EXPECT_EQ(typed.Width(), Fonts::MeasureWidth("Ωμέγα", 30, false));
}

TEST_F(FontFaces, FacesThatCannotBeTakenLeaveTheFacesInUse) {
    const std::filesystem::path notAFont = std::filesystem::temp_directory_path() /
                                           ("zandoro-not-a-font-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(notAFont) << "<html>404 Not Found</html>\n";
    struct Case {
        const char* name;
        std::string regular, bold;
    };
    const Case cases[] = {
        {"regular missing", "/nonexistent/DejaVuSans.ttf", Fonts::BoldPath},
        {"bold missing", Fonts::RegularPath, "/nonexistent/DejaVuSans-Bold.ttf"},
        {"an error page instead of a face", notAFont.string(), Fonts::BoldPath},
        {"an empty path", "", Fonts::BoldPath},
    };
    const int boxWidth = Fonts::MeasureWidth("Ж", 40, false);
    for (const Case& c : cases) {
        const std::uint64_t generation = Fonts::Generation();
        EXPECT_THROW(Fonts::UseFaces(c.regular, c.bold), std::runtime_error) << c.name;
        EXPECT_EQ(Fonts::Generation(), generation) << c.name;
        // Still the cut, still drawing.
        EXPECT_FALSE(Fonts::HasGlyph(U'Ж')) << c.name;
        EXPECT_EQ(Fonts::MeasureWidth("Ж", 40, false), boxWidth) << c.name;
        EXPECT_GT(Fonts::MeasureWidth("Play", 40, true), 0) << c.name;
    }
    std::filesystem::remove(notAFont);
}
