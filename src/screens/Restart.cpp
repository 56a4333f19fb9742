/*
 * Shows the result of a finished run and offers what can follow it. A run's end arrives through
 * the listener set in OnCreate; OnRunEnded remembers it, writes the text, sets the buttons and
 * then opens the screen. Returning from a replay takes the same path with the saved run. The
 * remembered run is what the replay and table buttons use later, so it has to match the text on
 * screen.
 */
#include "screens/Restart.h"

#include <exception>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/social/FB.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/GameSettings.h"
#include "game/RunEnd.h"
#include "game/ScreenFlow.h"
#include "game/ScreenRun.h"
#include "persistence/Scores.h"
#include "screens/TopTen.h"

using namespace ZEngine;

namespace {

// The row a run that entered the table holds: of several equal rows, the last one.
int MarkedRow(int score, int level, bool scoreAdded) {
    const auto& rows = Scores::Instance().TopScores;
    // Stays -1 for a run outside the table, even if an older row has the same score and level.
    // With rows 500 (3), 500 (3), 400 (2), an added run of 500 at level 3 gives index 1, because
    // the loop goes on after the first match.
    int marked = -1;
    if (scoreAdded) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Score == score && rows[i].Level == level) marked = static_cast<int>(i);
    }
    return marked;
}

std::string BuildText(int score, int level, bool scoreAdded) {
    const auto& rows = Scores::Instance().TopScores;
    std::string text = "Your score (level): <color=red>" + std::to_string(score) + " (" +
                       std::to_string(level) + ")</color>\n\nHigh Scores:\n\n";
    // With -1 no index matches, so no row is coloured.
    const int marked = MarkedRow(score, level, scoreAdded);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = std::to_string(rows[i].Score) + " (" + std::to_string(rows[i].Level) + ")";
        text += static_cast<int>(i) == marked ? "<color=red>" + row + "</color>\n" : row + "\n";
    }
    return text;
}

}  // namespace

void Restart::Create() { Text->SetText(BuildText(Run->Score(), Run->Level(), Run->EnteredTable())); }

void Restart::OnRunEnded(const RunEnd& end) {
    // Must come before OwnRank below, which reads the remembered run.
    Shown_ = end;
    Text->SetText(BuildText(end.Score, end.Level, end.ScoreAdded));
    const ReplayBook* replays = Run->Replays();
    if (TableButton) TableButton->Object().SetActive(replays != nullptr);
    if (WatchButton) {
        const int rank = OwnRank();
        // The rank is tested before the cast: -1 as a size_t would be a huge index.
        WatchButton->Object().SetActive(replays && rank >= 0 &&
                                        replays->HasReplay(static_cast<std::size_t>(rank)));
    }
    // The table is drawn; a screen reader hears the run's result.
    if (auto* canvas = Object().GetComponent<Canvas>())
        canvas->SetSpokenName("Game over. Your score: " + std::to_string(end.Score) + ", level " +
                              std::to_string(end.Level) + ".");
    Screens->Open(GameScreen::GameOver);
}

void Restart::OnReopened(const ReplayBook::Return& place) {
    // Opens the game-over screen first so that the table, if the player came from there, lies over
    // it. A negative page means the replay was started from this screen.
    OnRunEnded(place.End);
    if (Table && place.TablePage >= 0) Table->Open(place.TablePage, place.End);
}

int Restart::OwnRank() const { return MarkedRow(Shown_.Score, Shown_.Level, Shown_.ScoreAdded); }

void Restart::WatchClick() {
    ReplayBook* replays = Run->Replays();
    const int rank = OwnRank();
    if (!replays || rank < 0) return;
    // The -1 is the table page to return to: none, so only this screen reopens.
    replays->Watch(static_cast<std::size_t>(rank), {Shown_, -1});
}

void Restart::TableClick() {
    if (Table) Table->Open(0, Shown_);
}

void Restart::OnCreate() {
    // Both listeners are registered before the Facebook checks, whose early returns would
    // otherwise skip them.
    Run->ListenForRunEnd([this](RunEnd& end) { OnRunEnded(end); });
    Run->ListenForReopen([this](const ReplayBook::Return& place) { OnReopened(place); });
    // Switched off: no button, and Facebook is never asked.
    if (!GameSettings::FacebookEnabled()) {
        if (FacebookButton != nullptr) FacebookButton->Object().SetActive(false);
        return;
    }
    if (FB::IsInitialized()) return;
    try {
        FB::Init([] {});
    } catch (const std::exception&) {
        // Facebook sharing is unavailable here: only its button goes.
        if (FacebookButton != nullptr) FacebookButton->Object().SetActive(false);
    }
}

void Restart::FacebookClick() {
    // The login may end after this screen is gone (a reload): what it shares is taken now.
    auto share = [link = Run->StoreLink(), name = Run->Name(), text = Run->SocialText()] {
        // Checked when the login has ended, so a refused login shares nothing.
        if (FB::IsLoggedIn()) FB::ShareLink(link, name, text);
    };
    try {
        FB::LogInWithPublishPermissions(std::nullopt, std::move(share));
    } catch (const std::exception&) {
        // Nothing is shared and nothing is shown.
    }
}

void Restart::TwitterClick() { Screens->Open(GameScreen::Twitter); }
