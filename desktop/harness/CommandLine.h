#pragma once
// The desktop host's command line:
//   --assets DIR  --data DIR  --headless  --seconds N  --script FILE
//   --trace FILE  --set KEY=TYPE:VALUE (repeatable)  --host-config FILE
//   --promo-banner-url URL  --promo-moreapps-url URL  --privacy-url URL
//   --screenshots DIR  --autoplay  --demo  --verbose  --draw-at-window-size  --help
// Every option that takes a value also accepts --option=VALUE.
#include <optional>
#include <string>
#include <vector>

#include "desktop/harness/Options.h"

namespace harness {

struct HostOptions {
    Options run;  // assets, data, presets, host config, addresses, trace
    bool headless = false;
    std::optional<double> seconds;  // virtual seconds; none: the default of the mode
    std::string script;
    std::string screenshots;  // folder for a screenshot every few seconds
    bool autoplay = false;
    bool demo = false;  // the engine's demo scene instead of the game
    // A window draws each frame at its own size rather than at the design
    // size stretched by the presenter (sharper, and what a device at its
    // full resolution costs).
    bool drawAtWindowSize = false;
    bool help = false;
};

struct CommandLine {
    std::optional<HostOptions> options;
    std::string error;  // one line when options is empty
};

// Values not given keep their defaults; dataFolder is the default for --data.
CommandLine parseCommandLine(const std::vector<std::string>& args, const std::string& dataFolder);
std::string usage();
// $XDG_DATA_HOME/cradlekin, else ~/.local/share/cradlekin.
std::string defaultDataFolder();
// The generated assets that belong to the program in programFolder, so a
// build, an installed tree and a relocated copy of either play with no
// option: the build's "../assets", else the installed "../share/cradlekin";
// nothing when neither is there.
std::optional<std::string> assetsBesideProgram(const std::string& programFolder);

}  // namespace harness
