/*
 * Turns a drag, or the keys when there is none, into a deflection of length at most 1. It is
 * stored in raw_, which places the handle, and passes the dead zone into value_, which the axes
 * report.
 */
#include "platform/input/joystick.h"

#include "platform/input/input_state.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
Vector2 ClampLength(Vector2 v) {
  float l = v.Length();
  return l > 1.0f ? v * (1.0f / l) : v;
}
}  // namespace

void Joystick::SetScriptedAxes(float x, float y) {
  raw_ = ClampLength({x, y});
  ApplyDeadZone(raw_);
}

void Joystick::ApplyDeadZone(Vector2 raw) { value_ = raw.Length() < deadZone ? Vector2{} : raw; }

void Joystick::Update() {
  if (scripted_) return;
  auto& in = InputState::Current();
  GameObject* view = gameObject()->child(0);
  if (in.pointerPressed() && !in.pressConsumed()) {
    pressed_ = true;
    base_ = in.pointerPosition();
    if (floating && view) view->SetActive(true);
  }
  if (pressed_ && in.pointerDown()) {
    // With a handleRange of 160, a drag 80 pixels to the right gives (0.5, 0), and one of 320
    // pixels is clamped to (1, 0).
    raw_ = ClampLength((in.pointerPosition() - base_) * (1.0f / handleRange));
    ApplyDeadZone(raw_);
    return;
  }
  // The release frame goes on to the keys, so the last drag does not linger on the axes.
  if (pressed_ && !in.pointerDown()) {
    pressed_ = false;
    if (floating && view) view->SetActive(false);
  }
  // Keys: arrows or WASD give full deflections; diagonals have length 1.
  Vector2 k{};
  if (in.GetKey(Key::Left) || in.GetKey(Key::A)) k.x -= 1;
  if (in.GetKey(Key::Right) || in.GetKey(Key::D)) k.x += 1;
  if (in.GetKey(Key::Up) || in.GetKey(Key::W)) k.y += 1;
  if (in.GetKey(Key::Down) || in.GetKey(Key::S)) k.y -= 1;
  raw_ = ClampLength(k);
  ApplyDeadZone(raw_);
}

}  // namespace platform
