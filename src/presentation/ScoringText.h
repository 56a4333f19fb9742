// ScoringText: the floating score pop-up. The character takes one from the controller's
// ScoreTexts pool, places it where the points were earned, writes the points into its label and
// calls Show; it then floats up and to the left for two seconds while the run updates and is
// parked again TimeShown seconds of game time after Show, whether or not the run is still on.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/time/Routine.h"
#include "world/SpawnObject.h"

class RunView;

class ScoringText : public SpawnObject {
  public:
    static constexpr float TimeShown = 2.0f;  // seconds a text stays visible

    RunView* Run = nullptr;       // set by the template
    ZEngine::Vec2 FinalPosition;  // end of the float path: 10 left and 10 up from the start, kept in the area
    // Where a pop-up's centre may go (the scene keeps it in view and off the run's labels); both
    // ends of the path are kept inside, so the whole path is. Unbounded unless set.
    ZEngine::Vec2 AreaMin{-1e30f, -1e30f};
    ZEngine::Vec2 AreaMax{1e30f, 1e30f};

    // Moves the text onto the run's pop-up layer, keeping its local placement.
    void OnFirstFrame() override;
    // While showing and the run updates: moves along the path, complete after 2 s.
    void OnFrame() override;

    // Starts the pop-up from the current position (moved into the area). On a text still showing it moves the
    // path to the new start but keeps the time already elapsed, and adds a second hide routine.
    void Show();

    bool IsShowing() const { return IsShowing_; }
    // Seconds moved along the current path.
    float TotalTime() const { return TotalTime_; }

  private:
    void SetIsShowing(bool showing);
    ZEngine::Vec2 KeptInArea(ZEngine::Vec2 p) const;
    ZEngine::Routine ShowText();

    bool IsShowing_ = false;
    ZEngine::Vec2 StartPosition;
    float TotalTime_ = 0.0f;
};
