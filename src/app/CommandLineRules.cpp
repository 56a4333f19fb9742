/*
 * Judges the typed text of option values and supplies the help page. Each check returns an empty
 * string to accept or a message to refuse, and hands back no parsed value, so the caller converts
 * the text itself. Most number checks share one strict parser and then test their range. The help
 * text repeats those ranges in words, so a changed limit has to be changed there as well.
 */
#include "app/CommandLineRules.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "app/PlayerModel.h"

namespace CommandLineRules {

namespace {
constexpr double MaxSeconds = 1e9;  // the same limit as a script's waits

// Accepts the text only if the number uses all of it: "12px" stops at the p, short of the end, and
// is refused. Empty text, leading spaces, a plus sign and values too large for Number are refused
// too.
template <class Number>
bool WholeText(const std::string& text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::string RunLength(const std::string& text) {
    double value = 0;
    // from_chars also reads "nan", which would slip through both comparisons because each is false
    // for it; isfinite stops it. 0.5 passes, while 0, -1 and 1e10 do not.
    if (!WholeText(text, value) || !std::isfinite(value) || value <= 0 || value > MaxSeconds)
        return "must be a number of seconds above 0 and at most 1e9";
    return {};
}

std::string SeedNumber(const std::string& text) {
    std::uint64_t value = 0;
    // The empty test must come first, since front() needs a character. Demanding a leading digit
    // keeps signs out; 18446744073709551616, one past the largest value, overflows in WholeText
    // and is refused.
    if (text.empty() || text.front() < '0' || text.front() > '9' || !WholeText(text, value))
        return "must be a whole number from 0 to 18446744073709551615";
    return {};
}

std::string ScriptFile(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file passes, while a directory or a pipe
    // fails the next test. Nothing is opened here.
    if (::stat(path.c_str(), &status) != 0) return "no such file: " + path;
    if (!S_ISREG(status.st_mode)) return "not a regular file: " + path;
    return {};
}

std::string DayNumber(const std::string& text) {
    unsigned day = 0;
    const bool number = WholeText(text, day);
    // Splits the number by place: 20240731 / 100 is 202407, whose last two digits give month 7,
    // and 20240731 % 100 gives date 31. Text that did not parse leaves day at 0, so month 0.
    const unsigned month = day / 100 % 100, date = day % 100;
    static constexpr unsigned Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The order matters: month must be known to lie in 1 to 12 before it indexes Days. The length
    // test refuses "0731", which would otherwise pass as month 7, date 31 with no year.
    if (text.size() != 8 || !number || month < 1 || month > 12 || date < 1 || date > Days[month - 1])
        return "must be a day as YYYYMMDD";
    return {};
}

std::string NonEmpty(const std::string& text) { return text.empty() ? "must not be empty" : std::string(); }

std::string ScreenPixels(const std::string& text) {
    int value = 0;
    // A fraction such as "64.5" stops at the point and is refused here; "-5" parses as an int and
    // is refused by the range below.
    if (!WholeText(text, value)) return "must be a whole number of pixels: " + text;
    if (value < 64 || value > 16384) return "must be from 64 to 16384";
    return {};
}

std::string FrameRate(const std::string& text) {
    // A range check alone lets NaN through.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // end still at the start means no number was read, as with empty text; a character left at end
    // refuses "60hz".
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return "not a finite number: " + text;
    if (value < 24.0 || value > 1000.0) return "must be from 24 to 1000";
    return {};
}

// The match is exact, including case. Names are gathered during the search, so when none matches
// the message can list them all, separated by commas.
std::string BotName(const std::string& text) {
    std::string names;
    for (const std::string& name : PlayerModel::BotNames()) {
        if (name == text) return {};
        names += (names.empty() ? "" : ", ") + name;
    }
    return text + " is not a player model: " + names;
}

// What each option is for, its values in words.
std::string HelpText() {
    std::string models;
    for (const std::string& name : PlayerModel::BotNames()) {
        // The help sentence already says "perfectly" in words, so this name is left out of the
        // list of models.
        if (name == "perfect") continue;
        models += (models.empty() ? "" : ", ") + name;
    }
    // The page is two raw strings with the model names between them: the first ends with an
    // opening parenthesis and the second begins with the closing one. A closing parenthesis
    // directly followed by a double quote ends a raw string, so the help text itself must not
    // contain that pair. The default of 60 Hz given below repeats the one in CommandLineOptions.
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

}  // namespace CommandLineRules
