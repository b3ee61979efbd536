// Button: a pressable UI element on a screen-space canvas (a rounded sprite; its label is a
// TextLabel child).
//
// UiPointerRouter hit-tests pointer presses against the shown buttons: a press that lands on a
// button is taken (InputState::ConsumePress, so the joystick ignores it) and the button is pressed
// when the pointer is released over it. The window and page backends run it after feeding the
// frame's input and before the frame.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/render/draw_registry.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class InputState;
class Scene;

class Button : public Component {
 public:
  bool interactable = true;
  Event<> onClick;
  // Every press of any button, after its own listeners (the game's click sound listens here).
  static inline Event<Button&> onAnyClick;
  std::string sprite = "rounded_rect";
  Vector2 size{300, 120};  // reference units, centred on the object's position
  Color color{1.0f, 0.78f, 0.25f, 1};
  Color disabledColor{0.62f, 0.62f, 0.66f, 1};

  // Invokes onClick when the button is interactable and active in the scene.
  void Press();
  void RemoveAllListeners() { onClick.Clear(); }

  // Whether a point in screen pixels lies on the button (screen of `screenSize` pixels).
  bool Contains(Vector2 screenPoint, Vector2 screenSize) const;
  // True between a press on the button and its release (for a pressed look).
  bool held() const { return held_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiPointerRouter;
  bool held_ = false;
  DrawHandle drawing_;
};

class UiPointerRouter {
 public:
  // Routes this frame's pointer edges; returns true when the pointer is busy with a button.
  bool Process(Scene& scene, InputState& input);
  // The shown button on top at a screen point, or null.
  static Button* ButtonAt(Scene& scene, Vector2 screenPoint, Vector2 screenSize);

 private:
  Ref<Button> pressed_;
};

}  // namespace platform
