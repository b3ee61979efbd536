// Ease curves for tweens: Robert Penner's easing equations on normalised time.
#pragma once

#include <string_view>

namespace platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  OutBounce,
  InBounce,
  InOutBounce,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
};

// The ease a new tween gets unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1 (t outside is clamped). Every curve gives exactly 0 at t = 0 and
// exactly 1 at t = 1; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

// Level files name eases as the enum does ("OutQuad"). Returns false, leaving `out` untouched,
// for an unknown name.
bool ParseEase(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace platform
