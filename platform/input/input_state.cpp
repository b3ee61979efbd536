/*
 * Keeps the newest input state current; each state restores its predecessor when destroyed, so
 * they must end in reverse order of creation.
 */
#include "platform/input/input_state.h"

#include <cassert>

namespace platform {

namespace {
InputState* g_input = nullptr;
}

InputState::InputState() : previous_(g_input) { g_input = this; }
InputState::~InputState() {
  if (g_input == this) g_input = previous_;
}
bool InputState::HasCurrent() { return g_input != nullptr; }
InputState& InputState::Current() {
  assert(g_input && "no input state");
  return *g_input;
}

}  // namespace platform
