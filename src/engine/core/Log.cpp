/*
 * Hands each message to the installed sink or, when there is none, prints it as one prefixed line
 * on standard error.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace ZEngine {

namespace {
// Made on first use, so even logging during another file's static initialisation finds it ready.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool quietInfo = false;
}  // namespace

void Log::Write(Level level, std::string_view message) {
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    if (level == Level::Info && quietInfo) return;
    const char* prefix = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetQuiet(bool quiet) { quietInfo = quiet; }

}  // namespace ZEngine
