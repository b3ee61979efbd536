/*
 * Registers for drawing while enabled, and hands out the joystick on the same object, or null when
 * that is absent or disabled.
 */
#include "platform/render/joystick_renderer.h"

#include "platform/input/joystick.h"
#include "platform/scene/game_object.h"

namespace platform {

const Joystick* JoystickRenderer::joystick() const {
  const Joystick* j = gameObject()->GetComponent<Joystick>();
  return j && j->isActiveAndEnabled() ? j : nullptr;
}

void JoystickRenderer::OnEnable() { drawing_.Join(*this, DrawKind::Joystick); }
void JoystickRenderer::OnDisable() { drawing_.Leave(); }

}  // namespace platform
