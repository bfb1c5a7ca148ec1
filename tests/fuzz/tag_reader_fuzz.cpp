// Feeds the promotion answers' tag reader arbitrary bytes. The first byte
// picks how many of the following bytes form the field name; the rest is the
// answer. Beyond "no crash, no read past the end" (the sanitizers' part), every
// value must be a piece of the answer's text before its first NUL that holds
// no closing tag of the field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "promotion/TagReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nameLength = std::min<std::size_t>(static_cast<unsigned char>(input[0]) % 9, size - 1);
    const std::string name(input.substr(1, nameLength));
    const std::string text(input.substr(1 + nameLength));

    const auto values = readTagValues(text, name);

    const std::string_view counted = std::string_view(text).substr(0, text.find('\0'));
    const std::string closing = "</" + name;
    std::size_t total = 0;
    for (const auto& value : values) {
        total += value.size();
        if (counted.find(value) == std::string_view::npos) std::abort();
        if (value.find(closing) != std::string::npos) std::abort();
        if (value.find('\0') != std::string::npos) std::abort();
    }
    if (total > counted.size()) std::abort();
    return 0;
}
