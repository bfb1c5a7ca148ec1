/*
 * Runs a whole text through an expat parser in one call and turns a failure into a readable
 * reason.
 */
#include "support/StrictXml.h"

#include <expat.h>

#include <memory>

namespace engine::test {

bool isWellFormedXml(const std::string& text, std::string& why) {
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    // XML_TRUE marks the final piece, so a document cut short fails too. On success `why` stays
    // untouched.
    if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK) return true;
    why = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
          std::to_string(XML_GetCurrentLineNumber(parser.get())) + ", column " +
          std::to_string(XML_GetCurrentColumnNumber(parser.get()));
    return false;
}

}  // namespace engine::test
