#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "BuildSettings.h"
#include "app/PlayerModel.h"

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    CommandLineOptions o;
    CLI::App app{"Zandoro: an endless side-scrolling arcade game", "zandoro"};
    app.set_version_flag("--version", std::string("zandoro ") + BuildSettings::Version);
    app.add_flag("--headless", o.headless, "No window and no audio device; simulated time");
    app.add_option("--script", o.script, "Run the commands of FILE (see README)")->check(CLI::ExistingFile);
    auto* autoplay = app.add_option("--autoplay", o.autoplayModel, "Let the bot play, perfectly or as MODEL")
                         ->expected(0, 1)
                         ->check(CLI::IsMember(PlayerModel::BotNames()));
    app.add_option("--seed", o.seed, "Seed of the shared random generator");
    app.add_option("--seconds", o.seconds, "End a headless run after this much game time")->check(CLI::PositiveNumber);
    auto* width = app.add_option("--width", o.width, "Screen width in pixels")->check(CLI::Range(64, 16384));
    auto* height = app.add_option("--height", o.height, "Screen height in pixels")->check(CLI::Range(64, 16384));
    width->needs(height);
    height->needs(width);
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_option("--data-dir", o.dataDir, "Directory for the score table and the Twitter record");
    app.add_flag("--print-scores", o.printScores, "Print the stored top-ten table and exit");
    app.add_flag("--demo", o.demo, "Show the engine's demonstration scene");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, std::cout, std::cerr);
        return {std::nullopt, code == 0 ? 0 : 2};
    }
    o.autoplay = autoplay->count() > 0;
    return {o, 0};
}
