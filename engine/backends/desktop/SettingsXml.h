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

// Never a character XML 1.0 forbids: names and values are written as
// cleanOutsideText leaves them (broken UTF-8 as U+FFFD, control characters
// other than tab, newline and carriage return left out), so any stricter
// reader (the host's) accepts the file.
std::string writeSettingsXml(const SettingsMap& values);

// The values of a file in that shape, or nothing (with the reason in `why`)
// when the text is broken XML or not a settings map of ours. A name or text
// XML 1.0 forbids (a reference to a control character or a lone surrogate,
// bytes that are not UTF-8) is read as outside text, cleaned; `cleaned`, when
// given, counts the entries that were.
std::optional<SettingsMap> readSettingsXml(std::string_view text, std::string& why, int* cleaned = nullptr);

// The cleaned text with `& < > "` as entities, and tab, newline and carriage
// return as `&#N;` so that no reader folds them.
std::string escapeSettingsText(std::string_view raw);

}  // namespace engine
