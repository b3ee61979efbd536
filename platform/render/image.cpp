/*
 * Limits an image's fill to 0..1, with NaN as 0, and registers it for drawing while enabled.
 */
#include "platform/render/image.h"

#include <cmath>

namespace platform {

void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : Clamp01(v); }

void Image::OnEnable() { drawing_.Join(*this, DrawKind::Image); }
void Image::OnDisable() { drawing_.Leave(); }

}  // namespace platform
