/*
 * Scans forward for pairs of opening and closing tags and collects the text between them, keeping
 * the values already read when an element turns out incomplete.
 */
#include "promotion/TagReader.h"

std::vector<std::string> readTagValues(std::string_view text, std::string_view name) {
    std::vector<std::string> values;
    text = text.substr(0, text.find('\0'));
    const std::string opening = "<" + std::string(name);
    const std::string closing = "</" + std::string(name);

    std::size_t position = 0;
    for (;;) {
        const std::size_t open = text.find(opening, position);
        if (open == std::string_view::npos) break;
        const std::size_t tagEnd = text.find('>', open + opening.size());
        if (tagEnd == std::string_view::npos) break;
        const std::size_t valueStart = tagEnd + 1;
        const std::size_t close = text.find(closing, valueStart);
        if (close == std::string_view::npos) break;
        values.emplace_back(text.substr(valueStart, close - valueStart));
        // Resuming at the closing tag is enough, since "</link" does not match "<link":
        // "<link>a</link><link>b</link>" gives a, then b.
        position = close;
    }
    return values;
}
