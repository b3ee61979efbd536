/*
 * Defines Renderer's virtual destructor out of line, with the default behaviour.
 */
#include "platform/render/renderer.h"

namespace platform {

Renderer::~Renderer() = default;

}  // namespace platform
