/*
 * Defines the host interface's virtual destructor out of line, with default behaviour.
 */
#include "engine/core/Application.h"

namespace engine {

Application::~Application() = default;

}  // namespace engine
