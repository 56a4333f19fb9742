// PlayerModel: how a kind of player plays, in a few numbers: how long it takes to react to a
// wall coming on screen, how far each tap strays from the moment meant (normally distributed),
// how fast the thumb can tap, and how often the player looks away. The autoplay bot plays with
// one of these, or perfectly without one.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct PlayerModel {
    std::string name;
    double reactionSeconds = 0.0;    // from a wall coming on screen to deciding how to jump it
    double tapNoiseSeconds = 0.0;    // standard deviation of each tap's timing
    double fastestTapSeconds = 0.0;  // shortest time between two taps
    double lapseChance = 0.0;        // chance, per wall, of noticing it late
    double lapseSeconds = 0.0;       // how much later a lapse notices the wall

    // The named models (novice, casual, expert), in that order.
    static const std::vector<PlayerModel>& All();
    // The model of that name; empty for an unknown name.
    static std::optional<PlayerModel> Find(const std::string& name);
    // Every name the command line and scripts accept for the bot: the models and "perfect".
    static std::vector<std::string> BotNames();
};
