#include "scene/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/GameControl.h"
#include "orvane/Dialogs.h"
#include "scene/ScreenWidgets.h"
#include "screens/Restart.h"
#include "screens/Start.h"

namespace ScreenLayout {
namespace {
using namespace ScreenWidgets;

void StartScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "StartScreen", {760, 560});
    Title(scene, screen, "Zandoro!", 200);
    Text(scene, screen, "Hint", "Tap, click or press space to jump.\nClear the walls, grab the tacos!", {0, 90},
         {700, 110}, 30);
    auto& start = screen.AddComponent<::Start>();
    CaptionButton(scene, screen, "PlayButton", "Play", {0, -30}, {320, 96}).OnClick([&start] { start.OnPlayClicked(); });
    CaptionButton(scene, screen, "HelpButton", "Help", {-170, -170}, {280, 80}, SecondaryButtonColour)
        .OnClick([&start] { start.OnHelpClicked(); });
    CaptionButton(scene, screen, "AboutButton", "About", {170, -170}, {280, 80}, SecondaryButtonColour)
        .OnClick([&start] { start.OnAboutClicked(); });
    control.StartScreen = &screen;
}

void HelpScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "HelpScreen", {1000, 620});
    Title(scene, screen, "How to play", 240);
    Text(scene, screen, "Text",
         "Tap to jump; tap again while rising to climb higher.\n"
         "Jump over the walls: the higher the wall, the more points.\n"
         "Catch ingredients for points. A taco starts <color=#ffa020>Taco Time</color>:\n"
         "you become a fireball and blow walls up!",
         {0, 40}, {920, 300}, 30);
    CaptionButton(scene, screen, "DoneButton", "Done", {-170, -230}).OnClick([] { Orvane::Dialogs::Pop(); });
    CaptionButton(scene, screen, "AboutButton", "About", {170, -230}, {280, 80}, SecondaryButtonColour)
        .OnClick([&control] { Orvane::Dialogs::Push(control.AboutScreen); });
    control.HelpScreen = &screen;
}

void AboutScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "AboutScreen", {900, 560});
    Title(scene, screen, "About", 200);
    Text(scene, screen, "Text", "Zandoro {Version}\nBuilt {BuildDate}", {0, 20}, {800, 240}, 32);
    CaptionButton(scene, screen, "OKButton", "OK", {0, -200}).OnClick([] { Orvane::Dialogs::Pop(); });
    control.AboutScreen = &screen;
}

void RestartScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "RestartScreen", {900, 660});
    auto& restart = screen.AddComponent<::Restart>();
    restart.Text = &Text(scene, screen, "Text", "", {0, 60}, {800, 520}, 30);
    CaptionButton(scene, screen, "RestartButton", "Play again", {0, -270}, {320, 84})
        .OnClick([&control] { control.Restart(); });
    restart.FacebookButton =
        &CaptionButton(scene, screen, "FacebookButton", "Facebook", {-300, -270}, {220, 84}, SecondaryButtonColour);
    CaptionButton(scene, screen, "TwitterButton", "Twitter", {300, -270}, {220, 84}, SecondaryButtonColour)
        .OnClick([&restart] { restart.TwitterClick(); });
    control.RestartScreen = &screen;
}
}  // namespace

void Build(Scene& scene, GameControl& control) {
    StartScreen(scene, control);
    HelpScreen(scene, control);
    AboutScreen(scene, control);
    RestartScreen(scene, control);
}
}  // namespace ScreenLayout
