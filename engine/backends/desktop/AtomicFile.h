#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the
// new content under its name, never a mix: the content goes to a temporary
// file in the same folder, is synced, renamed over the old file, and the
// folder itself is synced so the rename survives a power cut.
#include <string>
#include <string_view>

namespace engine {

// False with `error` set when the file could not be replaced; the old file is
// then untouched and no temporary is left behind.
bool replaceFileAtomically(const std::string& path, std::string_view content, std::string& error);

// Prefix of the temporaries replaceFileAtomically creates for `path`; a process
// killed mid-write leaves one behind, which the next start may remove.
std::string atomicTemporaryPrefix(const std::string& path);

// Removes the temporaries of `path` that a killed process left behind. One
// whose lock is held is a save in progress (of this process or another) and
// stays: removing it would make that save's rename fail and lose it.
void removeLeftoverTemporaries(const std::string& path);

}  // namespace engine
