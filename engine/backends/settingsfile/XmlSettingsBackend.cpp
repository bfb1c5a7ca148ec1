/*
 * Keeps a settings map in one XML file. Loading clears leftover temporaries, then reads and parses
 * the text; if either step fails, the file is renamed out of the way, so that the next save does
 * not overwrite it. Saving writes the whole map anew, so keys absent from it disappear from the
 * file. Cleanup relies on the temporary name prefix and the file lock that the atomic replacement
 * uses.
 */
#include "engine/backends/settingsfile/XmlSettingsBackend.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/backends/settingsfile/AtomicFile.h"
#include "engine/backends/settingsfile/SettingsXml.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

const char* kTag = "settings";

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    // An empty file sets the fail bit on text, not the bad bit on in, so it counts as read and the
    // parser decides about it.
    text << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(text).str();
    return true;
}

}  // namespace

XmlSettingsBackend::XmlSettingsBackend(const std::string& folder, const std::string& fileName)
    : folder_(folder.empty() ? "." : folder), path_((fs::path(folder_) / fileName).string()) {}

SettingsMap XmlSettingsBackend::load() {
    removeStaleTemporaries();
    std::error_code ec;
    if (!fs::exists(path_, ec)) return {};
    std::string text;
    // A directory of that name is set aside too, as a save could not rename a file over it.
    if (!fs::is_regular_file(path_, ec) || !readWholeFile(path_, text)) {
        setAside("it cannot be read");
        return {};
    }
    std::string why;
    std::optional<SettingsMap> values = readSettingsXml(text, why);
    if (!values) {
        setAside(why);
        return {};
    }
    return std::move(*values);
}

void XmlSettingsBackend::save(const SettingsMap& values) {
    std::error_code ec;
    // The error is ignored because a folder that is still missing makes the replacement below
    // fail, which is logged.
    fs::create_directories(folder_, ec);
    std::string error;
    lastSaveFailed_ = !replaceFileAtomically(path_, writeSettingsXml(values), error);
    if (lastSaveFailed_) log(LogLevel::Error, kTag, "settings not saved, the previous file stays: " + error);
}

void XmlSettingsBackend::setAside(const std::string& why) {
    std::error_code ec;
    std::string aside;
    // Takes the first free number, since a rename could replace an earlier copy: with .broken-1
    // and .broken-2 present, this one becomes .broken-3.
    for (int n = 1;; ++n) {
        aside = path_ + ".broken-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        log(LogLevel::Error, kTag,
            "settings file " + path_ + " is unusable (" + why + ") and could not be moved aside (" + ec.message() +
                "); starting with empty settings");
    } else {
        log(LogLevel::Warning, kTag,
            "settings file " + path_ + " is unusable (" + why + "); kept as " + aside +
                ", starting with empty settings");
    }
}

// A process killed in the middle of a save leaves its temporary file; the
// settings file itself is whole, so the leftover is only clutter. A temporary
// whose lock is held is another running game's save in progress: removing it
// would make that save's rename fail and lose its changes.
void XmlSettingsBackend::removeStaleTemporaries() {
    const std::string prefix = fs::path(atomicTemporaryPrefix(path_)).filename().string();
    // Collected first because removing files during the iteration leaves it unspecified what the
    // iterator still sees.
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers) {
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // LOCK_NB returns at once instead of making the load wait for another game's save.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove(leftover, ec);
        ::close(fd);
    }
}

}  // namespace engine
