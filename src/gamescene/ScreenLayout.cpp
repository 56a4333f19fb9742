/*
 * Builds six hidden full-screen panels and connects them to the run and to the screen flow. Each
 * builder makes the screen, adds the component that handles its buttons, stores in that
 * component's fields the widgets it works with, and registers the screen with ScreenFlow under its
 * GameScreen value. The click handlers capture the components by reference, so a component must
 * live as long as its buttons can be pressed. The best-runs table comes before the game-over
 * screen, which keeps a pointer to it.
 */
#include "gamescene/ScreenLayout.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/GameControl.h"
#include "game/ScreenFlow.h"
#include "gamescene/HelpPictures.h"
#include "gamescene/ScreenWidgets.h"
#include "screens/About.h"
#include "screens/Help.h"
#include "screens/Restart.h"
#include "screens/Start.h"
#include "screens/TopTen.h"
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

// The Start component gets both its pointers before a button is bound to it, and the buttons call
// it rather than the run or the flow directly.
void StartScreen(Scene& scene, GameControl& control, ScreenFlow& flow) {
    auto& screen = MakeScreen(scene, "StartScreen", {760, 560}, "Zandoro. Play, Help or About.");
    Title(scene, screen, "Zandoro!", 200);
    Text(scene, screen, "Hint", "Tap, click or press space to jump.\nClear the walls, grab the tacos!",
         {0, 90}, {700, 110}, 30);
    auto& start = screen.AddComponent<::Start>();
    start.Run = &control;
    start.Screens = &flow;
    CaptionButton(scene, screen, "PlayButton", "Play", {0, -30}, {320, MinButtonHeight}).OnClick([&start] {
        start.OnPlayClicked();
    });
    // Three choices in a row, ButtonGap apart or more, at a thumb's height.
    CaptionButton(scene, screen, "HelpButton", "Help", {-260, -170}, {220, MinButtonHeight},
                  SecondaryButtonColour)
        .OnClick([&start] { start.OnHelpClicked(); });
    // The daily run is one of the first choices: the day's seed, the same walls for everyone.
    CaptionButton(scene, screen, "DailyButton", "Daily run", {0, -170}, {250, MinButtonHeight})
        .OnClick([&start] { start.OnDailyClicked(); });
    // The row in numbers: Help covers x -370 to -150, Daily run -125 to 125 and About 150 to 370,
    // so the gaps are 25 units and 10 are left to each edge of the 760-wide panel. A longer
    // caption that needs a wider button has no room here without a wider panel.
    CaptionButton(scene, screen, "AboutButton", "About", {260, -170}, {220, MinButtonHeight},
                  SecondaryButtonColour)
        .OnClick([&start] { start.OnAboutClicked(); });
    // Created empty, and handed to the run's controller instead of the Start component, so the
    // text is set from outside this screen's own handler.
    control.DailyText = &Text(scene, screen, "DailyText", "", {0, -240}, {700, 50}, 26);
    flow.SetScreen(GameScreen::Start, screen);
}

void HelpScreen(Scene& scene, ScreenFlow& flow) {
    auto& screen = MakeScreen(scene, "HelpScreen", {1000, 620}, "Help");
    Title(scene, screen, "How to play", 240);
    Text(scene, screen, "Text",
         "Tap to jump; tap again while rising to climb.\n"
         "Falling taps do nothing. Tall walls take 3 or 4 quick taps.\n"
         "Higher walls score more. Catch ingredients too!\n"
         "A taco starts <color=#ffa020>Taco Time</color>: a fireball that blows walls up!",
         {0, 115}, {920, 170}, 30);
    HelpPictures::Build(scene, screen);
    auto& help = screen.AddComponent<::Help>();
    help.Screens = &flow;
    // Done keeps the default width of 280 and its pointer is stored in the component; About below
    // is bound and then left alone. They cover x -310 to -30 and 30 to 310.
    help.DoneButton = &CaptionButton(scene, screen, "DoneButton", "Done", {-170, -230});
    help.DoneButton->OnClick([&help] { help.OnDoneClicked(); });
    CaptionButton(scene, screen, "AboutButton", "About", {170, -230}, {280, MinButtonHeight},
                  SecondaryButtonColour)
        .OnClick([&help] { help.OnAboutClicked(); });
    flow.SetScreen(GameScreen::Help, screen);
}

void AboutScreen(Scene& scene, ScreenFlow& flow) {
    auto& screen = MakeScreen(scene, "AboutScreen", {1000, 600}, "About");
    Title(scene, screen, "About", 220);
    auto& about = screen.AddComponent<::About>();
    about.Screens = &flow;
    // The raw text goes into the label with its placeholders still in it; the component gets the
    // label so that it can replace them.
    about.Text = &Text(scene, screen, "Text", AboutText, {0, 10}, {940, 300}, 34);
    CaptionButton(scene, screen, "OKButton", "OK", {0, -220}).OnClick([&about] { about.OnOKClicked(); });
    // WorldTableLayout fetches this screen from the flow and dereferences it to add a button at x
    // 310, beside OK. OK ends at x 140 and that button starts at 160, so widening or moving OK
    // closes the gap.
    flow.SetScreen(GameScreen::About, screen);
}

// Returns the component, not the screen, because the game-over screen has to refer to the table.
TopTen& TableScreen(Scene& scene, GameControl& control, ScreenFlow& flow) {
    auto& screen = MakeScreen(scene, "TableScreen", {1200, 700}, "Best runs");
    Title(scene, screen, "Best runs", 290);
    auto& table = screen.AddComponent<::TopTen>();
    table.Run = &control;
    table.Screens = &flow;
    flow.SetScreen(GameScreen::Table, screen);
    // Best first down the left column, then the right; each row's Watch button at full height.
    for (int slot = 0; slot < TopTen::RowsPerPage; ++slot) {
        // The first half of the slots goes left, the rest right, and the remainder in the next
        // statement gives the row within the column. RowsPerPage has to be even: with 7, half is
        // 3, and slots 3 and 6 would both land in the right column's top row.
        const float x = slot < TopTen::RowsPerPage / 2 ? -290.0f : 290.0f;
        // Rows are 112 + 20 = 132 units apart, so a column runs 170, 38, -94 and so on. The Back
        // and More buttons reach up to y -204, which limits how many rows fit.
        const float y =
            170.0f - static_cast<float>(slot % (TopTen::RowsPerPage / 2)) * (MinButtonHeight + ButtonGap);
        const std::string index = std::to_string(slot);
        auto& row = table.Rows[static_cast<std::size_t>(slot)];
        // In the left column the text covers x -560 to -220 and its Watch button -210 to -20; the
        // right column starts its text at 20. The pair is placed from x, so both columns keep the
        // same spacing.
        row.Text = &Text(scene, screen, ("RowText" + index).c_str(), "", {x - 100.0f, y}, {340, 80}, 32);
        row.Watch = &CaptionButton(scene, screen, ("WatchButton" + index).c_str(), "Watch", {x + 175.0f, y},
                                   {190, MinButtonHeight}, SecondaryButtonColour);
        // The slot is captured by value: the loop variable changes with each pass and is gone
        // after the loop, while the table lives on and is captured by reference. WatchClick gets
        // the row's place on the page.
        row.Watch->OnClick([&table, slot] { table.WatchClick(slot); });
    }
    table.BackButton = &CaptionButton(scene, screen, "BackButton", "Back", {-160, -260});
    table.BackButton->OnClick([&table] { table.BackClick(); });
    table.MoreButton = &CaptionButton(scene, screen, "MoreButton", "More", {160, -260},
                                      {280, MinButtonHeight}, SecondaryButtonColour);
    table.MoreButton->OnClick([&table] { table.MoreClick(); });
    return table;
}

// Play again calls the run's controller directly; the share, watch and table buttons go through
// the Restart component, which therefore needs the flow and the table as well as the run.
void RestartScreen(Scene& scene, GameControl& control, ScreenFlow& flow, TopTen& table) {
    auto& screen = MakeScreen(scene, "RestartScreen", {960, 680}, "Game over.");
    auto& restart = screen.AddComponent<::Restart>();
    restart.Run = &control;
    restart.Screens = &flow;
    // The label is 540 high around y 62, so it spans -208 to 332 and ends 6 units above the bottom
    // row of buttons, whose top is at -214. A taller label would run into them.
    restart.Text = &Text(scene, screen, "Text", "", {0, 62}, {800, 540}, 30);
    // Top-aligned: the heading stays put however long the table is.
    restart.Text->SetAlignment(Label::HorizontalAlign::Center, Label::VerticalAlign::Top);
    // The share buttons stand well clear of Play again: a thumb that misses it by a little must
    // not open a share page (100 units: 43 CSS px on the smallest phone picture).
    CaptionButton(scene, screen, "RestartButton", "Play again", {0, -270}, {300, MinButtonHeight})
        .OnClick([&control] { control.Restart(); });
    // Facebook ends at x -250 and Play again starts at -150; on the other side Play again ends at
    // 150 and Twitter starts at 250. These are the 100 units named above, and they shrink if any
    // of the three gets wider.
    restart.FacebookButton = &CaptionButton(scene, screen, "FacebookButton", "Facebook", {-350, -270},
                                            {200, MinButtonHeight}, FacebookColour);
    restart.FacebookButton->OnClick([&restart] { restart.FacebookClick(); });
    CaptionButton(scene, screen, "TwitterButton", "Twitter", {350, -270}, {200, MinButtonHeight},
                  TwitterColour)
        .OnClick([&restart] { restart.TwitterClick(); });
    // Beside the table, clear of its centred rows.
    restart.Table = &table;
    restart.WatchButton = &CaptionButton(scene, screen, "WatchButton", "Watch", {340, 150},
                                         {220, MinButtonHeight}, SecondaryButtonColour);
    restart.WatchButton->OnClick([&restart] { restart.WatchClick(); });
    // Watch spans y 94 to 206 and this button -46 to 66, which leaves 28 units between them.
    restart.TableButton = &CaptionButton(scene, screen, "TableButton", "Best runs", {340, 10},
                                         {220, MinButtonHeight}, SecondaryButtonColour);
    restart.TableButton->OnClick([&restart] { restart.TableClick(); });
    flow.SetScreen(GameScreen::GameOver, screen);
}

// A part of the Twitter dialog that is switched as one (dimmed to half while disabled).
ControlGroup& Part(Scene& scene, SceneObject& screen, const char* name, Vec2 position, Vec2 size) {
    // Widgets placed under the part take positions relative to it: a child at y 0 of a part at y
    // 58 stands at 58 on the screen. Callers therefore move a whole row by its part alone, and
    // reach the parent for its children through the group's Object().
    auto& o = scene.CreateObject(name, &screen);
    o.AddComponent<UiRect>(position, size);
    return o.AddComponent<ControlGroup>();
}

void TwitterScreen(Scene& scene, GameControl& control, ScreenFlow& flow) {
    // Rows ButtonGap apart at least, with the buttons at their full height.
    auto& screen = MakeScreen(scene, "TwitterScreen", {1160, 700}, "Share on Twitter");
    // The rows from here down: account 134 to 246, PIN 2 to 114, text and Tweet -132 to -20, error
    // text -225 to -167, Cancel -338 to -226. The panel ends at -350, so a further row needs a
    // taller panel.
    Title(scene, screen, "Share on Twitter", 296);
    auto& twitter = screen.AddComponent<::Twitter>();
    twitter.Run = &control;
    twitter.Screens = &flow;

    auto& account = Text(scene, screen, "AccountLabel", "Account:", {-410, 190}, {200, 60}, 30);
    account.SetAlignment(Label::HorizontalAlign::Right, Label::VerticalAlign::Middle);
    twitter.ScreenName = &Text(scene, screen, "ScreenName", "", {-80, 190}, {440, 60}, 32);
    twitter.ScreenName->SetAlignment(Label::HorizontalAlign::Left, Label::VerticalAlign::Middle);
    twitter.ScreenName->SetColor({0.55f, 0.83f, 1.0f, 1.0f});
    twitter.ScreenName->SetRichText(false);  // a name is shown as it is
    twitter.AccountLabel = &account;
    twitter.ChangeButton = &CaptionButton(scene, screen, "ChangeButton", "Authorise", {380, 190},
                                          {300, MinButtonHeight}, TwitterColour);
    twitter.ChangeButton->OnClick([&twitter] { twitter.ChangeClick(); });

    auto& pinPart = Part(scene, screen, "PINCanvas", {0, 58}, {1100, MinButtonHeight});
    twitter.PINCanvas = &pinPart;
    Text(scene, pinPart.Object(), "Hint", "PIN shown by Twitter:", {-370, 0}, {340, 60}, 28)
        .SetAlignment(Label::HorizontalAlign::Right, Label::VerticalAlign::Middle);
    // The field covers x -170 to 210, and the button after it starts at 230.
    twitter.PIN = &Field(scene, pinPart.Object(), "PIN", {20, 0}, {380, 80}, 34);
    twitter.PIN->SetContentType(InputField::ContentType::Digits);
    // Longer than the seven-digit placeholder, so the sample's length is not taken as the limit.
    twitter.PIN->SetCharacterLimit(10);
    twitter.PIN->SetPlaceholder("1234567");
    // Submitting the field and pressing Use PIN run the same handler. The submitted string is
    // ignored, since PINClick takes no argument and the component holds the field itself.
    twitter.PIN->OnSubmit([&twitter](const std::string&) { twitter.PINClick(); });
    CaptionButton(scene, pinPart.Object(), "PINButton", "Use PIN", {380, 0}, {300, MinButtonHeight})
        .OnClick([&twitter] { twitter.PINClick(); });

    // The text and its Tweet button on one row.
    auto& sendPart = Part(scene, screen, "SendCanvas", {0, -76}, {1100, MinButtonHeight});
    twitter.SendCanvas = &sendPart;
    // The field covers x -550 to 270 and Tweet 290 to 550, so the pair fills the 1100-wide part
    // from edge to edge with exactly ButtonGap between them.
    twitter.SendText = &Field(scene, sendPart.Object(), "SendText", {-140, 0}, {820, 80}, 24);
    twitter.SendText->OnSubmit([&twitter](const std::string&) { twitter.SendClick(); });
    CaptionButton(scene, sendPart.Object(), "SendButton", "Tweet", {420, 0}, {260, MinButtonHeight},
                  TwitterColour)
        .OnClick([&twitter] { twitter.SendClick(); });

    // Between the Tweet and Cancel buttons: two lines of a long message fit, the rest is cut.
    twitter.ErrorText = &Text(scene, screen, "ErrorText", "", {0, -196}, {1100, 58}, 22);
    twitter.ErrorText->SetRichText(false);  // the client's messages are shown as they come
    twitter.ErrorText->SetMaxLines(2);
    twitter.CancelButton = &CaptionButton(scene, screen, "CancelButton", "Cancel", {0, -282});
    twitter.CancelButton->OnClick([&twitter] { twitter.CancelClick(); });
    auto& busy = Text(scene, screen, "Busy", "Asking Twitter...", {400, -282}, {300, 60}, 26);
    busy.SetColor({1.0f, 0.85f, 0.3f, 1.0f});
    // The component gets the object, not the label, so it can switch the whole notice on and off.
    // It starts hidden even when the screen is shown.
    twitter.Busy = &busy.Object();
    busy.Object().SetActive(false);
    flow.SetScreen(GameScreen::Twitter, screen);
    // The only screen here with a closer: the flow can then leave it through CancelClick, the
    // route CloseTopScreen in ScreenCommands takes too, instead of merely taking it off the stack.
    flow.SetCloser(GameScreen::Twitter, [&twitter] { twitter.CancelClick(); });  // the dialog's own way out
}
}  // namespace

// TableScreen is called as an argument, so the table is complete before RestartScreen's body
// starts. This has to run before WorldTableLayout::Build, which adds to the about and game-over
// screens through the same flow.
void Build(Scene& scene, GameControl& control, ScreenFlow& flow) {
    StartScreen(scene, control, flow);
    HelpScreen(scene, flow);
    AboutScreen(scene, flow);
    RestartScreen(scene, control, flow, TableScreen(scene, control, flow));
    TwitterScreen(scene, control, flow);
}
}  // namespace ScreenLayout
