// Small vector maths for the engine: vectors, quaternions, colours and the helpers the game uses.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
// Angles in this interface are in degrees, while the standard trigonometric functions take
// radians.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// A NaN fails both comparisons and comes back unchanged.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Interpolation with the fraction clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The fraction may leave 0..1 and overshoot: from 0 to 10 with t = 1.5 gives 15.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The last step returns the target itself, so repeated calls end exactly on it: 0 towards 10 by 3
// gives 3, 6, 9, 10. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

// The axes are X right, Y up and Z forward, and Cross(Up(), Forward()) is +X. LookRotation relies
// on that order.
struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // The divisor is not checked here; Normalized and MoveTowards rule out tiny lengths before they
  // divide.
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Compares the components exactly, with no tolerance, so results of different calculations may
  // differ by rounding.
  bool operator==(const Vector3&) const = default;
  // Saves the square root when only comparing lengths; the limit must then be squared too.
  float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  Vector3 Normalized() const {
    float l = Length();
    // A vector too short to have a dependable direction becomes zero rather than a division by
    // almost nothing. LookRotation tests for that zero result.
    return l > 1e-6f ? *this / l : Vector3{};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments flips the sign of the result, and parallel vectors give zero.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
  }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Moves from current towards target by at most maxDelta, never past it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float len = d.Length();
    // The first test prevents passing the target. The second keeps the division below from meeting
    // a zero length when maxDelta is negative.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
  }
};

inline Vector3 operator*(float s, Vector3 v) { return v * s; }

// The default is opaque white. Channels are not clamped to 0..1 here.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  bool operator==(const Color&) const = default;
  // Alpha is blended like the other channels and does not weight them.
  static Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// A rotation as a unit quaternion, with identity as the default. The constructor does not
// normalise, so whoever fills in the components must keep the length at 1.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // Compares components, not rotations: q and -q turn a vector alike but are unequal here, while
  // Angle gives 0 for them.
  bool operator==(const Quaternion&) const = default;

  // In a * b the right-hand rotation is applied first, and swapping the two generally gives
  // another result. Euler depends on this for its Z, X, Y order.
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates v with two cross products instead of two full quaternion products; this holds only for
  // unit length. A turn of 90 degrees about Y takes (0, 0, 1) to (1, 0, 0): t is (1.414, 0, 0), t
  // * w adds (1, 0, 0), and the last term removes the old Z.
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // Negating the vector part inverts a unit quaternion only; for other lengths the result would
  // also need dividing by the squared length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A length near 0 holds no usable rotation, so identity is returned.
    return l > 1e-9f ? Quaternion{x / l, y / l, z / l, w / l} : Identity();
  }
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The quaternion stores the sine and cosine of half the angle, so 180 degrees about Y is about
  // (0, 1, 0, 0). The axis may have any length above 1e-6; a shorter one normalises to zero and
  // the result is then not a unit quaternion.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Euler angles in degrees, applied Z, then X, then Y (the usual game-engine convention).
  static Quaternion Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  Vector3 EulerAngles() const;
  // Angle in degrees between two rotations; rotations that compare equal give 0.
  static float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as one rotation, so the angle is at most 180 degrees. The
    // dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90.
    float d = std::fabs(Dot(a, b));
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
  }
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Slerp(from, to, min(1, maxDegrees / Angle(from, to))), or `to` when the angle is 0: bit for bit
  // that, taking the arc cosine both take of the same dot once.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  // Rotation whose forward (+Z) looks along dir, with +Y up.
  static Quaternion LookRotation(Vector3 dir, Vector3 up = {0, 1, 0});
};

}  // namespace platform
