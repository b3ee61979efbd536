// TutorialFinger: the pointing hand on an upgrade's controls during the tutorial. When it starts it
// pulses: its scale goes to 0.55 in 0.4 s and back, forever.
#pragma once

#include "platform/scene/component.h"

class TutorialFinger : public platform::Component {
 public:
  static constexpr float kPulseScale = 0.55f;
  static constexpr float kPulseSeconds = 0.4f;

  void Start() override;
};
