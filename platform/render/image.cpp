#include "platform/render/image.h"

#include <cmath>

namespace platform {

void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : Clamp01(v); }

}  // namespace platform
