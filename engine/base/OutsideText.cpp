/*
 * Cleans outside text in one left-to-right pass. The scanner classifies the bytes at the current
 * position as a well-formed UTF-8 character or a broken start, and the cleaning loop copies,
 * replaces or drops accordingly while counting. The tagged overload runs the same pass and logs
 * the counts when either is non-zero.
 */
#include "engine/base/OutsideText.h"

#include <cstdint>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence at `at` (1..4), or 0 with `bad` set to
// the bytes that make up its broken start, each such start being one U+FFFD.
// The second byte's range rules out overlong forms, surrogates and code
// points above U+10FFFF.
std::size_t sequenceAt(std::string_view s, std::size_t at, std::size_t& bad) {
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    std::size_t n = 1;
    for (; n < length && at + n < s.size(); ++n) {
        const unsigned char c = static_cast<unsigned char>(s[at + n]);
        const bool fits = n == 1 ? (c >= low && c <= high) : isContinuation(c);
        if (!fits) break;
    }
    if (n == length) return length;
    // The byte that did not fit is not counted, so scanning resumes on it. For E2 82 41, n stops
    // at 2: one U+FFFD stands for E2 82 and the 41 survives as "A".
    bad = n;
    return 0;
}

// Only bytes below 0x20 are tested, so DEL (0x7F) is kept.
bool isDroppedControl(unsigned char c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r');
}

}  // namespace

CleanedText cleanOutsideText(std::string_view raw) {
    CleanedText out;
    out.text.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        std::size_t bad = 0;
        const std::size_t length = sequenceAt(raw, at, bad);
        if (length == 0) {
            out.text += kReplacement;
            ++out.replaced;
            at += bad;
            continue;
        }
        const std::string_view character = raw.substr(at, length);
        at += length;
        // Both are well-formed three-byte sequences that pass the scanner, so they need a check of
        // their own.
        const bool nonCharacter = character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF";
        if ((length == 1 && isDroppedControl(static_cast<unsigned char>(character[0]))) || nonCharacter) {
            ++out.dropped;
            continue;
        }
        out.text += character;
    }
    return out;
}

std::string cleanOutsideText(std::string_view raw, const std::string& tag, const std::string& what) {
    CleanedText cleaned = cleanOutsideText(raw);
    if (cleaned.changed())
        log(LogLevel::Warning, tag,
            what + " was not clean text: " + std::to_string(cleaned.replaced) +
                " broken UTF-8 sequence(s) stored as U+FFFD, " + std::to_string(cleaned.dropped) +
                " control character(s) left out");
    // A member of a local is not moved implicitly on return; without the move the text would be
    // copied.
    return std::move(cleaned.text);
}

}  // namespace engine
