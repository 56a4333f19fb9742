#include "screens/Restart.h"

#include <exception>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/social/FB.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/GameControl.h"
#include "game/RunEnd.h"
#include "presentation/Dialogs.h"
#include "persistence/Scores.h"

using namespace ZEngine;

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

void Restart::Create() { Text->SetText(BuildText(Control->Score(), Control->Level(), Control->ScoreAdded)); }

void Restart::OnRunEnded(const RunEnd& end) {
    Text->SetText(BuildText(end.Score, end.Level, end.ScoreAdded));
    // The table is drawn; a screen reader hears the run's result.
    if (auto* canvas = Object().GetComponent<Canvas>())
        canvas->SetSpokenName("Game over. Your score: " + std::to_string(end.Score) + ", level " +
                              std::to_string(end.Level) + ".");
    Control->Dialogs->Push(&Object());
    // The run is over and this panel shows its score: the run's labels and buttons would only
    // show through its edges.
    Control->RunDisplay->SetActive(false);
}

void Restart::OnCreate() {
    Control->RunEnded.Subscribe([this](RunEnd& end) { OnRunEnded(end); });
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
    auto share = [link = Control->DownloadLink, name = Control->GameName, text = Control->SocialText()] {
        if (FB::IsLoggedIn()) FB::ShareLink(link, name, text);
    };
    try {
        FB::LogInWithPublishPermissions(std::nullopt, std::move(share));
    } catch (const std::exception&) {
        // Nothing is shared and nothing is shown.
    }
}

void Restart::TwitterClick() { Control->Dialogs->Push(Control->TwitterScreen); }
