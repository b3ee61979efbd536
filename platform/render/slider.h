// Slider: a horizontal progress bar (value between minValue and maxValue).
#pragma once

#include "platform/core/math.h"
#include "platform/render/draw_registry.h"
#include "platform/scene/component.h"

namespace platform {

class Slider : public Component {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  Vector2 size{300, 40};  // reference units on a screen canvas, world units in the world
  Color fill{0.35f, 0.75f, 1.0f, 1};
  Color back{0.1f, 0.15f, 0.25f, 0.6f};
  bool faceCamera = true;  // world space only

  // The value as a fraction 0..1 of the range.
  float normalizedValue() const {
    float range = maxValue - minValue;
    return range != 0 ? Clamp01((value - minValue) / range) : 0.0f;
  }
  void SetValue(float v) { value = Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

  void OnEnable() override { drawing_.Join(*this, DrawKind::Slider); }
  void OnDisable() override { drawing_.Leave(); }

 private:
  DrawHandle drawing_;
};

}  // namespace platform
