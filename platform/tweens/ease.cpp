/*
 * Maps normalised time to eased progress, one switch case per curve, and converts curves to and
 * from their names. Evaluate settles both ends before the switch, so the formulas need not be
 * exact there. The name table is indexed by the enum's value, which ties its order to the
 * declaration order in the header.
 */
#include "platform/tweens/ease.h"

#include <cmath>
#include <iterator>

#include "platform/core/math.h"

namespace platform {

namespace {

constexpr float kBack = 1.70158f;  // overshoot of the Back curves (about 10%)
constexpr float kBackInOut = kBack * 1.525f;
// Radians per unit of 10t: a full swing takes 3 units, so 0.3 of the tween.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four parabolas of equal steepness, each centred on its own span and lifted to reach 1 at the
// bounces. For t = 0.5 the second applies: t becomes about -0.045, giving 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

constexpr std::string_view kNames[] = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",  "InQuad",       "OutQuad",    "InOutQuad",
    "InCubic",     "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InBack",
    "OutBack",     "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "OutBounce",  "InBounce",
    "InOutBounce", "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc",
};
// Checks the count only, not the order, and relies on InOutCirc staying the last enumerator.
static_assert(std::size(kNames) == static_cast<std::size_t>(Ease::InOutCirc) + 1, "one name per ease");

}  // namespace

float Evaluate(Ease ease, float t) {
  // Without this InExpo would start at 2^-10, about 0.001, instead of 0.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float u = 1.0f - t;  // time left
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - u * u;
    case Ease::InOutQuad:
      // The second half mirrors the first: t = 0.25 gives 0.125, t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - u * u * u * u;
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      // InBack run on the time left and taken from 1, so its dip below 0 becomes a rise above 1:
      // about 1.088 at t = 0.5.
      return 1.0f - ((kBack + 1.0f) * u * u * u - kBack * u * u);
    case Ease::InOutBack: {
      const float c = kBackInOut;
      if (t < 0.5f) {
        float a = 2.0f * t;
        return a * a * ((c + 1.0f) * a - c) * 0.5f;
      }
      float a = 2.0f * t - 2.0f;
      return (a * a * ((c + 1.0f) * a + c) + 2.0f) * 0.5f;
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic: {
      float s = std::sin((20.0f * t - 11.125f) * kElasticInOut);
      // The 11.125 phase makes s equal -1 at t = 0.5, so both halves meet at 0.5.
      return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * s * 0.5f : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
    }
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InBounce:
      return 1.0f - OutBounce(u);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - u * u);
    case Ease::InOutCirc: {
      if (t < 0.5f) {
        float a = 2.0f * t;
        return (1.0f - std::sqrt(1.0f - a * a)) * 0.5f;
      }
      float a = 2.0f * u;
      return (std::sqrt(1.0f - a * a) + 1.0f) * 0.5f;
    }
  }
  // Reached only by a value outside the enumerators, which eases linearly.
  return t;
}

// Matches exactly, case included; "InQuad" is found at index 4, the value of Ease::InQuad.
bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

std::string_view EaseName(Ease ease) {
  // A negative value turns into a huge index here, so it too yields the empty view.
  auto i = static_cast<std::size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

}  // namespace platform
