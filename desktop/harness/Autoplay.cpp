/*
 * Joins the texts of the autoplay parts into one script, rewriting their screenshot lines on the
 * way, and parses the result under the parts' names joined with "+".
 */
#include "desktop/harness/Autoplay.h"

#include <filesystem>
#include <sstream>

namespace harness {

namespace {
std::string redirectScreenshots(const std::string& text, const std::string& folder) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    const std::string verb = "screenshot ";
    while (std::getline(in, line)) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line.compare(at, verb.size(), verb) == 0) {
            if (folder.empty()) {
                out << "# " << line << '\n';  // keeps the line numbers
                continue;
            }
            std::string file = line.substr(at + verb.size());
            // What follows the verb is the file name: with folder "out", "  screenshot a.png"
            // becomes "screenshot out/a.png", its indentation dropped.
            out << verb << (std::filesystem::path(folder) / file).string() << '\n';
            continue;
        }
        // Each line is ended anew, so a part whose text lacks a final newline doesn't run into the
        // next.
        out << line << '\n';
    }
    return out.str();
}
}  // namespace

Script autoplayScript(const std::string& screenshots) {
    std::string all;
    std::string names;
    for (const AutoplayPart& part : autoplayParts()) {
        all += redirectScreenshots(part.text, screenshots);
        names += names.empty() ? part.name : std::string("+") + part.name;
    }
    if (!screenshots.empty()) std::filesystem::create_directories(screenshots);
    return Script::parse(all, names.empty() ? "autoplay" : names);
}

}  // namespace harness
