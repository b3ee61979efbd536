// FrameView: where a frame is seen from: the main camera's matrices and axes, how large things
// look on the screen, the planes of what it sees, the sun's view of the shadow box, and the
// background colour.
#pragma once

#include "platform/core/math.h"
#include "platform/render/gl/mat4.h"

namespace platform {
class Camera;
}

namespace platform::gl {

struct FrameView {
  int width = 0, height = 0;  // pixels
  Mat4 viewProj;
  // The sun's view of the shadow box (for drawing the shadow maps), the same as texture
  // coordinates and depth from 0 to 1 (for looking them up), and its depth in world units.
  Mat4 lightViewProj, shadowMatrix;
  float shadowDepth = 1;
  Vector3 camPos, camRight{1, 0, 0}, camUp{0, 1, 0}, camFwd{0, 0, 1};
  // Pixels per world unit: at a distance of one unit along camFwd (perspective; divide by the
  // distance), or anywhere (orthographic).
  float pixelsPerUnit = 1;
  bool orthographic = false;
  float farClip = 500;
  // What the camera sees: a point p is inside when dot(plane.xyz, p) + plane.w >= 0 for all six.
  float planes[6][4] = {};
  Color background{0.55f, 0.78f, 0.95f, 1};

  // Whether a sphere reaches into the view, and its radius in pixels on the screen.
  bool Sees(Vector3 centre, float radius) const;
  float PixelRadius(Vector3 centre, float radius) const;
  // Whether a flat rectangle (the library's plane mesh with world matrix `m`: 1x1 in its x and z)
  // fills the whole screen, so that nothing behind it shows.
  bool FilledBy(const float m[16]) const;
};

// The view of `camera` (null: a default view over the origin) on a target of width x height
// pixels. The sun's view is left for the shadows to fill in.
FrameView MakeFrameView(const Camera* camera, int width, int height);

}  // namespace platform::gl
