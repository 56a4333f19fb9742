// The engine's log: one line per message on standard error, with a level prefix.
// Tests can capture the lines. Never pass a secret to it.
#pragma once

#include <functional>
#include <string_view>

namespace ZEngine {

class Log {
  public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    static void Write(Level level, std::string_view message);
    // Replaces where lines go; an empty sink restores standard error.
    static void SetSink(Sink sink);
    // Silences Info lines on standard error (headless runs stay quiet).
    static void SetQuiet(bool quiet);
};

}  // namespace ZEngine
