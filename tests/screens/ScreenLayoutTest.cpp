// Every screen stays readable and tappable on landscape screens from 4:3 to 21:9: buttons at
// least 48 pixels tall on a 720-pixel screen, every control inside the picture, no two controls
// on top of each other, and every text inside its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestScene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiElement.h"
#include "screens/Restart.h"

using namespace ZEngine;

using screentest::ScreenTestScene;
using screentest::TempDir;

namespace {

// Walks the object and its descendants, adding to both lists without clearing them. Labels are
// kept apart from the controls because a button's caption lies on the button and would count as an
// overlap. The pointers are borrowed and last as long as the scene's components.
void Collect(SceneObject& o, std::vector<UiElement*>& controls, std::vector<Label*>& labels) {
    for (const auto& c : o.Components()) {
        if (auto* b = dynamic_cast<Button*>(c.get())) controls.push_back(b);
        if (auto* f = dynamic_cast<InputField*>(c.get())) controls.push_back(f);
        if (auto* l = dynamic_cast<Label*>(c.get())) labels.push_back(l);
    }
    for (SceneObject* child : o.Children()) Collect(*child, controls, labels);
}

// Allows half a pixel on each side for rounding: against a right edge of 1280, a control ending at
// 1280.4 passes and one ending at 1280.6 does not.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

// The comparisons are strict, so controls that only touch do not overlap: with one ending at x =
// 100 and the next starting there, 100 < 100 is false.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(ScreenLayout, EveryScreenIsTappableAndReadableFromFourByThreeToTwentyOneByNine) {
    struct Size {
        int w, h;
    };
    // These are 16:9, 4:3 and 21:9 at a height of 720, then 4:3 again at 768 to check that sizes
    // scale.
    for (const Size size : {Size{1280, 720}, Size{960, 720}, Size{1680, 720}, Size{1024, 768}}) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        TempDir dir;
        screentest::SceneOptions options;
        options.width = size.w;
        options.height = size.h;
        ScreenTestScene game(dir.Path(), options);
        // The longest texts the screens get: a full table of large scores, a long screen name.
        for (int i = 0; i < 10; ++i) Scores::Add(99, 9999990 - i);
        game.Control().SetScore(9999995);
        game.Control().SetLevel(99);
        // Builds the game-over text again from the scores, so it has to come after the table,
        // score and level are set.
        game.Get<Restart>("RestartScreen").Create();
        game.Get<Label>("TwitterScreen/ScreenName").SetText("a_long_name_15c");
        game.Get<Label>("TwitterScreen/ErrorText").SetText("Tweet successfully sent!");

        const ScreenRect picture = Camera::Main()->PixelRect();
        // The picture may not be wider than 16:9, give or take a pixel: at 720 high the limit is
        // 1281.
        EXPECT_GE(picture.height * 16.0f / 9.0f, picture.width - 1.0f);
        for (const char* name :
             {"StartScreen", "HelpScreen", "AboutScreen", "RestartScreen", "TwitterScreen"}) {
            SCOPED_TRACE(name);
            SceneObject& screen = game.Find(name);
            // Switched on directly, without going through the dialog stack, and before anything is
            // measured.
            screen.SetActive(true);
            std::vector<UiElement*> controls;
            std::vector<Label*> labels;
            Collect(screen, controls, labels);
            // Without this, a screen where no control was found would pass the loops below
            // unchecked.
            EXPECT_FALSE(controls.empty());
            for (UiElement* c : controls) {
                const ScreenRect r = c->ScreenRectangle();
                SCOPED_TRACE(c->Object().Path());
                // 48 pixels on a 720-pixel-high screen, as much in proportion on others.
                EXPECT_GE(r.height, 48.0f * static_cast<float>(size.h) / 720.0f);
                EXPECT_TRUE(Inside(r, picture));
            }
            for (std::size_t i = 0; i < controls.size(); ++i)
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(Overlap(controls[i]->ScreenRectangle(), controls[j]->ScreenRectangle()))
                        << controls[i]->Object().Path() << " and " << controls[j]->Object().Path();
            for (Label* l : labels) {
                SCOPED_TRACE(l->Object().Path() + ": " + l->Text());
                const ScreenRect box = l->ScreenRectangle();
                EXPECT_LE(l->BlockHeight(), box.height + 1.0f) << "the text is taller than its box";
                // Fragment positions count from the text's own left edge, so they are compared
                // with the box's width and not with its right edge on the screen.
                for (const Label::Fragment& f : l->Layout()) EXPECT_LE(f.x + f.width, box.width + 1.0f);
                EXPECT_TRUE(Inside(box, picture));
            }
            screen.SetActive(false);
        }
    }
}
