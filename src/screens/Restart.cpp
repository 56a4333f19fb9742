#include "screens/Restart.h"

#include <string>

#include "engine/ui/Label.h"
#include "game/GameControl.h"
#include "orvane/Dialogs.h"
#include "persistence/Scores.h"

namespace {

std::string BuildText(int score, int level, bool scoreAdded) {
    const auto& rows = Scores::Instance().TopScores;
    std::string text = "Your score (level): <color=red>" + std::to_string(score) + " (" + std::to_string(level) +
                       ")</color>\n\nHigh Scores:\n\n";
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

void Restart::TwitterClick() { Orvane::Dialogs::Push(GameControl::Instance->TwitterScreen); }
