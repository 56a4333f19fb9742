// Restart: the game-over screen. At the end of a run the controller asks it to fill its text
// with the run's score and level and the top-ten table, the run's own row marked in red, and
// then pushes it. The restart button calls the controller's Restart; the Twitter button opens
// the Twitter dialog over this screen.
#pragma once

#include "engine/core/Component.h"

class Button;
class Label;
class SceneObject;

class Restart : public Component {
public:
    Button* FacebookButton = nullptr;
    Label* HighScoresText = nullptr;  // kept for the scene; nothing reads it
    SceneObject* SharePanel = nullptr;  // kept for the scene; nothing reads it
    Label* ShareText = nullptr;         // kept for the scene; nothing reads it
    Label* Text = nullptr;              // receives the score and the table

    // Fills Text: the run's score (level) in red, a heading, then one "score (level)" line per
    // table row, best first. Only a run that entered the table has its row marked; of several
    // equal rows the last one is. Every line ends with a line break.
    void Create();
    // Opens the Twitter dialog on top of this screen.
    void TwitterClick();
};
