#pragma once
// Reads the promotion server's tag-delimited answers: every value of a field
// written as "<name ...>value</name>", in document order.
#include <string>
#include <string_view>
#include <vector>

// Values are returned verbatim (no trimming, no unescaping). An opening tag may
// carry attributes up to its '>'. Only the text before the first NUL counts, and
// a truncated or malformed element ends the reading without looking past the end.
std::vector<std::string> readTagValues(std::string_view text, std::string_view name);
