#pragma once
// A strict, independent XML 1.0 reader (expat) for the tests: what the host
// activity's own reader would refuse, this refuses too (character references
// to control characters, bytes that are not UTF-8).
#include <string>

namespace engine::test {

// True when `text` is a well-formed XML 1.0 document; otherwise false with
// expat's reason and position in `why`.
bool isWellFormedXml(const std::string& text, std::string& why);

}  // namespace engine::test
