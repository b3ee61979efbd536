// UIMoney: a pooled "+N" label that rises and fades beside the money icon after a credit.
#pragma once

#include "platform/scene/component.h"

namespace platform {
class Image;
class TextLabel;
class Transform;
}  // namespace platform

class UIMoney : public platform::Component {
 public:
  // How far a label rises while it fades (screen units).
  static constexpr float kMinRise = 30, kMaxRise = 120;
  // Set by the label template: the "+N" text and the coin picture beside it.
  platform::TextLabel* text = nullptr;
  platform::Image* coinImage = nullptr;
  // The label's own rectangle on the screen, cached when the component is created.
  platform::Transform* rectTransform = nullptr;

  void Awake() override;
  // Every time the label is shown again its text and coin are opaque white.
  void OnEnable() override;

  // Rises and fades out, then hides the label (which gives it back to its pool).
  void Fade();
};
