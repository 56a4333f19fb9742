/*
 * Builds the five screens of the game scene in code and wires them to the controller. Each builder
 * makes a hidden canvas, adds the component that handles its clicks, creates the widgets, hands
 * the component pointers to those it works with, and finally stores the screen in the controller.
 * Those stored pointers are how the rest of the game opens a screen or recognises the one on top.
 * Positions are offsets from the centre of the parent, with y growing upwards.
 */
#include "scene/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/GameControl.h"
#include "scene/HelpPictures.h"
#include "scene/ScreenWidgets.h"
#include "screens/About.h"
#include "screens/Help.h"
#include "screens/Restart.h"
#include "screens/Start.h"
#include "screens/Twitter.h"

using namespace ZEngine;

namespace ScreenLayout {
namespace {
using namespace ScreenWidgets;

// The about text: the placeholders are filled in by the About component, the link identifiers
// are those of its link table.
constexpr const char* AboutText =
    "Zandoro! version {Version}, built {BuildDate}\n"
    "An endless desert run: jump the walls, grab the tacos!\n"
    "\n"
    "<color=#8fd3ff><link=\"home\">Home page</link></color>        "
    "<color=#8fd3ff><link=\"source\">Source code</link></color>\n"
    "\n"
    "<color=#8fd3ff><link=\"privacy\">Privacy</link></color>        "
    "<color=#8fd3ff><link=\"support\">Support</link></color>";

void StartScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "StartScreen", {760, 560});
    Title(scene, screen, "Zandoro!", 200);
    Text(scene, screen, "Hint", "Tap, click or press space to jump.\nClear the walls, grab the tacos!",
         {0, 90}, {700, 110}, 30);
    auto& start = screen.AddComponent<::Start>();
    start.Control = &control;
    // The handler holds a reference to the component, not a copy, so the component must stay alive
    // and in place for as long as the button can be clicked. The other screens' handlers rely on
    // the same rule.
    CaptionButton(scene, screen, "PlayButton", "Play", {0, -30}, {320, 96}).OnClick([&start] {
        start.OnPlayClicked();
    });
    // The three buttons of this row span x from -360 to -140, -125 to 125 and 140 to 360. That
    // leaves gaps of 15 and a margin of 20 inside the 760 wide panel, so a wider caption button
    // means moving its neighbours too.
    CaptionButton(scene, screen, "HelpButton", "Help", {-250, -170}, {220, 96}, SecondaryButtonColour)
        .OnClick([&start] { start.OnHelpClicked(); });
    // The daily run is one of the first choices: the day's seed, the same walls for everyone.
    CaptionButton(scene, screen, "DailyButton", "Daily run", {0, -170}, {250, 96}).OnClick([&start] {
        start.OnDailyClicked();
    });
    CaptionButton(scene, screen, "AboutButton", "About", {250, -170}, {220, 96}, SecondaryButtonColour)
        .OnClick([&start] { start.OnAboutClicked(); });
    // Starts empty; the controller keeps the label so that the line can be written later.
    control.DailyText = &Text(scene, screen, "DailyText", "", {0, -240}, {700, 50}, 26);
    control.StartScreen = &screen;
}

void HelpScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "HelpScreen", {1000, 620});
    Title(scene, screen, "How to play", 240);
    Text(scene, screen, "Text",
         "Tap to jump; tap again while rising to climb.\n"
         "Falling taps do nothing. Tall walls take 3 or 4 quick taps.\n"
         "Higher walls score more. Catch ingredients too!\n"
         "A taco starts <color=#ffa020>Taco Time</color>: a fireball that blows walls up!",
         {0, 115}, {920, 170}, 30);
    HelpPictures::Build(scene, screen);
    auto& help = screen.AddComponent<::Help>();
    help.Control = &control;
    // At the default width of 280 this button covers x from -310 to -30, the mirror image of the
    // About button beside it.
    help.DoneButton = &CaptionButton(scene, screen, "DoneButton", "Done", {-170, -230});
    help.DoneButton->OnClick([&help] { help.OnDoneClicked(); });
    CaptionButton(scene, screen, "AboutButton", "About", {170, -230}, {280, 96}, SecondaryButtonColour)
        .OnClick([&help] { help.OnAboutClicked(); });
    control.HelpScreen = &screen;
}

void AboutScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "AboutScreen", {1000, 600});
    Title(scene, screen, "About", 220);
    auto& about = screen.AddComponent<::About>();
    // Copied once, here, so the controller's Dialogs must be set before Build runs.
    about.Dialogs = control.Dialogs;
    // The label starts with the raw placeholders. They are replaced in this same label, so a
    // changed placeholder or link identifier has to be changed in the About component as well.
    about.Text = &Text(scene, screen, "Text", AboutText, {0, 10}, {940, 300}, 34);
    CaptionButton(scene, screen, "OKButton", "OK", {0, -220}).OnClick([&about] { about.OnOKClicked(); });
    control.AboutScreen = &screen;
}

void RestartScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "RestartScreen", {900, 660});
    auto& restart = screen.AddComponent<::Restart>();
    restart.Control = &control;
    // The box reaches from y 320 down to -220, and the buttons below begin at -222. A taller box
    // or a lower centre would run the table into the buttons.
    restart.Text = &Text(scene, screen, "Text", "", {0, 50}, {800, 540}, 30);
    // Top-aligned: the heading stays put however long the table is.
    restart.Text->SetAlignment(Label::HorizontalAlign::Center, Label::VerticalAlign::Top);
    // This button calls the controller directly, while its neighbours go through the Restart
    // component.
    CaptionButton(scene, screen, "RestartButton", "Play again", {0, -270}, {320, 96}).OnClick([&control] {
        control.Restart();
    });
    restart.FacebookButton =
        &CaptionButton(scene, screen, "FacebookButton", "Facebook", {-300, -270}, {220, 96}, FacebookColour);
    restart.FacebookButton->OnClick([&restart] { restart.FacebookClick(); });
    CaptionButton(scene, screen, "TwitterButton", "Twitter", {300, -270}, {220, 96}, TwitterColour)
        .OnClick([&restart] { restart.TwitterClick(); });
    control.RestartScreen = &screen;
}

// A part of the Twitter dialog that is switched as one (dimmed to half while disabled).
ControlGroup& Part(Scene& scene, SceneObject& screen, const char* name, Vec2 position, Vec2 size) {
    // The group is a child of the screen, and its own children are placed relative to its centre:
    // the Tweet button at y -50 in a part at y -100 sits at -150 on the screen.
    auto& o = scene.CreateObject(name, &screen);
    o.AddComponent<UiRect>(position, size);
    return o.AddComponent<ControlGroup>();
}

// From top to bottom the dialog holds the account row, the PIN part, the send part, the error text
// and the Cancel row. The PIN and send parts are separate control groups, so the Twitter component
// can switch one without touching the other. Cancel and the error text belong to the screen itself
// and are not dimmed with either part.
void TwitterScreen(Scene& scene, GameControl& control) {
    auto& screen = MakeScreen(scene, "TwitterScreen", {1160, 680});
    Title(scene, screen, "Share on Twitter", 280);
    auto& twitter = screen.AddComponent<::Twitter>();
    twitter.Control = &control;

    // The right-aligned label ends at x -310 and the left-aligned name starts at -300, so the two
    // read as one line whatever the length of the name.
    auto& account = Text(scene, screen, "AccountLabel", "Account:", {-410, 185}, {200, 60}, 30);
    account.SetAlignment(Label::HorizontalAlign::Right, Label::VerticalAlign::Middle);
    twitter.ScreenName = &Text(scene, screen, "ScreenName", "", {-80, 185}, {440, 60}, 32);
    twitter.ScreenName->SetAlignment(Label::HorizontalAlign::Left, Label::VerticalAlign::Middle);
    twitter.ScreenName->SetColor({0.55f, 0.83f, 1.0f, 1.0f});
    twitter.ScreenName->SetRichText(false);  // a name is shown as it is
    twitter.AccountLabel = &account;
    // The component keeps this button as well as its click handler, so it can alter the button
    // later. It spans x from 230 to 530, in line with the Use PIN button below.
    twitter.ChangeButton = &CaptionButton(scene, screen, "ChangeButton", "Authorise", {380, 185}, {300, 96}, TwitterColour);
    twitter.ChangeButton->OnClick([&twitter] { twitter.ChangeClick(); });

    auto& pinPart = Part(scene, screen, "PINCanvas", {0, 70}, {1100, 120});
    twitter.PINCanvas = &pinPart;
    Text(scene, pinPart.Object(), "Hint", "PIN shown by Twitter:", {-370, 0}, {340, 60}, 28)
        .SetAlignment(Label::HorizontalAlign::Right, Label::VerticalAlign::Middle);
    twitter.PIN = &Field(scene, pinPart.Object(), "PIN", {20, 0}, {380, 80}, 34);
    twitter.PIN->SetContentType(InputField::ContentType::Digits);
    // Leaves room beyond the seven digits of the placeholder; with the digits content type,
    // nothing but a number of at most 10 digits can be entered.
    twitter.PIN->SetCharacterLimit(10);
    twitter.PIN->SetPlaceholder("1234567");
    // Submitting the field does the same as the Use PIN button. The submitted string is ignored
    // because PINClick takes no argument and the component already holds the field.
    twitter.PIN->OnSubmit([&twitter](const std::string&) { twitter.PINClick(); });
    CaptionButton(scene, pinPart.Object(), "PINButton", "Use PIN", {380, 0}, {300, 96}).OnClick([&twitter] {
        twitter.PINClick();
    });

    auto& sendPart = Part(scene, screen, "SendCanvas", {0, -100}, {1100, 190});
    twitter.SendCanvas = &sendPart;
    twitter.SendText = &Field(scene, sendPart.Object(), "SendText", {0, 45}, {1100, 80}, 24);
    // As with the PIN, submitting the field and pressing the button share one handler.
    twitter.SendText->OnSubmit([&twitter](const std::string&) { twitter.SendClick(); });
    CaptionButton(scene, sendPart.Object(), "SendButton", "Tweet", {0, -50}, {300, 96}, TwitterColour)
        .OnClick([&twitter] { twitter.SendClick(); });

    // Between the Tweet and Cancel buttons: two lines of a long message fit, the rest is cut.
    twitter.ErrorText = &Text(scene, screen, "ErrorText", "", {0, -220}, {1100, 58}, 22);
    twitter.ErrorText->SetRichText(false);  // the client's messages are shown as they come
    twitter.ErrorText->SetMaxLines(2);
    twitter.CancelButton = &CaptionButton(scene, screen, "CancelButton", "Cancel", {0, -290});
    twitter.CancelButton->OnClick([&twitter] { twitter.CancelClick(); });
    auto& busy = Text(scene, screen, "Busy", "Asking Twitter...", {400, -290}, {300, 60}, 26);
    busy.SetColor({1.0f, 0.85f, 0.3f, 1.0f});
    // The object is stored instead of the label, since the whole notice is switched on and off. It
    // starts off because no request is running yet.
    twitter.Busy = &busy.Object();
    busy.Object().SetActive(false);
    control.TwitterScreen = &screen;
}
}  // namespace

// The builders do not read each other's screens, but all five must have run before a handler opens
// another screen through the controller's pointers.
void Build(Scene& scene, GameControl& control) {
    StartScreen(scene, control);
    HelpScreen(scene, control);
    AboutScreen(scene, control);
    RestartScreen(scene, control);
    TwitterScreen(scene, control);
}
}  // namespace ScreenLayout
