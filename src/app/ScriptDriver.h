// The script driver: runs a text script of commands against the game, one command a line,
// '#' starting a comment. The whole script is checked when it is loaded, so a misspelt command
// fails before anything runs. A failing command reports "script:LINE: message".
//   wait SECONDS | wait-active PATH [SECONDS] | wait-inactive PATH [SECONDS] | tap [X Y]
//   click PATH | type PATH TEXT... | key NAME | autoplay on|off|MODEL | print PATH | screenshot FILE
//   quit
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptHost.h"

class ScriptDriver {
  public:
    enum class State { Running, Finished, Failed };
    static constexpr std::size_t MaxScriptBytes = std::size_t{8} << 20;  // larger scripts are refused unread
    static constexpr double MaxSeconds = 1e9;                            // the longest wait or limit
    static constexpr const char* SecondsLimitText = "1e9";

    // Script text as it may appear in a message: the first few bytes, controls as '?', and the
    // length when it was cut.
    static std::string Echo(std::string_view text);

    // Reads and checks a script; throws std::runtime_error("script:LINE: ...") on a bad line, and
    // "script: ..." when path is not a regular file of at most MaxScriptBytes.
    static ScriptDriver FromFile(const std::string& path);
    static ScriptDriver FromText(const std::string& text);

    // Called once per frame before input: runs commands until one has to wait for frames.
    // Output of print goes to out; a failure message is kept in Error().
    State Step(ScriptHost& host, std::ostream& out);
    State CurrentState() const { return State_; }
    const std::string& Error() const { return Error_; }

  private:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        double seconds = 0.0;     // wait time or wait-active limit
        double x = 0.0, y = 0.0;  // tap point, finite; whether it is on the screen is the host's call
        bool hasPoint = false;
    };
    static Command Parse(int line, const std::string& text);
    // Runs the current command; returns true when it is complete.
    bool Run(Command& command, ScriptHost& host, std::ostream& out);
    State Fail(const Command& command, const std::string& message);

    std::vector<Command> Commands_;
    std::size_t Next_ = 0;
    bool Started_ = false;    // the current command has begun waiting
    double WaitUntil_ = 0.0;  // unscaled time at which the current wait ends
    State State_ = State::Running;
    std::string Error_;
};
