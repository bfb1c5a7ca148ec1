#pragma once
// Layout files (".csb" names, JSON content; docs/layout-format.md): a node
// tree and one timeline. Each file is parsed once and the result shared.
// A missing or malformed file logs one line naming it and yields a harmless
// stand-in, never nullptr.
#include <string>

#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

namespace engine {

// A fresh node tree built from the file (autoreleased); an empty Node when
// the file is missing or broken.
Node* loadLayout(const std::string& file);
// A fresh timeline action sharing the file's parsed data (autoreleased); an
// empty timeline (no animations) when the file is missing or broken.
Timeline* loadTimeline(const std::string& file);
// Forgets every parsed file. The cache also forgets by itself when the asset
// root or the search paths change, and for every new director (a new run).
void clearLayoutCache();

}  // namespace engine
