// Start: the start screen's handlers. Play closes the screen and begins the run, the daily run
// begins the day's run; help and about open their screens over it.
#pragma once

#include "engine/core/Component.h"

class ScreenFlow;
class ScreenRun;

class Start : public ZEngine::Component {
  public:
    ScreenRun* Run = nullptr;       // set by the scene
    ScreenFlow* Screens = nullptr;  // set by the scene

    // Pops the start screen and begins the run.
    void OnPlayClicked();
    // Begins today's daily run (the scene starts over with the day's seed).
    void OnDailyClicked();
    // Opens the help screen over the start screen.
    void OnHelpClicked();
    // Opens the about screen over the start screen.
    void OnAboutClicked();
};
