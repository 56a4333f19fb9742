/*
 * Turns script text into a list of checked commands, then plays that list against a ScriptHost.
 * FromFile reads the text and passes it to FromText, which drops comments and blank lines and has
 * Parse check each line left, throwing at the first bad one. Step then runs the commands in order
 * until one has to wait, one fails, one quits or the list ends. Next_, Started_ and WaitUntil_
 * carry the place and the running wait from one call of Step to the next. Errors while loading are
 * exceptions; errors while running are kept in Error_ with the state Failed.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/PlayerModel.h"
#include "engine/core/RegularFile.h"

using namespace ZEngine;

namespace {
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// "nan" and "inf" parse as doubles; no command means either.
bool ToFiniteDouble(const std::string& s, double& value) {
    const auto* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // The whole word must be used up: "5s" parses as 5 but stops at the s, so it is refused.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

[[noreturn]] void Bad(int line, const std::string& message) {
    throw std::runtime_error("script:" + std::to_string(line) + ": " + message);
}

// Seconds that wait-active or wait-inactive may take when the script gives no limit.
constexpr double DefaultWaitLimit = 30.0;
constexpr std::size_t MaxEchoedBytes = 80;
}  // namespace

std::string ScriptDriver::Echo(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, MaxEchoedBytes)) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
        // cast keeps them from turning into '?'.
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7f ? '?' : c;  // no terminal controls in a message
    }
    if (text.size() > MaxEchoedBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

ScriptDriver ScriptDriver::FromFile(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = RegularFile::Read(path, MaxScriptBytes);
    } catch (const RegularFile::Error& error) {
        throw std::runtime_error(std::string("script: ") + error.what());
    }
    // A missing file comes back as an empty optional rather than an Error, so it needs its own
    // message.
    if (!text) throw std::runtime_error("script: cannot read " + path + ": no such file");
    return FromText(*text);
}

ScriptDriver ScriptDriver::FromText(const std::string& text) {
    ScriptDriver driver;
    std::istringstream in(text);
    int line = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // file's own lines.
        ++line;
        const auto hash = raw.find('#');
        // The cut is made before any command is known, so a '#' ends the text of type as well.
        if (hash != std::string::npos) raw.erase(hash);
        // Parse takes the first word without looking, so a line without words must not reach it.
        if (Words(raw).empty()) continue;
        driver.Commands_.push_back(Parse(line, raw));
    }
    return driver;
}

ScriptDriver::Command ScriptDriver::Parse(int line, const std::string& text) {
    Command c;
    c.line = line;
    auto words = Words(text);
    c.verb = words.front();
    c.args.assign(words.begin() + 1, words.end());
    const auto argc = c.args.size();
    auto needs = [&](std::size_t min, std::size_t max) {
        if (argc < min || argc > max) Bad(line, c.verb + ": wrong number of arguments");
    };
    auto seconds = [&](const std::string& s) {
        double v = 0;
        if (!ToFiniteDouble(s, v) || v < 0 || v > MaxSeconds)
            Bad(line, c.verb + ": not a number of seconds from 0 to " + SecondsLimitText + ": " + Echo(s));
        return v;
    };
    if (c.verb == "wait") {
        needs(1, 1);
        c.seconds = seconds(c.args[0]);
    } else if (c.verb == "wait-active" || c.verb == "wait-inactive") {
        needs(1, 2);
        c.seconds = argc == 2 ? seconds(c.args[1]) : DefaultWaitLimit;
    } else if (c.verb == "tap") {
        if (argc != 0 && argc != 2) Bad(line, "tap: give X and Y, or nothing for the centre");
        if (argc == 2) {
            if (!ToFiniteDouble(c.args[0], c.x) || !ToFiniteDouble(c.args[1], c.y))
                Bad(line, "tap: X and Y must be numbers of screen pixels: " + Echo(c.args[0]) + " " +
                              Echo(c.args[1]));
            c.hasPoint = true;
        }
    } else if (c.verb == "click" || c.verb == "print" || c.verb == "screenshot") {
        needs(1, 1);
    } else if (c.verb == "type") {
        if (argc < 1) Bad(line, "type: give the input field's path");
        // The text is the rest of the line after the path, spaces kept as written.
        const auto pathStart = text.find(c.args[0], text.find("type") + 4);
        // The search for the path starts after the verb, or a short path could be found inside it:
        // in "type e hi" it finds the e at index 5, not the one at index 3, which leaves " hi" and
        // then "hi".
        std::string rest = text.substr(pathStart + c.args[0].size());
        const auto first = rest.find_first_not_of(" \t");
        rest = first == std::string::npos ? std::string{} : rest.substr(first);
        // getline leaves the '\r' of a CRLF line ending in place. For the other commands Words
        // drops it as white space; here it has to be removed by hand.
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.pop_back();
        // From here args holds exactly the path and the text, which may be empty; Run reads
        // args[1] without checking.
        c.args.resize(1);
        c.args.push_back(rest);
    } else if (c.verb == "key") {
        needs(1, 1);
    } else if (c.verb == "autoplay") {
        needs(1, 1);
        const auto models = PlayerModel::BotNames();
        // Checked at load, so that the host is handed no name outside BotNames().
        if (c.args[0] != "on" && c.args[0] != "off" &&
            std::find(models.begin(), models.end(), c.args[0]) == models.end()) {
            std::string known;
            for (const auto& name : models) known += (known.empty() ? "" : ", ") + name;
            Bad(line, "autoplay: say on, off or a player model (" + known + "), not " + Echo(c.args[0]));
        }
    } else if (c.verb == "quit") {
        needs(0, 0);
    } else {
        Bad(line, "unknown command: " + Echo(c.verb));
    }
    return c;
}

ScriptDriver::State ScriptDriver::Step(ScriptHost& host, std::ostream& out) {
    while (State_ == State::Running) {
        if (Next_ >= Commands_.size()) {
            State_ = State::Finished;
            break;
        }
        if (!Run(Commands_[Next_], host, out)) break;  // waits for more frames
        // Run also returns true after a failure or a quit, so the state is tested before moving
        // on; Next_ then stays at that command.
        if (State_ != State::Running) break;
        ++Next_;
        // Without this the next wait would take over the old deadline instead of setting its own.
        Started_ = false;
    }
    return State_;
}

ScriptDriver::State ScriptDriver::Fail(const Command& command, const std::string& message) {
    Error_ = "script:" + std::to_string(command.line) + ": " + message;
    State_ = State::Failed;
    return State_;
}

// A failure counts as complete: both helpers below return true and leave the outcome in State_ for
// Step to see.
bool ScriptDriver::Run(Command& c, ScriptHost& host, std::ostream& out) {
    auto fail = [&](const std::string& message) {
        Fail(c, message);
        return true;
    };
    auto check = [&](const std::string& error) {
        if (!error.empty()) Fail(c, error);
        return true;
    };
    if (c.verb == "wait") {
        if (!Started_) {
            Started_ = true;
            WaitUntil_ = host.Now() + c.seconds;
        }
        // The small allowance absorbs rounding in the clock, so a wait that is due does not take
        // one more frame. A wait of 0 completes in the same call.
        return host.Now() + 1e-9 >= WaitUntil_;
    }
    if (c.verb == "wait-active" || c.verb == "wait-inactive") {
        if (!Started_) {
            Started_ = true;
            WaitUntil_ = host.Now() + c.seconds;
        }
        const int wanted = c.verb == "wait-active" ? 1 : 0;
        // Tested before the deadline, so a change seen on the last frame still counts and a limit
        // of 0 gives one look. A missing object reports -1, which matches neither wanted value, so
        // wait-inactive does not take it for inactive.
        if (host.ActiveState(c.args[0]) == wanted) return true;
        if (host.Now() >= WaitUntil_) {
            std::ostringstream message;
            message << Echo(c.args[0]) << " did not become " << (wanted ? "active" : "inactive") << " within "
                    << c.seconds << " s";
            return fail(message.str());
        }
        return false;
    }
    if (c.verb == "tap") {
        if (!c.hasPoint) {
            host.TapCentre();
            return true;
        }
        return check(host.Tap(c.x, c.y));
    }
    if (c.verb == "click") return check(host.Click(c.args[0]));
    if (c.verb == "type") return check(host.Type(c.args[0], c.args[1]));
    if (c.verb == "key") return check(host.Key(c.args[0]));
    if (c.verb == "autoplay") {
        if (c.args[0] == "on" || c.args[0] == "off")
            host.SetAutoplay(c.args[0] == "on");
        else
            host.SetAutoplayModel(c.args[0]);
        return true;
    }
    if (c.verb == "print") {
        std::string error;
        const std::string line = host.Describe(c.args[0], error);
        if (!error.empty()) return fail(error);
        out << line << '\n';
        out.flush();
        return true;
    }
    if (c.verb == "screenshot") return check(host.Screenshot(c.args[0]));
    if (c.verb == "quit") {
        host.Quit();
        State_ = State::Finished;
        return true;
    }
    // Parse refuses unknown verbs, so this is reached only by a verb that Parse accepts and Run
    // does not handle.
    return fail("unknown command: " + Echo(c.verb));
}
