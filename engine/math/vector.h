// Vector2 and Vector3: single-precision value types of a Y-up, left-handed
// world (x right, y up, z forward). Operations follow the usual game-engine
// meanings: Lerp clamps t to 0..1, Normalized() of a tiny vector is zero.
#pragma once

#include <algorithm>
#include <cmath>

namespace sw {

// Length at or below which normalized() treats a vector as having no direction. It is compared
// with the length itself, not with sqrMagnitude().
inline constexpr float kEpsilon = 1e-5f;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison per component, with no tolerance: results that are equal on paper may differ
  // in the last bit, and a vector holding NaN is not equal even to itself.
  constexpr bool operator==(const Vector2&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Skips the square root, so compare it with a squared length: to test for within 3 units, check
  // against 9.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const {
    float m = magnitude();
    // (3, 4) has m = 5 and gives (0.6, 0.8). At or below the threshold the division is skipped, so
    // a zero vector yields zero rather than NaN; callers must allow for a result that is not unit
    // length.
    return m > kEpsilon ? *this / m : Vector2{};
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // t is not limited, so values outside 0..1 extrapolate: from (0, 0) to (10, 0), t = 1.5 gives
  // (15, 0).
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
};

// Lets the scalar stand on the left; the member operator covers only v * s.
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 converts silently where a Vector3 is expected. Its y becomes the
  // height, not z, so this does not undo xz(): (1, 2, 3).xz() is (1, 3), which comes back as (1,
  // 3, 0).
  constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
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
  Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  // No range check: 0 is x, 1 is y, and any other index, negative ones included, gives z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    return m > kEpsilon ? *this / m : Vector3{};
  }
  void Normalize() { *this = normalized(); }
  constexpr Vector2 xz() const { return {x, z}; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments negates the result. Cross(right, up) is forward
  // and Cross(up, forward) is right; parallel inputs give zero.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
  /// Moves current toward target by at most maxDelta; never overshoots.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  /// Unsigned angle in degrees between two directions.
  static float Angle(Vector3 from, Vector3 to);
  /// Angle in degrees from `from` to `to`, signed by the turn about `axis`.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Picks each component on its own, so the result may equal neither input: (1, 5, 0) and (2, 3,
  // 0) give (1, 3, 0). Folding points through Min and Max yields the two corners of their box.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

/// True when the two values differ by less than a relative epsilon.
bool Approximately(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline float InverseLerp(float a, float b, float v) {
  // Equal ends would divide by zero, so they give 0. Descending ranges work because the signs
  // cancel: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
  return a != b ? std::clamp((v - a) / (b - a), 0.0f, 1.0f) : 0.0f;
}
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Multiply degrees by this before calling std::sin or std::cos, which take radians: 90 becomes
// about 1.5708.
inline constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
inline constexpr float kRad2Deg = 180.0f / 3.14159265358979f;
inline constexpr float kPi = 3.14159265358979f;

}  // namespace sw
