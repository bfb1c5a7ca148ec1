// Feeds the script parser arbitrary bytes as a script file. Beyond the
// sanitizers' part: a script either parses or is refused with one line that
// names the file and the line, with no control character in it; nothing else
// is ever thrown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/harness/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const harness::Script script = harness::Script::parse(text, "fuzz.script");
        for (const auto& command : script.commands()) {
            if (command.verb.empty() || command.line < 1) std::abort();
            if (command.seconds < 0 || command.seconds > harness::kLongestSeconds) std::abort();
        }
    } catch (const harness::ScriptError& e) {
        const std::string message = e.what();
        if (message.rfind("fuzz.script:", 0) != 0) std::abort();
        for (unsigned char c : message)
            if (c < 0x20) std::abort();
    }
    return 0;
}
