// ScreenClamp: keeps a group of world-space labels (a sign, a price tag) inside the screen. The
// group's rectangle, `size` world units around the object, faces the camera; when it is partly
// on the screen, the renderer slides the whole group the least distance that brings it inside,
// clear of a band kept free at the top (where the screen's counters are). A group wholly off the
// screen stays where it is: its place is simply not in view.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace platform {

class ScreenClamp : public Component {
 public:
  Vector2 size{1, 1};  // world units, centred on the object
  float topInset = 0;  // kept free at the top, in reference units of a 1080-wide screen canvas
  float margin = 16;   // kept free at every edge, in the same units

  // The shift in pixels that brings a rectangle centred at `centre` with half extents `half`
  // (pixels, origin bottom left) inside a screen of `screen` pixels; zero when it is inside
  // already or wholly outside. A rectangle larger than the free area is centred in it.
  Vector2 PixelShift(Vector2 centre, Vector2 half, Vector2 screen) const;

  // The renderer's cache: the world shift it computed for frame `frame`.
  mutable unsigned frame = 0;
  mutable Vector3 shift{0, 0, 0};
};

}  // namespace platform
