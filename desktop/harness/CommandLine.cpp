/*
 * Turns the program's arguments into host options, or into a message saying what was wrong with
 * them, and works out the default folders. Parsing is driven by two tables, one for options that
 * take a value and one for plain flags, whose entries write straight into a local options object.
 * The first bad argument ends the parsing, and the caller then gets the message without any
 * options. A new option needs an entry in one of the tables and a line in the usage text.
 */
#include "desktop/harness/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "desktop/harness/Script.h"

namespace harness {

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the working directory. A variable that
// is set but empty counts as unset; otherwise the result would be a path at the root of the file
// system.
std::string defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/cradlekin";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/cradlekin";
    return ".cradlekin";
}

// Looks in the build's layout before the installed one. A program in /opt/game/bin is first tried
// with /opt/game/assets, then with /opt/game/share/cradlekin.
std::optional<std::string> assetsBesideProgram(const std::string& programFolder) {
    namespace fs = std::filesystem;
    for (const char* relative : {"../assets", "../share/cradlekin"}) {
        const fs::path candidate = fs::path(programFolder) / relative;
        // With an error code the file calls report failure instead of throwing, so a folder that
        // is absent or can't be read is simply passed over.
        std::error_code ec;
        // The menu's layout marks a folder of the game's assets.
        if (fs::is_regular_file(candidate / "scenes" / "MainScene.csb", ec))
            return fs::weakly_canonical(candidate, ec).string();
    }
    return std::nullopt;
}

// The default folder is worked out at each call, so the text shows the real path for this user's
// environment.
std::string usage() {
    return "usage: cradlekin [options]\n"
           "  --assets DIR              generated assets (default: beside the program, a\n"
           "                            build's ../assets or an installed ../share/cradlekin)\n"
           "  --data DIR                writable folder: settings, downloads, photo; one\n"
           "                            running game a folder (default: " +
           defaultDataFolder() +
           ")\n"
           "  --headless                no window: virtual clock, software renderer, no sound\n"
           "  --seconds N               virtual seconds to run (headless default: the script's\n"
           "                            length, or 10 without one)\n"
           "  --script FILE             run a scenario script\n"
           "  --trace FILE              write trace events as JSON lines\n"
           "  --set KEY=TYPE:VALUE      seed the settings store (TYPE bool, int or string)\n"
           "  --host-config FILE        which host methods exist and what they answer (JSON)\n"
           "  --promo-banner-url URL    big-banner promotion request address\n"
           "  --promo-moreapps-url URL  more-apps promotion request address\n"
           "  --privacy-url URL         privacy-policy page\n"
           "  --screenshots DIR         save a screenshot every 2 s of game time into DIR;\n"
           "                            with --autoplay, the scenario's named pictures instead\n"
           "                            (checkup-popup.png, ...)\n"
           "  --autoplay                play by itself through all six activities and home\n"
           "                            (in a window about 10 minutes, then it ends)\n"
           "  --demo                    the engine's demo scene instead of the game\n"
           "  --verbose                 every log line on stderr (default: warnings and errors)\n"
           "  --draw-at-window-size     a window draws each frame at its own size, not at\n"
           "                            960 x 640 stretched to it\n"
           "  --help                    this text\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args, const std::string& dataFolder) {
    HostOptions o;
    // Set before the arguments are read, so that --data replaces it.
    o.run.data = dataFolder;
    o.run.fileSettings = true;
    // Shared by the setters below and read when one of them returns false, so a setter that can
    // fail must fill it first.
    std::string error;

    using Setter = std::function<bool(const std::string&)>;
    // The setters hold references to the locals of this call and must not outlive it. When an
    // option is given twice the later value wins, except for --set, whose presets add up.
    const std::map<std::string, Setter> withValue = {
        {"--assets",
         [&](const std::string& v) {
             o.run.assets = v;
             return true;
         }},
        {"--data",
         [&](const std::string& v) {
             o.run.data = v;
             return true;
         }},
        {"--script",
         [&](const std::string& v) {
             o.script = v;
             return true;
         }},
        {"--trace",
         [&](const std::string& v) {
             o.run.traceFile = v;
             return true;
         }},
        {"--host-config",
         [&](const std::string& v) {
             o.run.hostConfig = v;
             return true;
         }},
        {"--promo-banner-url",
         [&](const std::string& v) {
             o.run.game.promoBannerUrl = v;
             return true;
         }},
        {"--promo-moreapps-url",
         [&](const std::string& v) {
             o.run.game.promoMoreAppsUrl = v;
             return true;
         }},
        {"--privacy-url",
         [&](const std::string& v) {
             o.run.game.privacyUrl = v;
             return true;
         }},
        {"--screenshots",
         [&](const std::string& v) {
             o.screenshots = v;
             return true;
         }},
        {"--seconds",
         [&](const std::string& v) {
             try {
                 std::size_t used = 0;
                 double s = std::stod(v, &used);
                 // stod stops at the first character it can't use: "10s" gives 10 with 2 of 3
                 // characters used, so the length test rejects it. It also accepts "inf" and
                 // "nan", which isfinite turns away. The throw joins stod's own exceptions in the
                 // one handler, so all these cases share a message.
                 if (used != v.size() || !std::isfinite(s) || s <= 0 || s > kLongestSeconds)
                     throw std::invalid_argument(v);
                 o.seconds = s;
                 o.run.seconds = s;
                 return true;
             } catch (const std::exception&) {
                 error = "--seconds wants a positive number of seconds up to 1e7, not \"" + v + "\"";
                 return false;
             }
         }},
        {"--set",
         [&](const std::string& v) {
             std::string why;
             auto preset = parsePreset(v, why);
             if (!preset)
                 error = "--set " + why;
             else
                 o.run.presets.push_back(*preset);
             return preset.has_value();
         }},
    };
    // Each name points at the bool it switches on, and two names may share one, as --help and -h
    // do.
    const std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                                {"--autoplay", &o.autoplay},
                                                {"--demo", &o.demo},
                                                {"--verbose", &o.run.verbose},
                                                {"--help", &o.help},
                                                {"-h", &o.help},
                                                {"--draw-at-window-size", &o.drawAtWindowSize}};

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Splits at the first equals sign, so the value may hold more of them: "--set=coins=int:3"
        // becomes the name "--set" and the value "coins=int:3". Arguments that don't begin with
        // "--" are left whole.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // A flag with a value attached, such as "--headless=1", is not taken here. It isn't in the
        // other table either, so it ends as an unknown option, quoted in full as it was typed.
        if (auto flag = flags.find(name); flag != flags.end() && !inlineValue) {
            *flag->second = true;
            continue;
        }
        auto setter = withValue.find(name);
        if (setter == withValue.end()) return {std::nullopt, "unknown option \"" + args[i] + "\""};
        if (!inlineValue) {
            if (i + 1 >= args.size()) return {std::nullopt, name + " needs a value"};
            // Steps past the value, so that the loop doesn't read it as an option of its own.
            value = args[++i];
        }
        if (!setter->second(value)) return {std::nullopt, error};
    }
    // An empty message goes with success. --help doesn't cut the parsing short, so a bad argument
    // after it is still reported.
    return {o, ""};
}

}  // namespace harness
