// RunDisplay: the run's labels and buttons, on the in-run display's own object: score, level
// and high score along the top, the blinking status texts, and the pause/play and mute/unmute
// pairs, of which one of each shows at a time. The controller says what happened; this says it
// on screen. The buttons' clicks are bound by the scene to the run's commands.
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {
class Button;
class Label;
}  // namespace ZEngine
class Blinking;

class RunDisplay : public ZEngine::Component {
  public:
    // --- Parts, set by the scene (checked when it is built) ---
    ZEngine::Label* ScoreText = nullptr;
    ZEngine::Label* LevelText = nullptr;
    ZEngine::Label* HighScoreText = nullptr;
    Blinking* HighScoreBlink = nullptr;  // on the high-score label's object
    Blinking* InTacoTimeText = nullptr;
    Blinking* NewHighScoreText = nullptr;
    Blinking* NewLevelText = nullptr;
    ZEngine::Button* MuteButton = nullptr;
    ZEngine::Button* UnmuteButton = nullptr;
    ZEngine::Button* PauseButton = nullptr;
    ZEngine::Button* PlayButton = nullptr;

    // Shows or hides the whole display (hidden on the start and game-over screens).
    void SetShown(bool shown);
    // "Score: N".
    void ShowScore(int score);
    // "Taco Lvl: N".
    void ShowLevel(int level);
    // "High Score: N"; beaten turns the label red (it stays red for the rest of the scene).
    void ShowHighScore(int best, bool beaten);
    // Blinks the high-score label itself, once the run has passed a table's top score.
    void BlinkHighScore(float seconds);
    void BlinkNewHighScore(float seconds);
    void BlinkNewLevel(float seconds);
    // The Taco Time text blinks for the whole Taco Time; StopTacoTime ends it early.
    void BlinkTacoTime(float seconds);
    void StopTacoTime();
    // Paused: the play button instead of the pause button.
    void ShowPaused(bool paused);
    // Muted: the unmute button instead of the mute button.
    void ShowMuted(bool muted);

    // The name of the first part the scene left out, or nullptr when all are there.
    const char* FirstMissing() const;
};
