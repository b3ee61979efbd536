// FrameView: the camera matrices of a frame.
#include "platform/render/gl/frame_view.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace platform::gl {

FrameView MakeFrameView(const Camera* cam, int width, int height) {
  FrameView v;
  v.width = width;
  v.height = height;
  if (cam) v.background = cam->background;
  float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  Mat4 proj;
  float fov = 50;
  if (cam) v.farClip = cam->farClip;
  if (cam) {
    Transform& t = cam->transform();
    Quaternion q = t.rotation();
    v.camPos = t.position();
    v.camRight = q * Vector3{1, 0, 0};
    v.camUp = q * Vector3{0, 1, 0};
    v.camFwd = q * Vector3{0, 0, 1};
    fov = cam->fieldOfView;
    if (cam->orthographic) {
      float h = cam->orthographicSize;
      proj = Ortho(-h * aspect, h * aspect, -h, h, cam->nearClip, cam->farClip);
      v.orthographic = true;
      v.pixelsPerUnit = height / (2 * h);
    } else {
      proj = Perspective(fov, aspect, cam->nearClip, cam->farClip);
    }
  } else {
    v.camPos = {0, 12, -12};
    v.camFwd = Vector3{0, -1, 1}.Normalized();
    v.camRight = {1, 0, 0};
    v.camUp = Vector3::Cross(v.camFwd, v.camRight);
    proj = Perspective(fov, aspect, 0.3f, 500);
  }
  if (!v.orthographic) v.pixelsPerUnit = height / (2 * std::tan(fov * kDeg2Rad * 0.5f));
  v.viewProj = Mul(proj, View(v.camPos, v.camRight, v.camUp, v.camFwd));

  // The six planes from the rows of the view-projection matrix (left, right, bottom, top, near,
  // far), normalised so that the distance to a plane is in world units.
  const Mat4& m = v.viewProj;
  for (int i = 0; i < 6; ++i) {
    int row = i / 2;
    float sign = i % 2 ? -1.0f : 1.0f;
    float p[4];
    for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(row, c);
    float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    for (int c = 0; c < 4; ++c) v.planes[i][c] = len > 0 ? p[c] / len : p[c];
  }
  return v;
}

bool FrameView::Sees(Vector3 c, float radius) const {
  for (const auto& p : planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  return true;
}

bool FrameView::FilledBy(const float m[16]) const {
  if (orthographic || width <= 0 || height <= 0) return false;
  const Vector3 origin{m[12], m[13], m[14]}, u{m[0], m[1], m[2]}, w{m[8], m[9], m[10]};
  const Vector3 n = Vector3::Cross(u, w);
  const float uu = u.SqrLength(), ww = w.SqrLength();
  if (uu <= 0 || ww <= 0 || n.SqrLength() <= 0) return false;
  // The rays through the screen's corners all meet the rectangle before the far plane: then so
  // do all the rays between them (the rectangle is flat and convex).
  const float hx = 0.5f * width / pixelsPerUnit, hy = 0.5f * height / pixelsPerUnit;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      const Vector3 d = camFwd + camRight * (sx * hx) + camUp * (sy * hy);
      const float dn = Vector3::Dot(d, n);
      if (std::fabs(dn) < 1e-9f) return false;
      const float t = Vector3::Dot(origin - camPos, n) / dn;  // in units of camFwd's distance
      if (t <= 0 || t >= farClip) return false;
      const Vector3 h = camPos + d * t - origin;
      if (std::fabs(Vector3::Dot(h, u) / uu) > 0.5f || std::fabs(Vector3::Dot(h, w) / ww) > 0.5f) return false;
    }
  return true;
}

float FrameView::PixelRadius(Vector3 c, float radius) const {
  if (orthographic) return radius * pixelsPerUnit;
  float depth = Vector3::Dot(c - camPos, camFwd);
  return radius * pixelsPerUnit / std::max(depth, 0.3f);
}

}  // namespace platform::gl
