// Graphic: the base of everything drawn with a colour that can fade (text labels, UI images).
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class ScreenClamp;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  // In the world: the group this element slides with to stay on the screen (null: none).
  const ScreenClamp* screenClamp = nullptr;

 private:
  Color color_{1, 1, 1, 1};
};

}  // namespace platform
