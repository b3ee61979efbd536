// TutorialFinger: the pointing hand on an upgrade's controls during the tutorial. When it starts it
// pulses: its scale goes to 0.55 in 0.4 s and back, forever. It shows only while the button it
// points at can be pressed (a finger on a button the player cannot afford yet would ask for a
// press that does nothing); the arrow's Complete hides it with the arrow.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

class TutorialFinger : public platform::Component {
 public:
  static constexpr bool kCosmetic = true;
  static constexpr float kPulseScale = 0.55f;
  static constexpr float kPulseSeconds = 0.4f;

  // The button pointed at and the hand's picture (editor-set; without them the hand always shows).
  platform::Button* button = nullptr;
  platform::Image* image = nullptr;

  void Start() override;
  void LateUpdate() override;
};
