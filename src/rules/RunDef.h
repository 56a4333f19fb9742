// RunDef: the tuning of a run, apart from the live run (RunRules) and the controller that shows
// it. The scene may change any of it before the controller is created; the debug switches are
// also read by the setters later. Plain data with the game's defaults.
#pragma once

struct RunDef {
    int StartingLevel = 1;
    float AnimationSpeed = 1.0f;  // character playback speed = AnimationSpeed x SpeedFactor
    float GravityFactor = 2.0f;
    float InitialSpeedFactor = 5.0f;
    float PointsBetweenLevels = 10000.0f;
    float SecondsBetweenLevels = 30.0f;
    float ScrollSpeed = -2.0f;  // world units per second at speed factor 1; negative is leftwards
    float SpeedIncrease = 0.5f;
    int TacoPercentChance = 18;  // out of the draws 1..99
    float TacoTimeLimit = 15.0f;
    float TellSecondsBeforeWall = 0.5f;
    int WallsDuringTacoTime = 4;
    float WallLevelReduction = 0.2f;
    float WallMaxY = -1.0f;
    float WallMinY = -4.0f;

    // --- Debug switches ---
    bool AlwaysWallTacos = false;
    bool LevelChangeByPoints = false;
    bool MaxWallHeight = false;
    bool NoObjects = false;
    bool NoWalls = false;
};
