#pragma once
// The settings file's text, in the shared-preferences shape a host can share:
//
//   <?xml version='1.0' encoding='utf-8' standalone='yes' ?>
//   <map>
//       <boolean name="sound" value="true" />
//       <int name="level" value="3" />
//       <string name="who">Ada &amp; Bo</string>
//   </map>
//
// An empty store is written as `<map />`.
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Settings.h"

namespace engine {

std::string writeSettingsXml(const SettingsMap& values);

// The values of a file in that shape, or nothing (with the reason in `why`)
// when the text is broken XML or not a settings map of ours.
std::optional<SettingsMap> readSettingsXml(std::string_view text, std::string& why);

// `& < > "` as entities and every control character as `&#N;`, so any byte
// string (NUL included) survives a round trip.
std::string escapeSettingsText(std::string_view raw);

}  // namespace engine
