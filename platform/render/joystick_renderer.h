// JoystickRenderer: draws the on-screen joystick of its object (platform/input/joystick.h): the
// base and the handle, over every screen canvas, while the joystick is pressed and enabled. The
// joystick itself only reads the pointer; put this beside it where the joystick is to be seen.
#pragma once

#include "platform/render/draw_registry.h"
#include "platform/scene/component.h"

namespace platform {

class Joystick;

class JoystickRenderer : public Component {
 public:
  // The joystick it draws: the object's own, when that is enabled; else null.
  const Joystick* joystick() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  DrawHandle drawing_;
};

}  // namespace platform
