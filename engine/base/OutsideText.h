#pragma once
// Text that comes from outside the game (a server's answer, a value the host
// passes in) is cleaned where it enters, so everything stored from it is
// valid UTF-8 that an XML 1.0 file can hold: each broken byte sequence
// becomes U+FFFD, and control characters other than tab, newline and
// carriage return (and the non-characters U+FFFE, U+FFFF) are dropped.
#include <string>
#include <string_view>

namespace engine {

struct CleanedText {
    std::string text;
    int replaced = 0;  // broken sequences now U+FFFD
    int dropped = 0;   // characters left out
    bool changed() const { return replaced || dropped; }
};

CleanedText cleanOutsideText(std::string_view raw);

// The cleaned text; when anything changed, logs one line under `tag` saying
// what `what` held.
std::string cleanOutsideText(std::string_view raw, const std::string& tag, const std::string& what);

}  // namespace engine
