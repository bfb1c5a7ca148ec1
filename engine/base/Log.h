#pragma once
// The platform log. Every line also reaches the installed sink (the trace
// writer, a test) so broken assets can be noticed.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& text)>;

void log(LogLevel level, const std::string& tag, const std::string& text);
inline void logDebug(const std::string& text) {
    log(LogLevel::Debug, "cradlekin", text);
}
inline void logError(const std::string& text) {
    log(LogLevel::Error, "cradlekin", text);
}
// Missing or malformed assets: one clear line, always at warning level, so
// tests can treat every such line as a failure.
void logAssetProblem(const std::string& text);

// Replaces the sink; returns the previous one.
LogSink setLogSink(LogSink sink);
// When false (the default in tests), lines are not echoed to stderr.
void setLogToStderr(bool on);
// The lowest level echoed to stderr: warnings and errors by default, so a
// player sees only what went wrong; the debug markers stay in the sink (the
// trace) and show on stderr in a verbose run.
void setStderrLevel(LogLevel lowest);

}  // namespace engine
