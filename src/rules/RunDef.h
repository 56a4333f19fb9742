// RunDef: the tuning of a run, apart from the live run (RunRules) and the controller that shows
// it. The scene may change any of it before the controller is created; the debug switches are
// also read by the setters later. Plain data with the game's defaults.
#pragma once

#include <array>

// A row of the wall points: a wall whose centre stands at MinY or higher earns Points.
struct WallPointsRow {
    float MinY;
    int Points;
};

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

    // --- The character ---
    float MaxYPosition = 3.75f;  // ceiling: at or above it the velocity is cleared
    float UpForce = 200.0f;      // jump force per unit of GravityFactor
    float WallTacoReach = 0.8f;  // a slightly low jump still reaches a bonus taco: feet count this higher
    // Wall points by the wall's height, highest first: the lower the wall, the fewer points. The
    // thresholds are float values, so a wall standing exactly on one (e.g. at -3.7) earns that row.
    std::array<WallPointsRow, 9> WallPointTable{{{-1.3f, 1000},
                                                 {-1.6f, 900},
                                                 {-1.9f, 800},
                                                 {-2.2f, 700},
                                                 {-2.5f, 600},
                                                 {-2.8f, 500},
                                                 {-3.1f, 400},
                                                 {-3.4f, 300},
                                                 {-3.7f, 200}}};
    int LowestWallPoints = 100;  // under every row

    // --- How the controller shows a run ---
    float HighScoreBlinkSeconds = 5.0f;
    float NewLevelBlinkSeconds = 5.0f;
    float TacoTimeTacosFactor = 0.04f;   // special tacos rain down during Taco Time
    float WallTacoHeight = 2.75f;        // a bonus taco floats this far above its wall
    float TellLeadSpeed = -2.0f;         // the marker's lead uses the default scroll speed
    double ConfusionDelaySeconds = 1.0;  // from the landing of the dead character
    double GameOverDelaySeconds = 4.0;   // from the death to the table entry and RunEnded

    // --- Debug switches ---
    bool AlwaysWallTacos = false;
    bool LevelChangeByPoints = false;
    bool MaxWallHeight = false;
    bool NoObjects = false;
    bool NoWalls = false;
};
