#pragma once
// Catches the log lines written while it lives, from any thread, so a test can
// insist on none or on exactly the ones a fault owes.
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace engine::test {

class LogCatcher {
public:
    enum class Keep { Everything, Problems };  // Problems: warnings and errors only
    enum class Show { TagAndText, Text };      // "tag: text", or the text alone

    explicit LogCatcher(Keep keep = Keep::Everything, Show show = Show::TagAndText) {
        previous_ = setLogSink([this, keep, show](LogLevel level, const std::string& tag, const std::string& text) {
            if (keep == Keep::Problems && !isProblem(level)) return;
            std::lock_guard lock(mutex_);
            lines_.push_back({level, show == Show::Text ? text : tag + ": " + text});
        });
    }
    // The sink that was there before comes back.
    ~LogCatcher() { setLogSink(std::move(previous_)); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    // The lines kept, in the order they were written.
    std::vector<std::string> lines() const { return select(false); }
    // Of those, the warnings and errors.
    std::vector<std::string> problems() const { return select(true); }

    // A catcher reads like the list of its lines.
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }
    bool empty() const { return size() == 0; }
    // Throws where there is no such line, so a check on a short log fails
    // instead of reading past it.
    std::string operator[](std::size_t index) const {
        std::lock_guard lock(mutex_);
        return lines_.at(index).shown;
    }
    std::string front() const { return (*this)[0]; }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    struct Line {
        LogLevel level;
        std::string shown;
    };
    static bool isProblem(LogLevel level) { return level >= LogLevel::Warning; }
    std::vector<std::string> select(bool problemsOnly) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& line : lines_)
            if (!problemsOnly || isProblem(line.level)) out.push_back(line.shown);
        return out;
    }

    LogSink previous_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace engine::test
