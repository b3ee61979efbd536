// FrameView: the camera and sun matrices of a frame.
#include "platform/render/gl/frame_view.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace platform::gl {

// Builds the camera's axes and view-projection first, then derives the sun's orthographic box from
// where that camera looks. With no camera, a fixed one at (0, 12, -12) looks 45 degrees down at
// the origin. The box grows with the distance to the focus, between 8 and 60 units to each side.
FrameView MakeFrameView(const Camera* cam, int width, int height, const Lighting& lighting, int shadowMapSize) {
  FrameView v;
  v.width = width;
  v.height = height;
  if (cam) v.background = cam->background;
  float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  Mat4 proj;
  if (cam) {
    Transform& t = cam->transform();
    Quaternion q = t.rotation();
    v.camPos = t.position();
    v.camRight = q * Vector3{1, 0, 0};
    v.camUp = q * Vector3{0, 1, 0};
    v.camFwd = q * Vector3{0, 0, 1};
    if (cam->orthographic) {
      float h = cam->orthographicSize;
      proj = Ortho(-h * aspect, h * aspect, -h, h, cam->nearClip, cam->farClip);
    } else {
      proj = Perspective(cam->fieldOfView, aspect, cam->nearClip, cam->farClip);
    }
  } else {
    v.camPos = {0, 12, -12};
    v.camFwd = Vector3{0, -1, 1}.Normalized();
    v.camRight = {1, 0, 0};
    v.camUp = Vector3::Cross(v.camFwd, v.camRight);
    proj = Perspective(50, aspect, 0.3f, 500);
  }
  v.viewProj = Mul(proj, View(v.camPos, v.camRight, v.camUp, v.camFwd));

  // The sun's shadow box covers the ground around the point the camera looks at.
  Vector3 focus = v.camPos + v.camFwd * 20.0f;
  // Follows the view ray down to y = 0: from height 12 with camFwd.y near -0.707, that is about 17
  // units on. A level or rising ray keeps the point 20 units ahead.
  if (v.camFwd.y < -0.05f) focus = v.camPos + v.camFwd * (-v.camPos.y / v.camFwd.y);
  float dist = Vector3::Distance(v.camPos, focus);
  float extent = Clamp(dist * 0.95f, 8.0f, 60.0f);
  Vector3 d = lighting.sunDirection.Normalized();
  Vector3 lr = Vector3::Cross(Vector3{0, 1, 0}, d).Normalized();
  if (lr.SqrLength() < 1e-6f) lr = {1, 0, 0};
  Vector3 lu = Vector3::Cross(d, lr);
  // Snap the box to whole shadow texels so edges do not crawl as the camera moves.
  if (shadowMapSize > 0) {
    float texel = 2 * extent / shadowMapSize;
    // Moves the focus down to a texel boundary: 10.3 along lr with texels of 0.25 becomes 10.25,
    // so a is -0.05.
    float a = std::floor(Vector3::Dot(focus, lr) / texel) * texel - Vector3::Dot(focus, lr);
    float b = std::floor(Vector3::Dot(focus, lu) / texel) * texel - Vector3::Dot(focus, lu);
    focus += lr * a + lu * b;
  }
  Vector3 eye = focus - d * 60.0f;
  v.lightViewProj = Mul(Ortho(-extent, extent, -extent, extent, 1.0f, 120.0f), View(eye, lr, lu, d));
  return v;
}

}  // namespace platform::gl
