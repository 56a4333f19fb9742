/*
 * Writes the run's numbers into labels, passes blink requests on to the blinking texts, and swaps
 * the two button pairs. It holds no copy of score, level, pause or mute: what is shown is whatever
 * the last call passed in. The part pointers are used unchecked, so all of them must be set before
 * the first call.
 */
#include "game/RunDisplay.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "presentation/Blinking.h"

using namespace ZEngine;

namespace {

void Show(Button& button, bool shown) { button.Object().SetActive(shown); }

// Labels "PREFIX N" are written through a buffer on the stack: a score changes many times a
// run, and the label keeps its own storage, so no change allocates.
void SetNumberText(Label& label, const char* prefix, int value) {
    char text[64];
    // The buffer is ample: the longest text, "High Score: " with -2147483648, takes 12 + 11
    // characters and the terminator, 24 of 64 bytes. A longer prefix would be cut short, not
    // overrun the buffer.
    std::snprintf(text, sizeof text, "%s%d", prefix, value);
    label.SetText(text);
}

}  // namespace

void RunDisplay::SetShown(bool shown) { Object().SetActive(shown); }

void RunDisplay::ShowScore(int score) { SetNumberText(*ScoreText, "Score: ", score); }

void RunDisplay::ShowLevel(int level) { SetNumberText(*LevelText, "Taco Lvl: ", level); }

void RunDisplay::ShowHighScore(int best, bool beaten) {
    if (beaten) HighScoreText->SetColor(Color::Red());
    SetNumberText(*HighScoreText, "High Score: ", best);
}

void RunDisplay::BlinkHighScore(float seconds) { HighScoreBlink->Blink(seconds); }

void RunDisplay::BlinkNewHighScore(float seconds) { NewHighScoreText->Blink(seconds); }

void RunDisplay::BlinkNewLevel(float seconds) { NewLevelText->Blink(seconds); }

void RunDisplay::BlinkTacoTime(float seconds) { InTacoTimeText->Blink(seconds); }

void RunDisplay::StopTacoTime() { InTacoTimeText->StopBlinking(); }

void RunDisplay::ShowPaused(bool paused) {
    // The one shown last is the one shown: hide first, so they never show together.
    if (paused) {
        Show(*PauseButton, false);
        Show(*PlayButton, true);
        return;
    }
    Show(*PlayButton, false);
    Show(*PauseButton, true);
}

void RunDisplay::ShowMuted(bool muted) {
    if (muted) {
        Show(*MuteButton, false);
        Show(*UnmuteButton, true);
        return;
    }
    Show(*UnmuteButton, false);
    Show(*MuteButton, true);
}

const char* RunDisplay::FirstMissing() const {
    // Holding the parts as const void* lets pointers of different types share one table. A part
    // added to the class needs a row here too, or its absence goes unreported.
    const struct {
        const char* name;
        const void* part;
    } parts[] = {
        {"ScoreText", ScoreText},           {"LevelText", LevelText},
        {"HighScoreText", HighScoreText},   {"HighScoreBlink", HighScoreBlink},
        {"InTacoTimeText", InTacoTimeText}, {"NewHighScoreText", NewHighScoreText},
        {"NewLevelText", NewLevelText},     {"MuteButton", MuteButton},
        {"UnmuteButton", UnmuteButton},     {"PauseButton", PauseButton},
        {"PlayButton", PlayButton},
    };
    // Table order decides which name is reported: with LevelText and PlayButton both null, the
    // result is "LevelText". The names are string literals, so the returned pointer outlives the
    // local table.
    for (const auto& part : parts)
        if (!part.part) return part.name;
    return nullptr;
}
