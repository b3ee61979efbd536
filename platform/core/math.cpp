/*
 * Holds the longer quaternion routines: reading Euler angles back, blending or stepping between
 * two rotations, and building one from a direction. They expect unit quaternions, apart from
 * EulerAngles, which normalises its input first. Slerp and RotateTowards share the same blend and
 * must be changed together, since RotateTowards repeats Slerp's steps to reuse one arc cosine.
 */
#include "platform/core/math.h"

namespace platform {

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  Quaternion q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sinX = Clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and cannot be
  // told apart. The other branch sets roll to 0 and gives the whole turn to yaw.
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0.0f;
  }
  // Brings angles into 0..360, so a pitch of -30 reads as 330.
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    return deg;
  };
  return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) is close to 0 and the division below loses precision, so
  // a straight blend, normalised again, stands in.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  // Angle's steps, keeping its arc cosine.
  const float dot = Dot(from, to);
  const float d = std::fabs(dot);
  // Rotations within about 0.16 degrees snap to `to`, whatever maxDegrees is. Otherwise 90 degrees
  // apart with a limit of 30 gives a fraction of one third.
  if (d > 1.0f - 1e-6f) return to;
  const float theta = std::acos(std::min(d, 1.0f));
  const float angle = theta * 2.0f * kRad2Deg;
  if (angle <= 0.0f) return to;
  // Slerp's steps: its dot, made positive, is d (a NaN stays one and takes neither branch), and
  // past its straight-line branch d is below 1, so its arc cosine is theta.
  const float t = Clamp01(std::min(1.0f, maxDegrees / angle));
  if (dot < 0.0f) to = {-to.x, -to.y, -to.z, -to.w};
  if (d > 0.9995f) {
    Quaternion r{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                 from.w + (to.w - from.w) * t};
    return r.Normalized();
  }
  const float s = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {from.x * wa + to.x * wb, from.y * wa + to.y * wb, from.z * wa + to.z * wb, from.w * wa + to.w * wb};
}

Quaternion Quaternion::LookRotation(Vector3 dir, Vector3 up) {
  Vector3 f = dir.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // When dir is parallel to up, the cross product vanishes and X serves as the right axis. With
  // the default up, dir (0, 1, 0) then gives u = (0, 0, -1).
  if (r.SqrLength() < 1e-12f) r = {1, 0, 0};
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by four times a component known to be large, so s stays well away from 0.
  // Here that is w: identity has trace 3, s = 4 and w = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace platform
