// InputState: what the player's hands do this frame: keys, and one pointer (mouse or first touch)
// in screen pixels with the origin at the bottom left. Window and page backends feed it; headless
// runs leave it idle and drive the joystick from a script.
#pragma once

#include <bitset>

#include "platform/core/math.h"

namespace platform {

enum class Key : int { Left = 0, Right, Up, Down, W, A, S, D, Space, Escape, F12, Count };

class InputState {
 public:
  void SetKey(Key k, bool down) { keys_[static_cast<int>(k)] = down; }
  bool GetKey(Key k) const { return keys_[static_cast<int>(k)]; }

  // Pointer events from the backend.
  void PointerDown(Vector2 screen) {
    pointerDown_ = true;
    pressedThisFrame_ = true;
    pointer_ = screen;
  }
  void PointerMove(Vector2 screen) { pointer_ = screen; }
  void PointerUp(Vector2 screen) {
    pointerDown_ = false;
    releasedThisFrame_ = true;
    pointer_ = screen;
  }
  bool pointerDown() const { return pointerDown_; }
  bool pointerPressed() const { return pressedThisFrame_; }
  // A UI element took this frame's press (e.g. a button): the joystick must not start from it.
  void ConsumePress() { pressConsumed_ = true; }
  bool pressConsumed() const { return pressConsumed_; }
  bool pointerReleased() const { return releasedThisFrame_; }
  Vector2 pointerPosition() const { return pointer_; }
  // The secondary (right) mouse button, held or not; it never moves the pointer or the joystick.
  void SetSecondaryButton(bool down) { secondaryDown_ = down; }
  bool secondaryDown() const { return secondaryDown_; }

  // Screen size in pixels, kept by the window backend.
  Vector2 screenSize() const { return screen_; }
  void SetScreenSize(Vector2 s) { screen_ = s; }

  // Called by the frame loop after the frame: edge flags last one frame.
  void EndFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    pressConsumed_ = false;
  }

  // The running engine's input state (each engine has one).
  static InputState& Current();
  static bool HasCurrent();
  InputState();
  ~InputState();

 private:
  std::bitset<static_cast<int>(Key::Count)> keys_;
  Vector2 pointer_{};
  Vector2 screen_{1080, 1920};
  bool pointerDown_ = false;
  bool secondaryDown_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool pressConsumed_ = false;
  InputState* previous_ = nullptr;
};

}  // namespace platform
