/*
 * Turns argv into a filled CommandLineOptions, or into an exit code when the program should stop.
 * The browser build hands argv to a plain parser; elsewhere CLI11 writes the values into the
 * options, after the checks of CommandLineRules have judged the typed text. What depends on an
 * option being present at all is read from its count once parsing has succeeded.
 */
#include "app/CommandLine.h"

#include <iostream>
#include <string>

#include "BuildSettings.h"
#include "app/CommandLineRules.h"

#if defined(__EMSCRIPTEN__)
#include "app/PlainCommandLine.h"
#else
#include <CLI/CLI.hpp>
#endif

#if defined(__EMSCRIPTEN__)

// The page reads the same command line without CLI11's weight (its address's arg= values).
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    return ParsePlainCommandLine(argc, argv);
}

#else

namespace {

// The shared rules as CLI11 checks.
CLI::Validator Rule(std::string (*check)(const std::string&), const char* name) {
    // An empty string from the check means accepted; any other text becomes the error CLI11
    // reports. The check takes its text as const, so it cannot rewrite the value.
    return CLI::Validator([check](std::string& text) { return check(text); }, name);
}

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    using namespace CommandLineRules;
    // CLI11 keeps references to these fields until parse fills them, so o is declared before app.
    // Options not given keep the struct's defaults.
    CommandLineOptions o;
    CLI::App app{"Zandoro: an endless side-scrolling arcade game", "zandoro"};
    app.set_version_flag("--version", std::string("zandoro ") + BuildSettings::Version);
    // needs("--headless") below looks the name up at once, so this flag must be registered before
    // those options.
    app.add_flag("--headless", o.headless, "No window and no audio device; simulated time");
    app.add_option("--script", o.script, "Run the commands of FILE")->check(Rule(ScriptFile, "FILE"));
    // expected(0, 1) lets the option stand without a model, so only its count tells a bare
    // --autoplay from none.
    auto* autoplay = app.add_option("--autoplay", o.autoplayModel, "Let the bot play, perfectly or as MODEL")
                         ->expected(0, 1)
                         ->check(Rule(BotName, "MODEL"));
    app.add_option("--seed", o.seed, "Seed of the shared random generator")->check(Rule(SeedNumber, "N"));
    app.add_option("--seconds", o.seconds, "End a headless run after this much game time")
        ->check(Rule(RunLength, "SECONDS"));
    auto* width =
        app.add_option("--width", o.width, "Screen width in pixels")->check(Rule(ScreenPixels, "PIXELS"));
    auto* height =
        app.add_option("--height", o.height, "Screen height in pixels")->check(Rule(ScreenPixels, "PIXELS"));
    // Each size needs the other, which is why counting width alone settles sizeGiven.
    width->needs(height);
    height->needs(width);
    // Displays refresh from 24 Hz (film) to a few hundred.
    app.add_option("--frame-rate", o.frameRate,
                   "Refresh rate in Hz of the simulated display of a headless run")
        ->check(Rule(FrameRate, "HZ"))
        ->needs("--headless");
    app.add_flag(
           "--uneven-frames", o.unevenFrames,
           "Headless: frames of uneven length around 1/HZ, as a window has them (repeatable with --seed)")
        ->needs("--headless");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_option("--data-dir", o.dataDir, "Directory for the score table and the Twitter record")
        ->check(Rule(NonEmpty, "DIR"));
    app.add_flag("--print-scores", o.printScores, "Print the stored top-ten table and exit");
    app.add_flag("--demo", o.demo, "Show the engine's demonstration scene");
    app.add_option("--replay", o.replay,
                   "Watch the replay in FILE; headless: check that it reproduces its result")
        ->check(Rule(ScriptFile, "FILE"));
    // No file check here: the file is written, so it need not exist yet.
    app.add_option("--record", o.record,
                   "Write the replay of each finished run to FILE (the last one stays)");
    auto* daily = app.add_option("--daily", o.dailyDay,
                                 "Play the daily run of today, or of DAY (YYYYMMDD, UTC), at once")
                      ->expected(0, 1)
                      ->check(Rule(DayNumber, "DAY"));
    // Replaces the help CLI11 would build from the descriptions above, so a new option must also
    // be described in HelpText.
    app.formatter_fn([](const CLI::App*, std::string, CLI::AppFormatMode) { return HelpText(); });
    try {
        app.parse(argc, argv);
        o.sizeGiven = width->count() > 0;
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here as exceptions too. exit prints their text and
        // returns 0; CLI11's various error codes all become 2.
        const int code = app.exit(e, std::cout, std::cerr);
        return {std::nullopt, code == 0 ? 0 : 2};
    }
    o.autoplay = autoplay->count() > 0;
    o.daily = daily->count() > 0;
    return {o, 0};
}

#endif
