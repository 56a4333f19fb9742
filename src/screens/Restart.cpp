#include "screens/Restart.h"

#include <exception>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/social/FB.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/GameControl.h"
#include "orvane/Dialogs.h"
#include "persistence/Scores.h"

namespace {

std::string BuildText(int score, int level, bool scoreAdded) {
    const auto& rows = Scores::Instance().TopScores;
    std::string text = "Your score (level): <color=red>" + std::to_string(score) + " (" +
                       std::to_string(level) + ")</color>\n\nHigh Scores:\n\n";
    int marked = -1;
    if (scoreAdded) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Score == score && rows[i].Level == level) marked = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = std::to_string(rows[i].Score) + " (" + std::to_string(rows[i].Level) + ")";
        text += static_cast<int>(i) == marked ? "<color=red>" + row + "</color>\n" : row + "\n";
    }
    return text;
}

}  // namespace

void Restart::Create() {
    const GameControl& control = *GameControl::Instance;
    Text->SetText(BuildText(control.Score(), control.Level(), control.ScoreAdded));
}

void Restart::OnCreate() {
    if (FB::IsInitialized()) return;
    try {
        FB::Init([] {});
    } catch (const std::exception&) {
        // Facebook sharing is unavailable here: only its button goes.
        if (FacebookButton != nullptr) FacebookButton->Object().SetActive(false);
    }
}

void Restart::FacebookClick() {
    try {
        FB::LogInWithPublishPermissions(std::nullopt, &Restart::OnLogIn);
    } catch (const std::exception&) {
        // Nothing is shared and nothing is shown.
    }
}

void Restart::OnLogIn() {
    if (!FB::IsLoggedIn() || GameControl::Instance == nullptr) return;
    const GameControl& control = *GameControl::Instance;
    FB::ShareLink(control.DownloadLink, control.GameName, GameControl::SocialText());
}

void Restart::TwitterClick() { Orvane::Dialogs::Push(GameControl::Instance->TwitterScreen); }
