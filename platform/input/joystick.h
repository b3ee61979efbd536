// Joystick: the on-screen joystick control. Axis values are in -1..1 after the dead zone.
//
// Floating kind: the base appears where the finger (or mouse) presses and the handle follows the
// drag; the visible part is the object's first child, shown while pressed. Keys (WASD or arrows)
// steer too when no finger is down. A script (headless runs, the autopilot) can take over the
// axes entirely. Where it is to be seen, a JoystickRenderer beside it draws it
// (platform/render/joystick_renderer.h).
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class Joystick : public Component {
 public:
  float Horizontal() const { return value_.x; }
  float Vertical() const { return value_.y; }
  Vector2 Direction() const { return value_; }

  float deadZone = 0.1f;
  float handleRange = 160.0f;  // screen pixels of drag for a full deflection
  bool floating = true;

  // Script control: while set, the axes are exactly these values (clamped to length 1).
  void SetScripted(bool on) { scripted_ = on; }
  bool scripted() const { return scripted_; }
  void SetScriptedAxes(float x, float y);

  // Where the base and the handle are drawn (screen pixels), for the renderer.
  Vector2 basePosition() const { return base_; }
  Vector2 handlePosition() const { return base_ + raw_ * handleRange; }
  bool pressed() const { return pressed_; }

  void Update() override;
  int ExecutionOrder() const override { return -100; }

 private:
  void ApplyDeadZone(Vector2 raw);
  Vector2 value_{};
  Vector2 raw_{};
  Vector2 base_{};
  bool pressed_ = false;
  bool scripted_ = false;
};

}  // namespace platform
