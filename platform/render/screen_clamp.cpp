// ScreenClamp: the least slide that brings a label group inside the free part of the screen.
#include "platform/render/screen_clamp.h"

namespace platform {

namespace {
// The shift along one axis that brings [c - h, c + h] inside [lo, hi]; a span larger than the
// range is centred in it.
float Fit(float c, float h, float lo, float hi) {
  if (2 * h >= hi - lo) return (lo + hi) * 0.5f - c;
  if (c - h < lo) return lo - (c - h);
  if (c + h > hi) return hi - (c + h);
  return 0;
}
}  // namespace

Vector2 ScreenClamp::PixelShift(Vector2 centre, Vector2 half, Vector2 screen) const {
  if (screen.x <= 0 || screen.y <= 0) return {0, 0};
  // Wholly off the screen: leave it.
  if (centre.x + half.x <= 0 || centre.x - half.x >= screen.x || centre.y + half.y <= 0 ||
      centre.y - half.y >= screen.y)
    return {0, 0};
  const float unit = screen.x / 1080.0f;
  const float m = margin * unit;
  return {Fit(centre.x, half.x, m, screen.x - m), Fit(centre.y, half.y, m, screen.y - topInset * unit)};
}

}  // namespace platform
