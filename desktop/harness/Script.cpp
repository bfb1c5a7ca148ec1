#include "desktop/harness/Script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "activities/ActivitySequence.h"
#include "desktop/harness/Harness.h"
#include "desktop/harness/Options.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/events/KeyCodes.h"
#include "engine/services/Settings.h"

namespace harness {
namespace {

constexpr double kDefaultDragSeconds = 0.5;
constexpr double kDefaultExpectSeconds = 10;

// One set of blanks for splitting, trimming and the rest of a line, so a line
// of form feeds or vertical tabs is blank to all three.
constexpr const char* kBlanks = " \t\r\n\v\f";

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = text.find_first_not_of(kBlanks); at != std::string::npos;
         at = text.find_first_not_of(kBlanks, at)) {
        const std::size_t end = text.find_first_of(kBlanks, at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return out;
}

// The text after the first n words, leading blanks removed.
std::string restAfter(const std::string& text, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        at = text.find_first_not_of(kBlanks, at);
        at = text.find_first_of(kBlanks, at);
        if (at == std::string::npos) return "";
    }
    at = text.find_first_not_of(kBlanks, at);
    return at == std::string::npos ? "" : text.substr(at);
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

// A line as an error message may quote it: control bytes as \xNN, so the
// message stays one readable line whatever the file holds.
std::string quotable(const std::string& line) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : line) {
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string secondsText(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

bool parseSeconds(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out >= 0 && out <= kLongestSeconds;
    } catch (const std::exception&) {
        return false;
    }
}

bool parseInt(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

void checkTarget(const std::string& target) {
    if (target.find(',') != std::string::npos && !parseDesignPoint(target))
        throw std::invalid_argument("\"" + target + "\" is not X,Y in design coordinates");
}

// Fills the command's numbers from its words; throws invalid_argument with
// the reason when the line has another shape.
void check(ScriptCommand& c) {
    const auto& a = c.args;
    auto arity = [&](std::size_t low, std::size_t high, const char* usage) {
        if (a.size() < low || a.size() > high) throw std::invalid_argument(std::string("usage: ") + usage);
    };
    auto seconds = [&](const std::string& text) {
        double s = 0;
        if (!parseSeconds(text, s))
            throw std::invalid_argument("\"" + text + "\" is not a number of seconds from 0 to " +
                                        secondsText(kLongestSeconds));
        return s;
    };
    const std::string& v = c.verb;
    if (v == "wait") {
        arity(1, 1, "wait SECONDS");
        c.seconds = seconds(a[0]);
    } else if (v == "tap" || v == "down" || v == "move" || v == "up") {
        arity(1, 1, "tap|down|move|up TARGET");
        checkTarget(a[0]);
    } else if (v == "drag") {
        arity(2, 3, "drag FROM TO [SECONDS]");
        checkTarget(a[0]);
        checkTarget(a[1]);
        c.seconds = a.size() == 3 ? seconds(a[2]) : kDefaultDragSeconds;
    } else if (v == "rub") {
        arity(2, 2, "rub TARGET MOVES");
        checkTarget(a[0]);
        if (!parseInt(a[1], c.count) || c.count < 0)
            throw std::invalid_argument("\"" + a[1] + "\" is not a number of moves");
    } else if (v == "key") {
        arity(1, 1, "key back|backspace|CODE");
        if (a[0] == "back")
            c.count = engine::kKeyBack;
        else if (a[0] == "backspace")
            c.count = engine::kKeyBackspace;
        else if (!parseInt(a[0], c.count))
            throw std::invalid_argument("\"" + a[0] + "\" is not a key");
    } else if (v == "background" || v == "foreground") {
        arity(0, 0, "background | foreground");
    } else if (v == "set") {
        if (a.size() < 2) throw std::invalid_argument("usage: set KEY TYPE VALUE");
        if (a[1] != "string" && a.size() < 3) throw std::invalid_argument("usage: set KEY TYPE VALUE");
        std::string why;
        if (!parseSettingValue(a[1], a.size() > 2 ? a[2] : "", why)) throw std::invalid_argument(why);
    } else if (v == "screenshot" || v == "dump") {
        arity(1, 1, "screenshot FILE | dump FILE");
    } else if (v == "enter-activity") {
        arity(1, 1, "enter-activity NUMBER");
        if (!parseInt(a[0], c.count) || c.count < 1) throw std::invalid_argument("\"" + a[0] + "\" is not an activity");
    } else if (v == "expect-scene") {
        arity(1, 2, "expect-scene NAME [SECONDS]");
        c.seconds = a.size() == 2 ? seconds(a[1]) : kDefaultExpectSeconds;
    } else {
        throw std::invalid_argument("unknown command \"" + v + "\"");
    }
}

void setting(Harness& h, const ScriptCommand& c) {
    std::string why;
    auto value = parseSettingValue(c.args[1], c.args.size() > 2 ? c.args[2] : "", why);
    writeHostSetting(h.settings(), c.args[0], *value);
}

// Into activity n as a child gets there: through the next button of the
// level-complete popup of activity n - 1. A build without that activity has
// no popup that leads here, so the switch its next button would make is
// made directly (the scenario of a later activity then plays before the
// ones between are built).
std::string enterActivity(Harness& h, int number) {
    if (hasActivityScene(number - 1)) {
        h.tap("levelUpMenu/next");
        return "";
    }
    if (!hasActivityScene(number)) return "the build has no activity " + std::to_string(number);
    // The leaving screen's listeners go first: the new scene registers its own as it is built.
    auto& director = engine::Director::instance();
    director.dispatcher().removeAllListeners();
    director.replaceScene(createActivityScene(number), 0.5);
    h.step();
    return "";
}

// The whole steps that fit in `seconds` (at least one: a gesture always
// starts), never more than a long can count.
long stepsWithin(double seconds) {
    const double steps = std::floor(seconds / engine::Director::instance().animationInterval() + 1e-6);
    return static_cast<long>(std::clamp(steps, 1.0, static_cast<double>(std::numeric_limits<int>::max())));
}

// Runs one command within `budget` seconds of the run; answers a failure
// message, "" when it went well.
std::string runOne(Harness& h, const ScriptCommand& c, double budget) {
    const auto& a = c.args;
    const std::string& v = c.verb;
    if (v == "wait")
        h.wait(std::min(c.seconds, budget));
    else if (v == "tap")
        h.tap(a[0]);
    else if (v == "down")
        h.down(a[0]);
    else if (v == "move")
        h.move(a[0]);
    else if (v == "up")
        h.up(a[0]);
    else if (v == "drag")
        h.drag(a[0], a[1], std::min(c.seconds, budget));
    else if (v == "rub")
        h.rub(a[0], static_cast<int>(std::min<long>(c.count, stepsWithin(budget))));
    else if (v == "key")
        h.key(c.count);
    else if (v == "background")
        h.background();
    else if (v == "foreground")
        h.foreground();
    else if (v == "set")
        setting(h, c);
    else if (v == "screenshot") {
        if (!h.screenshotInBackground(a[0])) return "could not save the screenshot " + a[0];
    } else if (v == "dump") {
        std::ofstream out(a[0], std::ios::trunc);
        out << h.dump().dump(2) << '\n';
        if (!out) return "could not write the dump " + a[0];
    } else if (v == "enter-activity") {
        return enterActivity(h, c.count);
    } else if (v == "expect-scene") {
        const double allowed = std::min(c.seconds, budget);
        if (!h.expectScene(a[0], allowed)) {
            const std::string running = h.runningLayerClass();
            return "scene " + a[0] + " not reached within " + secondsText(allowed) +
                   " s (running: " + (running.empty() ? "none" : running) + ", t=" + secondsText(h.time()) + ")";
        }
    }
    return "";
}

}  // namespace

Script Script::parse(const std::string& text, const std::string& file) {
    Script script;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        std::string line = trimmed(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        ScriptCommand c;
        c.file = file;
        c.line = number;
        c.text = line;
        auto w = words(line);
        if (w.empty()) continue;
        c.verb = w.front();
        c.args.assign(w.begin() + 1, w.end());
        // A string setting keeps its blanks: the value is the rest of the line.
        if (c.verb == "set" && c.args.size() >= 3) c.args.resize(2), c.args.push_back(restAfter(line, 3));
        try {
            check(c);
        } catch (const std::invalid_argument& e) {
            throw ScriptError(c.where() + ": " + quotable(e.what()) + " (in \"" + quotable(line) + "\")");
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

Script Script::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ScriptError(path + ": cannot read the script");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

ScriptResult Script::run(Harness& h, double timeLimit) const {
    constexpr double kTolerance = 1e-6;
    ScriptResult result;
    // Screenshots are written beside the run, all of them before it ends; one
    // that could not be fails the run at its own line, as if it had at once.
    std::vector<std::pair<std::size_t, std::string>> pictures;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const ScriptCommand& c = commands_[i];
        if (h.hasEnded()) break;
        double budget = 1e300;
        if (timeLimit > 0) {
            budget = timeLimit - h.time();
            if (budget <= kTolerance) {
                engine::log(engine::LogLevel::Info, "script",
                            c.where() + ": the run's " + secondsText(timeLimit) + " s are over; the rest is skipped");
                break;
            }
        }
        std::string failure;
        try {
            failure = runOne(h, c, budget);
        } catch (const TargetError& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            result = {false, c.where() + ": " + c.text + ": " + failure};
            break;
        }
        if (c.verb == "screenshot") pictures.emplace_back(i, c.args[0]);
    }
    const std::vector<std::string> unsaved = h.finishScreenshots();
    for (const auto& [at, path] : pictures) {
        if (std::find(unsaved.begin(), unsaved.end(), path) == unsaved.end()) continue;
        const ScriptCommand& c = commands_[at];
        return {false, c.where() + ": " + c.text + ": could not save the screenshot " + path};
    }
    return result;
}

}  // namespace harness
