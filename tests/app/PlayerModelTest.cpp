// The player models by name, and the command line that picks one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/PlayerModel.h"

// Checks the lookup of player models by name, then how the desktop parser turns the word after
// --autoplay into a model name. The model tests compare the named models with one another instead
// of fixing their figures, so these can be tuned as long as the order holds. The command line
// tests go through Parse, which flattens a result into plain fields.
TEST(PlayerModel, TheNamedModelsGrowSteadierFromNoviceToExpert) {
    const auto novice = PlayerModel::Find("novice"), casual = PlayerModel::Find("casual"),
               expert = PlayerModel::Find("expert");
    ASSERT_TRUE(novice && casual && expert);
    EXPECT_GT(novice->reactionSeconds, casual->reactionSeconds);
    EXPECT_GT(casual->reactionSeconds, expert->reactionSeconds);
    EXPECT_GT(novice->tapNoiseSeconds, casual->tapNoiseSeconds);
    EXPECT_GT(casual->tapNoiseSeconds, expert->tapNoiseSeconds);
    // Casual's lapse chance is not held to any order here, unlike the other two figures.
    EXPECT_GT(novice->lapseChance, expert->lapseChance);
    EXPECT_FALSE(PlayerModel::Find("perfect")) << "the perfect bot plays without a model";
    EXPECT_FALSE(PlayerModel::Find("Casual"));
}

namespace {
struct Parsed {
    bool ok;
    bool autoplay;
    std::string model;
    int exitCode;
};

// Takes args by value, so putting the program name in front changes only its own copy. After a
// refusal only ok and exitCode carry meaning.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zandoro");
    const CommandLineResult r = ParseCommandLine(static_cast<int>(args.size()), args.data());
    if (!r.options) return {false, false, "", r.exitCode};
    return {true, r.options->autoplay, r.options->autoplayModel, r.exitCode};
}
}  // namespace

TEST(CommandLineAutoplay, PlainAutoplayIsThePerfectBotAndAModelNameChoosesAPlayer) {
    struct Case {
        std::vector<const char*> args;
        bool autoplay;
        const char* model;
    };
    // The model word is optional: in "--autoplay --seed 3" the next word is another option, so the
    // model stays empty. "perfect" is accepted and kept as typed, although PlayerModel::Find knows
    // no such model.
    const Case cases[] = {
        {{"--headless"}, false, ""},
        {{"--autoplay"}, true, ""},
        {{"--autoplay", "--seed", "3"}, true, ""},
        {{"--autoplay", "casual", "--headless"}, true, "casual"},
        {{"--autoplay=expert"}, true, "expert"},
        {{"--autoplay", "perfect"}, true, "perfect"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        ASSERT_TRUE(p.ok) << c.args.front();
        EXPECT_EQ(p.autoplay, c.autoplay) << c.args.front();
        EXPECT_EQ(p.model, c.model) << c.args.front();
    }
}

TEST(CommandLineAutoplay, AnUnknownModelIsABadCommandLine) {
    for (const char* name : {"sloppy", "3", "Casual"}) {
        const Parsed p = Parse({"--autoplay", name});
        EXPECT_FALSE(p.ok) << name;
        EXPECT_EQ(p.exitCode, 2) << name;
    }
}
