/*
 * Plays short runs to their end against a prepared score table and compares the complete game-over
 * text. GameOverText builds the scene, sets score and level, ends the run and reads the restart
 * screen; Header supplies the part above the rows. The cases differ in where the run lands in the
 * table, and at most one row may be red.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestScene.h"

using namespace ZEngine;

using gametest::GameTestScene;
using gametest::Tuning;

namespace {

std::string Header(int score, int level) {
    return "Your score (level): <color=red>" + std::to_string(score) + " (" + std::to_string(level) +
           ")</color>\n\nHigh Scores:\n\n";
}

// Ends a run with this score and level and returns the game-over text.
std::string GameOverText(std::vector<std::pair<int, int>> table, int score, int level) {
    Tuning t = gametest::WithControl([](GameControl& c) {
        c.Def.NoWalls = true;
        c.Def.NoObjects = true;
    });
    // The pairs are level first, then score, while the text prints the score first.
    t.scores = std::move(table);
    GameTestScene game(t);
    game.StartRun();
    // Must come before CharacterDied, since a non-zero score no longer changes outside a run.
    game.Control().SetScore(score);
    game.Control().SetLevel(level);
    game.Control().CharacterDied();
    // The restart screen appears only after a wait, which 4.1 s covers.
    game.RunFor(4.1);
    EXPECT_TRUE(game.Find("RestartScreen").ActiveSelf());
    return game.Get<Label>("RestartScreen/Text").Text();
}

}  // namespace

TEST(GameOverText, MarksTheRunsOwnRowOnlyWhenItEnteredTheTable) {
    // Nine rows leave one place free, so 150 enters as the tenth.
    std::vector<std::pair<int, int>> nine;
    for (int i = 0; i < 9; ++i) nine.push_back({1, 1000 - 100 * i});  // 1000 .. 200
    // Ten rows fill the table, and a score of 300 only equals its last one.
    std::vector<std::pair<int, int>> fullEndingIn300;
    for (int i = 0; i < 10; ++i) fullEndingIn300.push_back({1, 1200 - 100 * i});  // 1200 .. 300

    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> table;
        int score, level;
        std::string rows;
    };
    const std::vector<Case> cases = {
        {"first place", {{1, 100}}, 300, 1, "<color=red>300 (1)</color>\n100 (1)\n"},
        {"same score, other level: only the run's row",
         {{2, 300}},
         300,
         1,
         "300 (2)\n<color=red>300 (1)</color>\n"},
        {"tenth place", nine, 150, 1,
         "1000 (1)\n900 (1)\n800 (1)\n700 (1)\n600 (1)\n500 (1)\n400 (1)\n300 (1)\n200 (1)\n"
         "<color=red>150 (1)</color>\n"},
        {"a tie with a full table's last row stays out: nothing marked", fullEndingIn300, 300, 1,
         "1200 (1)\n1100 (1)\n1000 (1)\n900 (1)\n800 (1)\n700 (1)\n600 (1)\n500 (1)\n400 (1)\n300 (1)\n"},
        {"two rows equal to the run: the later one",
         {{2, 300}, {2, 300}},
         300,
         2,
         "300 (2)\n300 (2)\n<color=red>300 (2)</color>\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(GameOverText(k.table, k.score, k.level), Header(k.score, k.level) + k.rows);
    }
}
