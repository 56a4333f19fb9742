/*
 * Adds the world table to screens that already exist: a question screen with a name field, a board
 * with three columns, a button on the about screen and a rank line on the game-over screen.
 * ScreenLayout::Build must have run with the same flow, because the about and game-over screens
 * are fetched from it and dereferenced. The flow's Dialogs pointer must be set by then too, since
 * both new screens copy it.
 */
#include "gamescene/WorldTableLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/GameControl.h"
#include "game/ScreenFlow.h"
#include "gamescene/ScreenWidgets.h"
#include "presentation/Dialogs.h"
#include "screens/WorldRankLine.h"
#include "screens/WorldTableBoard.h"
#include "screens/WorldTableQuestion.h"
#include "worldtable/WorldTableClient.h"

using namespace ZEngine;

namespace WorldTableLayout {
namespace {
using namespace ScreenWidgets;

constexpr Color RankColour{1.0f, 0.85f, 0.3f, 1.0f};

void QuestionScreen(Scene& scene, GameControl& control, ScreenFlow& flow) {
    auto& screen = MakeScreen(scene, "WorldTableQuestion", {1000, 620}, "Join the world table?");
    Title(scene, screen, "A top-ten run!", 230);
    Text(scene, screen, "Text",
         "Put your runs on the world table? Each finished run is sent\n"
         "with its replay to the game's server, which checks it and ranks it.",
         {0, 110}, {940, 110}, 28);
    auto& question = screen.AddComponent<WorldTableQuestion>();
    // Set before the handlers are bound, so Join and Not now find the run and the dialog stack in
    // place.
    question.Control = &control;
    question.Dialogs = flow.Dialogs;
    Text(scene, screen, "NameLabel", "Name:", {-330, -10}, {160, 80}, 30)
        .SetAlignment(Label::HorizontalAlign::Right, Label::VerticalAlign::Middle);
    question.NameField = &Field(scene, screen, "Name", {70, -10}, {560, 80}, 34);
    question.NameField->SetCharacterLimit(16);
    // Submitting the name does the same as pressing Join; the string passed in is ignored, as the
    // component holds the field.
    question.NameField->OnSubmit([&question](const std::string&) { question.JoinClick(); });
    question.Message = &Text(scene, screen, "Message", "", {0, -100}, {940, 50}, 24);
    question.Message->SetRichText(false);
    question.Message->SetColor({1.0f, 0.55f, 0.45f, 1.0f});
    CaptionButton(scene, screen, "JoinButton", "Join", {-170, -220}).OnClick([&question] {
        question.JoinClick();
    });
    CaptionButton(scene, screen, "NotNowButton", "Not now", {170, -220}, {280, MinButtonHeight},
                  SecondaryButtonColour)
        .OnClick([&question] { question.NotNowClick(); });
}

// At x -390, 0 and 390 a width of 370 leaves 20 units between columns: -575 to -205, -185 to 185
// and 205 to 575. The height of 340 ends at y -170, above the buttons' top at -214.
Label& Column(Scene& scene, SceneObject& screen, const char* name, float x) {
    Label& label = Text(scene, screen, name, "", {x, 0}, {370, 340}, 24);
    label.SetAlignment(Label::HorizontalAlign::Left, Label::VerticalAlign::Top);
    label.SetRichText(false);  // names are shown as they are
    return label;
}

SceneObject& BoardScreen(Scene& scene, ScreenFlow& flow) {
    auto& screen = MakeScreen(scene, "WorldTableScreen", {1200, 700}, "World table");
    Title(scene, screen, "World table", 290);
    auto& board = screen.AddComponent<WorldTableBoard>();
    board.Dialogs = flow.Dialogs;
    board.StatusText = &Text(scene, screen, "StatusText", "", {0, 208}, {1120, 46}, 26);
    board.StatusText->SetRichText(false);
    board.AllTimeText = &Column(scene, screen, "AllTimeText", -390);
    board.TodayText = &Column(scene, screen, "TodayText", 0);
    board.AroundText = &Column(scene, screen, "AroundText", 390);
    auto& toggle = CaptionButton(scene, screen, "ToggleButton", "Send my runs: off", {-190, -270},
                                 {460, MinButtonHeight}, SecondaryButtonColour);
    toggle.OnClick([&board] { board.ToggleClick(); });
    // Finds the Label that CaptionButton puts on a child object, so that the board can reword the
    // toggle after "off".
    board.ToggleCaption = toggle.Object().GetComponentInChildren<Label>();
    board.Busy = &scene.CreateObject("Busy", &screen);
    CaptionButton(scene, screen, "DoneButton", "Done", {250, -270}).OnClick([&board] { board.DoneClick(); });
    return screen;
}
}  // namespace

void Build(Scene& scene, GameControl& control, ScreenFlow& flow) {
    // When the client is not available nothing at all is made, so the about screen has no World
    // table button and the game-over screen no rank line.
    if (!WorldTableClient::Instance().Available()) return;
    QuestionScreen(scene, control, flow);
    // The handler below captures the board and the flow by reference and runs long after Build has
    // returned, so both objects must outlive the button.
    SceneObject& board = BoardScreen(scene, flow);
    // The about screen opens the table: a player who said no finds the toggle there.
    CaptionButton(scene, *flow.Screen(GameScreen::About), "WorldTableButton", "World table", {310, -220},
                  {300, MinButtonHeight}, SecondaryButtonColour)
        .OnClick([&flow, &board] { flow.Dialogs->Push(&board); });
    // Between the table and the buttons: a long refusal takes two lines, the rest is cut.
    auto& line =
        Text(scene, *flow.Screen(GameScreen::GameOver), "WorldRankText", "", {0, -180}, {900, 56}, 24);
    line.SetRichText(false);  // a refusal's reason is shown as the server wrote it
    line.SetMaxLines(2);
    line.SetColor(RankColour);
    // The component sits on the label's own object, so it belongs to the game-over screen and is
    // shown and hidden with it.
    auto& rank = line.Object().AddComponent<WorldRankLine>();
    rank.Text = &line;
    rank.Busy = &scene.CreateObject("Busy", &line.Object());
}
}  // namespace WorldTableLayout
