#pragma once
// The settings store's file in the writable folder, in the shared-preferences
// XML shape (see SettingsXml.h), replaced atomically on every save.
#include <memory>
#include <string>

#include "engine/services/Settings.h"

namespace engine {

class FolderLock;

class XmlSettingsBackend : public SettingsBackend {
public:
    static constexpr const char* kFileName = "cradlekin-settings.xml";

    // folder: the writable folder (created when missing). The backend holds
    // the folder for its game (see FolderLock.h).
    explicit XmlSettingsBackend(const std::string& folder, const std::string& fileName = kFileName);
    ~XmlSettingsBackend() override;

    // A missing file is an empty store. A broken or foreign one is renamed to
    // "<name>.broken-<n>", logged in one line, and the store starts empty.
    // A text XML 1.0 does not allow is read cleaned, in one line too. In a
    // folder another running game holds, the store starts empty, says so in
    // one line, and never touches that game's file.
    SettingsMap load() override;
    // Leaves either the old or the new file, whatever happens meanwhile; a
    // failure is logged and the old file kept. Nothing is saved into a
    // folder another running game holds.
    void save(const SettingsMap& values) override;

    const std::string& path() const { return path_; }
    bool lastSaveFailed() const { return lastSaveFailed_; }
    // Another running game holds the folder.
    bool folderInUse() const;

private:
    void setAside(const std::string& why);
    void removeStaleTemporaries();

    std::string folder_;
    std::string path_;
    std::unique_ptr<FolderLock> folderLock_;
    bool lastSaveFailed_ = false;
};

}  // namespace engine
