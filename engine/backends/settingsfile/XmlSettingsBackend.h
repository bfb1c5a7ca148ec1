#pragma once
// The settings store's file in the writable folder, in the shared-preferences
// XML shape (see SettingsXml.h), replaced atomically on every save.
#include <string>

#include "engine/services/Settings.h"

namespace engine {

class XmlSettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kFileName = "cradlekin-settings.xml";

    // folder: the writable folder (created on the first save when missing).
    explicit XmlSettingsBackend(const std::string& folder, const std::string& fileName = kFileName);

    // A missing file is an empty store. A broken or foreign one is renamed to
    // "<name>.broken-<n>", logged in one line, and the store starts empty.
    SettingsMap load() override;
    // Leaves either the old or the new file, whatever happens meanwhile; a
    // failure is logged and the old file kept.
    void save(const SettingsMap& values) override;

    const std::string& path() const { return path_; }
    bool lastSaveFailed() const { return lastSaveFailed_; }

private:
    void setAside(const std::string& why);
    void removeStaleTemporaries();

    std::string folder_;
    std::string path_;
    bool lastSaveFailed_ = false;
};

}  // namespace engine
