/*
 * Loads and saves one settings map as an XML file, and does neither while another game holds the
 * folder. A load clears leftover temporaries, reads the whole file and parses it; a file that
 * cannot be read or parsed is renamed out of the way, so the next save does not replace it. Each
 * save writes the map it is given as the complete file, so a value left out of that map is gone
 * from the file.
 */
#include "engine/backends/desktop/XmlSettingsBackend.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backends/desktop/AtomicFile.h"
#include "engine/backends/desktop/FolderLock.h"
#include "engine/backends/desktop/SettingsXml.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

const char* kTag = "settings";

// out is assigned only on success. An empty file succeeds with an empty text: inserting nothing
// sets the fail bit on the string stream, not on in.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(text).str();
    return true;
}

}  // namespace

// path_ and folderLock_ are built from folder_, so folder_ must stay declared before them in the
// class.
XmlSettingsBackend::XmlSettingsBackend(const std::string& folder, const std::string& fileName)
    : folder_(folder.empty() ? "." : folder),
      path_((fs::path(folder_) / fileName).string()),
      folderLock_(std::make_unique<FolderLock>(folder_)) {}

// Defined here, where FolderLock is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
XmlSettingsBackend::~XmlSettingsBackend() = default;

bool XmlSettingsBackend::folderInUse() const {
    return !folderLock_->held();
}

SettingsMap XmlSettingsBackend::load() {
    if (folderInUse()) {
        log(LogLevel::Error, kTag, folderLock_->problem() + ": this game keeps no settings");
        return {};
    }
    // Comes after the lock check, because a temporary file in a folder another game holds may
    // belong to a save still under way.
    removeStaleTemporaries();
    std::error_code ec;
    if (!fs::exists(path_, ec)) return {};
    std::string text;
    if (!fs::is_regular_file(path_, ec) || !readWholeFile(path_, text)) {
        setAside("it cannot be read");
        return {};
    }
    std::string why;
    int cleaned = 0;
    std::optional<SettingsMap> values = readSettingsXml(text, why, &cleaned);
    if (!values) {
        setAside(why);
        return {};
    }
    // Another writer (a host's) stored what XML 1.0 forbids: read as outside
    // text, and written back clean with the next save.
    if (cleaned > 0)
        log(LogLevel::Warning, kTag,
            "settings file " + path_ + " held text XML 1.0 does not allow in " + std::to_string(cleaned) + " entr" +
                (cleaned == 1 ? "y" : "ies") + "; read cleaned");
    return std::move(*values);
}

void XmlSettingsBackend::save(const SettingsMap& values) {
    if (folderInUse()) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string error;
    // Set on each attempt, so a success clears an earlier failure; a save skipped for a held
    // folder leaves the flag as it was.
    lastSaveFailed_ = !replaceFileAtomically(path_, writeSettingsXml(values), error);
    if (lastSaveFailed_) log(LogLevel::Error, kTag, "settings not saved, the previous file stays: " + error);
}

void XmlSettingsBackend::setAside(const std::string& why) {
    std::error_code ec;
    std::string aside;
    // Takes the first free number, so earlier copies are kept: with .broken-1 and .broken-2
    // present the file becomes .broken-3.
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
// settings file itself is whole, so the leftover is only clutter.
void XmlSettingsBackend::removeStaleTemporaries() {
    removeLeftoverTemporaries(path_);
}

}  // namespace engine
