// FrameView: where a frame is seen from: the main camera's matrices and axes, the sun's shadow
// box around the point the camera looks at, and the background colour.
#pragma once

#include "platform/core/math.h"
#include "platform/render/gl/mat4.h"
#include "platform/render/gl/render_settings.h"

namespace platform {
class Camera;
}

namespace platform::gl {

struct FrameView {
  int width = 0, height = 0;  // pixels
  Mat4 viewProj, lightViewProj;
  Vector3 camPos, camRight{1, 0, 0}, camUp{0, 1, 0}, camFwd{0, 0, 1};
  Color background{0.55f, 0.78f, 0.95f, 1};
};

// The view of `camera` (null: a default view over the origin) on a target of width x height
// pixels; `shadowMapSize` (0: none) snaps the shadow box to whole shadow texels.
FrameView MakeFrameView(const Camera* camera, int width, int height, const Lighting& lighting, int shadowMapSize);

}  // namespace platform::gl
