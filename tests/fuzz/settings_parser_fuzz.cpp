// Feeds the settings file reader arbitrary bytes. Beyond the sanitizers'
// part: whatever it accepts, written back out and read again, gives the same
// values, and a refusal always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/backends/settingsfile/SettingsXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto values = engine::readSettingsXml(text, why);
    if (!values) {
        if (why.empty()) std::abort();
        return 0;
    }
    std::string again;
    const auto reread = engine::readSettingsXml(engine::writeSettingsXml(*values), again);
    if (!reread || *reread != *values) std::abort();
    return 0;
}
