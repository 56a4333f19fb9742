#include "app/PlayerModel.h"

// Reaction times of a player who expects the wall (0.25 to 0.45 s), timing spread of rhythmic
// taps (30 to 90 ms), thumb rates of 4 to 7.5 taps a second, and a lapse being a glance away.
const std::vector<PlayerModel>& PlayerModel::All() {
    static const std::vector<PlayerModel> models{
        {"novice", 0.45, 0.09, 0.25, 0.10, 0.6},
        {"casual", 0.35, 0.06, 0.18, 0.04, 0.5},
        {"expert", 0.25, 0.03, 0.13, 0.01, 0.4},
    };
    return models;
}

std::optional<PlayerModel> PlayerModel::Find(const std::string& name) {
    for (const PlayerModel& model : All())
        if (model.name == name) return model;
    return std::nullopt;
}

std::vector<std::string> PlayerModel::BotNames() {
    std::vector<std::string> names{"perfect"};
    for (const PlayerModel& model : All()) names.push_back(model.name);
    return names;
}
