// Image: a procedural sprite with a colour, a size and an optional fill.
//
// Built-in sprites: "square", "circle", "ring", "rounded_rect", "coin", "arrow", "hand", "drop",
// "star", "lock", "cloud", "worker", "heart", crop icons "crop_wheat", "crop_carrot",
// "crop_tomato", "crop_corn", "crop_pumpkin", "crop_cabbage", and the settings icons "gear",
// "sound_on", "sound_off", "vibration_on", "vibration_off" (unknown names draw a square).
// Under a screen-space canvas, size is in reference units; in the world it is in world units
// (times the object's scale), either facing the camera or lying flat on the ground.
#pragma once

#include <string>

#include "platform/render/draw_registry.h"
#include "platform/render/graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class FillMethod { None, Radial360, Horizontal, Vertical };

  Image() = default;
  Image(std::string sprite_, Vector2 size_) : sprite(std::move(sprite_)), size(size_) {}

  std::string sprite = "square";
  Vector2 size{100, 100};
  FillMethod fillMethod = FillMethod::None;
  bool fillClockwise = true;  // radial fill runs clockwise from the top
  bool faceCamera = true;     // world space: billboard; false: flat on the ground (XZ plane)

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fillAmount_ = 1;
  DrawHandle drawing_;
};

}  // namespace platform
