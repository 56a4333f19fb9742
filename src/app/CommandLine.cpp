#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "BuildSettings.h"

namespace {
constexpr const char* ControlsHelp = R"(Keys:
  space, up     jump (as a tap outside the buttons)
  p             pause and resume
  m             mute and unmute
  escape        close the top screen; quit from the start and game-over screens
  f11           fullscreen on and off

Gamepad:
  A             jump; on a screen, press the focused button
  Start         pause and resume
  B             close the help, about or Twitter screen
  Back          as escape
  d-pad         move the focus between a screen's buttons

Mute, fullscreen and the window's size and place are kept in Settings.xml in the data directory
(--width/--height and --fullscreen win over them). See zandoro(6).)";
}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    CommandLineOptions o;
    CLI::App app{"Zandoro: an endless side-scrolling arcade game", "zandoro"};
    app.set_version_flag("--version", std::string("zandoro ") + BuildSettings::Version);
    app.add_flag("--headless", o.headless, "No window and no audio device; simulated time");
    app.add_option("--script", o.script, "Run the commands of FILE (see README)")->check(CLI::ExistingFile);
    app.add_flag("--autoplay", o.autoplay, "Let the bot play");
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
    app.footer(ControlsHelp);
    try {
        app.parse(argc, argv);
        o.sizeGiven = width->count() > 0;
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, std::cout, std::cerr);
        return {std::nullopt, code == 0 ? 0 : 2};
    }
    return {o, 0};
}
