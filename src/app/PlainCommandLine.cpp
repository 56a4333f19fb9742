/*
 * Turns argv into a CommandLineOptions in two passes. Words splits the text into Given entries,
 * each pointing at its row in KnownOptions, and Options then checks those entries and writes them
 * through Apply. Rules about pairs of options wait until every entry has been applied. A failure
 * at any step throws a Refusal, which ParsePlainCommandLine turns into a message and an exit code.
 */
#include "app/PlainCommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildSettings.h"
#include "app/CommandLineRules.h"

namespace {

enum class Takes { Nothing, Value, MaybeValue };

struct KnownOption {
    std::string_view name;
    Takes takes;
    std::string (*check)(const std::string&);  // null: any value
};

// A row here makes a name parse and picks its check, but the value reaches the options only
// through the matching name test in Apply, so the two must change together. Given keeps pointers
// into this table.
constexpr KnownOption KnownOptions[] = {
    {"--headless", Takes::Nothing, nullptr},
    {"--script", Takes::Value, CommandLineRules::ScriptFile},
    {"--autoplay", Takes::MaybeValue, CommandLineRules::BotName},
    {"--seed", Takes::Value, CommandLineRules::SeedNumber},
    {"--seconds", Takes::Value, CommandLineRules::RunLength},
    {"--width", Takes::Value, CommandLineRules::ScreenPixels},
    {"--height", Takes::Value, CommandLineRules::ScreenPixels},
    {"--frame-rate", Takes::Value, CommandLineRules::FrameRate},
    {"--uneven-frames", Takes::Nothing, nullptr},
    {"--fullscreen", Takes::Nothing, nullptr},
    {"--data-dir", Takes::Value, CommandLineRules::NonEmpty},
    {"--print-scores", Takes::Nothing, nullptr},
    {"--demo", Takes::Nothing, nullptr},
    {"--replay", Takes::Value, CommandLineRules::ScriptFile},
    {"--record", Takes::Value, nullptr},
    {"--daily", Takes::MaybeValue, CommandLineRules::DayNumber},
};

// One option as given: what it is and its value, if any.
struct Given {
    const KnownOption* known;
    std::optional<std::string> value;
};

const KnownOption* Find(std::string_view name) {
    for (const KnownOption& known : KnownOptions)
        if (known.name == name) return &known;
    return nullptr;
}

// A word the desktop's parser would take for an option rather than a value ("-x", "--x", "--").
bool LooksLikeOption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

struct Refusal {
    std::string message;
};

std::vector<Given> Words(int argc, const char* const* argv) {
    std::vector<Given> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Only the first equals sign splits, so "--data-dir=a=b" gives the name "--data-dir" and
        // the value "a=b".
        const std::size_t equals = word.find('=');
        const bool joined = word.substr(0, 2) == "--" && equals != std::string_view::npos;
        const std::string_view name = joined ? word.substr(0, equals) : word;
        const KnownOption* known = Find(name);
        // Positional words end here too, since they match no row. A flag never takes the next
        // word, so in "--fullscreen no" the "no" is looked up by itself and refused.
        if (known == nullptr) throw Refusal{"The following argument was not expected: " + std::string(word)};
        Given g{known, std::nullopt};
        if (joined) {
            g.value = std::string(word.substr(equals + 1));
        } else if (known->takes != Takes::Nothing && i + 1 < argc && !LooksLikeOption(argv[i + 1])) {
            // Advancing i consumes the value, so the loop does not read it again as an option. A
            // lone "-" can be a value, but in "--seed -5" the "-5" looks like an option and the
            // seed counts as missing; "--seed=-5" does get as far as the check.
            g.value = argv[++i];
        } else if (known->takes == Takes::Value) {
            throw Refusal{std::string(name) + ": 1 required " + "value missing"};
        }
        given.push_back(std::move(g));
    }
    return given;
}

// A flag's value, as in "--fullscreen=no": the last one given wins.
bool FlagValue(const Given& g) {
    if (!g.value) return true;
    std::string word;
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (const char c : *g.value) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* yes : {"1", "true", "yes", "on", "t", "y", "+"})
        if (word == yes) return true;
    for (const char* no : {"0", "false", "no", "off", "f", "n", "-"})
        if (word == no) return false;
    throw Refusal{std::string(g.known->name) + ": not a flag's value: " + *g.value};
}

// Reports no failure: text that does not begin with a number, or a number too large for the type,
// leaves the initial 0. Rejecting bad text is the job of the option's check, which runs before
// Apply.
template <class Number>
Number ToNumber(const std::string& text) {
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Called once per entry in command line order, which is what lets a later flag win: "--fullscreen
// --fullscreen=no" sets true, then false.
void Apply(const Given& g, CommandLineOptions& o) {
    const std::string_view name = g.known->name;
    const std::string value = g.value.value_or("");
    if (name == "--headless") o.headless = FlagValue(g);
    if (name == "--script") o.script = value;
    if (name == "--autoplay") {
        o.autoplay = true;
        o.autoplayModel = value;
    }
    if (name == "--seed") o.seed = ToNumber<std::uint64_t>(value);
    if (name == "--seconds") o.seconds = std::strtod(value.c_str(), nullptr);
    if (name == "--width") o.width = ToNumber<int>(value);
    if (name == "--height") o.height = ToNumber<int>(value);
    if (name == "--frame-rate") o.frameRate = std::strtod(value.c_str(), nullptr);
    if (name == "--uneven-frames") o.unevenFrames = FlagValue(g);
    if (name == "--fullscreen") o.fullscreen = FlagValue(g);
    if (name == "--data-dir") o.dataDir = value;
    if (name == "--print-scores") o.printScores = FlagValue(g);
    if (name == "--demo") o.demo = FlagValue(g);
    if (name == "--replay") o.replay = value;
    if (name == "--record") o.record = value;
    if (name == "--daily") {
        o.daily = true;
        // A bare --daily leaves dailyDay as CommandLineOptions initialised it, rather than setting
        // it to 0.
        if (g.value) o.dailyDay = ToNumber<unsigned>(value);
    }
}

bool Has(const std::vector<Given>& given, std::string_view name) {
    for (const Given& g : given)
        if (g.known->name == name) return true;
    return false;
}

CommandLineOptions Options(const std::vector<Given>& given) {
    CommandLineOptions o;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const Given& g = given[i];
        // A flag given twice is the flag; an option's value is given once.
        for (std::size_t j = 0; j < i; ++j)
            if (given[j].known == g.known && g.known->takes != Takes::Nothing)
                throw Refusal{std::string(g.known->name) + ": given more than once"};
        // A bare --autoplay or --daily has no value to check. An empty one, as in "--autoplay=",
        // is still a value and is checked.
        if (g.value && g.known->check) {
            const std::string problem = g.known->check(*g.value);
            if (!problem.empty()) throw Refusal{std::string(g.known->name) + ": " + problem};
        }
        Apply(g, o);
    }
    // Unequal means exactly one of the two was given. This runs after the loop because either may
    // come first.
    if (Has(given, "--width") != Has(given, "--height"))
        throw Refusal{Has(given, "--width") ? "--width requires --height" : "--height requires --width"};
    // Looks at the resulting setting, not at whether the word was given, so "--headless=no
    // --frame-rate 60" is refused while "--frame-rate 60 --headless" passes.
    for (const char* headlessOnly : {"--frame-rate", "--uneven-frames"})
        if (Has(given, headlessOnly) && !o.headless)
            throw Refusal{std::string(headlessOnly) + " requires --headless"};
    o.sizeGiven = Has(given, "--width");
    return o;
}

}  // namespace

CommandLineResult ParsePlainCommandLine(int argc, const char* const* argv) {
    // Runs before any parsing, so a request for help is answered even when other words are wrong,
    // or when it stands where a value should be, as in "--script --help".
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "-h" || word == "--help") {
            std::cout << CommandLineRules::HelpText();
            return {std::nullopt, 0};
        }
        if (word == "--version") {
            std::cout << "zandoro " << BuildSettings::Version << '\n';
            return {std::nullopt, 0};
        }
    }
    try {
        return {Options(Words(argc, argv)), 0};
    } catch (const Refusal& refusal) {
        std::cerr << refusal.message << "\nRun with --help for more information.\n";
        return {std::nullopt, 2};
    }
}
