#include "app/CommandLine.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "BuildSettings.h"
#include "app/PlayerModel.h"

namespace {

constexpr double MaxSeconds = 1e9;  // the same limit as a script's waits

// CLI11 reads "nan" and "inf" as numbers: a run length must be a real one.
const CLI::Validator RunLength(
    [](std::string& text) -> std::string {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0 ||
            value > MaxSeconds)
            return "must be a number of seconds above 0 and at most 1e9";
        return {};
    },
    "SECONDS");

// Decimal digits only: no sign to wrap round, no value past 2^64 - 1 to be clamped.
const CLI::Validator SeedNumber(
    [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
            end != text.data() + text.size())
            return "must be a whole number from 0 to 18446744073709551615";
        return {};
    },
    "N");

// A script is read whole before anything runs: a pipe or a device cannot be one.
const CLI::Validator ScriptFile(
    [](std::string& path) -> std::string {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return "no such file: " + path;
        if (!S_ISREG(status.st_mode)) return "not a regular file: " + path;
        return {};
    },
    "FILE");

// A UTC day as the daily run names it: YYYYMMDD of a real date.
const CLI::Validator DayNumber(
    [](std::string& text) -> std::string {
        unsigned day = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), day);
        const unsigned month = day / 100 % 100, date = day % 100;
        static constexpr unsigned Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (text.size() != 8 || error != std::errc() || end != text.data() + text.size() || month < 1 ||
            month > 12 || date < 1 || date > Days[month - 1])
            return "must be a day as YYYYMMDD";
        return {};
    },
    "DAY");

const CLI::Validator NonEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : std::string(); },
    "DIR");

// Written for a person reading it in a terminal: what each option is for, its values in words.
std::string HelpText() {
    std::string models;
    for (const std::string& name : PlayerModel::BotNames()) {
        if (name == "perfect") continue;
        models += (models.empty() ? "" : ", ") + name;
    }
    return R"(Usage: zandoro [OPTION]...
Zandoro, an endless side-scrolling arcade game: jump the walls, catch the tacos.

Playing:
  --fullscreen          start in fullscreen
  --width W --height H  the window's size in pixels, 64 to 16384, both together;
                        a window larger than the screen is shrunk to fit it
  --data-dir DIR        keep the scores, the Twitter record and the settings
                        in DIR
  --print-scores        print the stored top-ten table and exit
  --demo                show the engine's demonstration scene, not the game
  --daily [DAY]         play the daily run at once: today's, or that of DAY
                        (YYYYMMDD, a UTC day)
  --replay FILE         watch the replay in FILE; with --headless, check that
                        it ends with the result it stored
  --record FILE         write the replay of each finished run to FILE (the
                        last run's stays)
  --version             print the version and exit
  -h, --help            print this help and exit

Without a window, for tests and measurements:
  --headless            no window and no sound; time is simulated, so a run with
                        the same seed and script repeats exactly
  --script FILE         run the commands in FILE, one a line (wait, tap, click,
                        key, print, screenshot, quit and others)
  --autoplay [MODEL]    let the bot play: perfectly, or as the player MODEL
                        ()" +
           models + R"()
  --seed N              seed of the random numbers, a whole number from 0 up
  --seconds S           end a headless run after S seconds of game time
  --frame-rate HZ       with --headless: the simulated display's refresh rate,
                        24 to 1000 (default 60)
  --uneven-frames       with --headless: frames of uneven length around the
                        refresh rate's, as a window has them (the same for
                        the same --seed)

Keys:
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

Files:
  ~/.local/share/zandoro/  Scores.dat (the top-ten table) and Twitter.dat
                           ($XDG_DATA_HOME/zandoro when XDG_DATA_HOME is set);
                           with the world table (ZANDORO_LEADERBOARD names its
                           server) also WorldTable.dat, DeviceKey.dat and
                           Outbox-*.json, the runs waiting to be sent
  ~/.config/zandoro/       Settings.xml: mute, fullscreen, the window's size and
                           place ($XDG_CONFIG_HOME/zandoro); --width/--height
                           and --fullscreen win over it
  --data-dir DIR keeps all of these files in DIR instead.

The manual page, zandoro(6), says more.
)";
}
}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    CommandLineOptions o;
    CLI::App app{"Zandoro: an endless side-scrolling arcade game", "zandoro"};
    app.set_version_flag("--version", std::string("zandoro ") + BuildSettings::Version);
    app.add_flag("--headless", o.headless, "No window and no audio device; simulated time");
    app.add_option("--script", o.script, "Run the commands of FILE")->check(ScriptFile);
    auto* autoplay = app.add_option("--autoplay", o.autoplayModel, "Let the bot play, perfectly or as MODEL")
                         ->expected(0, 1)
                         ->check(CLI::IsMember(PlayerModel::BotNames()));
    app.add_option("--seed", o.seed, "Seed of the shared random generator")->check(SeedNumber);
    app.add_option("--seconds", o.seconds, "End a headless run after this much game time")->check(RunLength);
    auto* width = app.add_option("--width", o.width, "Screen width in pixels")->check(CLI::Range(64, 16384));
    auto* height =
        app.add_option("--height", o.height, "Screen height in pixels")->check(CLI::Range(64, 16384));
    width->needs(height);
    height->needs(width);
    // Displays refresh from 24 Hz (film) to a few hundred; a range check alone lets NaN through.
    const CLI::Validator finite(
        [](std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            return end != text.c_str() && *end == '\0' && std::isfinite(value)
                       ? std::string()
                       : "not a finite number: " + text;
        },
        "FINITE");
    app.add_option("--frame-rate", o.frameRate,
                   "Refresh rate in Hz of the simulated display of a headless run")
        ->check(finite)
        ->check(CLI::Range(24.0, 1000.0))
        ->needs("--headless");
    app.add_flag(
           "--uneven-frames", o.unevenFrames,
           "Headless: frames of uneven length around 1/HZ, as a window has them (repeatable with --seed)")
        ->needs("--headless");
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    app.add_option("--data-dir", o.dataDir, "Directory for the score table and the Twitter record")
        ->check(NonEmpty);
    app.add_flag("--print-scores", o.printScores, "Print the stored top-ten table and exit");
    app.add_flag("--demo", o.demo, "Show the engine's demonstration scene");
    app.add_option("--replay", o.replay,
                   "Watch the replay in FILE; headless: check that it reproduces its result")
        ->check(ScriptFile);
    app.add_option("--record", o.record,
                   "Write the replay of each finished run to FILE (the last one stays)");
    auto* daily = app.add_option("--daily", o.dailyDay,
                                 "Play the daily run of today, or of DAY (YYYYMMDD, UTC), at once")
                      ->expected(0, 1)
                      ->check(DayNumber);
    app.formatter_fn([](const CLI::App*, std::string, CLI::AppFormatMode) { return HelpText(); });
    try {
        app.parse(argc, argv);
        o.sizeGiven = width->count() > 0;
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, std::cout, std::cerr);
        return {std::nullopt, code == 0 ? 0 : 2};
    }
    o.autoplay = autoplay->count() > 0;
    o.daily = daily->count() > 0;
    return {o, 0};
}
