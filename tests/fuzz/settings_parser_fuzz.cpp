// Feeds the settings file reader arbitrary bytes. Beyond the sanitizers'
// part: whatever it accepts, written back out and read again, gives the same
// values, the file written holds nothing XML 1.0 forbids, and a refusal
// always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/backends/desktop/SettingsXml.h"
#include "engine/core/OutsideText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto values = engine::readSettingsXml(text, why);
    if (!values) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::string written = engine::writeSettingsXml(*values);
    if (engine::cleanOutsideText(written).changed()) std::abort();
    for (std::size_t at = written.find("&#"); at != std::string::npos; at = written.find("&#", at + 2)) {
        const std::string_view rest = std::string_view(written).substr(at);
        if (!rest.starts_with("&#9;") && !rest.starts_with("&#10;") && !rest.starts_with("&#13;")) std::abort();
    }
    std::string again;
    const auto reread = engine::readSettingsXml(written, again);
    if (!reread || *reread != *values) std::abort();
    return 0;
}
