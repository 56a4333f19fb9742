#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <string>
#include <iostream>

#include "BuildSettings.h"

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
    // Displays refresh from 24 Hz (film) to a few hundred; a range check alone lets NaN through.
    const CLI::Validator finite(
        [](std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            return end != text.c_str() && *end == '\0' && std::isfinite(value) ? std::string()
                                                                                : "not a finite number: " + text;
        },
        "FINITE");
    app.add_option("--frame-rate", o.frameRate, "Refresh rate in Hz of the simulated display of a headless run")
        ->check(finite)
        ->check(CLI::Range(24.0, 1000.0))
        ->needs("--headless");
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
    return {o, 0};
}
