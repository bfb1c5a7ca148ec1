/*
 * Sends each log line to two independent outputs: stderr, behind an on/off switch and a lowest
 * level, and one replaceable sink that gets lines of every level. The three settings are
 * function-local statics, built on first use, so a log call made during static initialisation
 * still finds them ready.
 */
#include "engine/base/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
bool& toStderr() {
    static bool on = true;
    return on;
}
LogLevel& stderrLevel() {
    static LogLevel lowest = LogLevel::Warning;
    return lowest;
}
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}
}  // namespace

void log(LogLevel level, const std::string& tag, const std::string& text) {
    if (toStderr() && level >= stderrLevel())
        std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), text.c_str());
    if (sink()) sink()(level, tag, text);
}

void logAssetProblem(const std::string& text) {
    log(LogLevel::Warning, "asset", text);
}

LogSink setLogSink(LogSink s) {
    // Moved out before the new sink goes in, so the caller can restore it.
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogToStderr(bool on) {
    toStderr() = on;
}

void setStderrLevel(LogLevel lowest) {
    stderrLevel() = lowest;
}

}  // namespace engine
