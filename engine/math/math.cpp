/*
 * Holds the heavier parts of the vector, quaternion, matrix, colour and random types. Angles are
 * in degrees at the interface and become radians only around the trigonometric calls. Matrix
 * products, inverses and projections are done by GLM on copied floats, which works because both
 * sides are column-major. For random numbers, SetSeed spreads one seed over the state, NextU32
 * advances it, and the other draws are built on that.
 */
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"

namespace sw {

// ---- scalars and vectors -------------------------------------------------

bool Approximately(float a, float b) {
  // The tolerance grows with the values but never drops below 8e-6, so numbers near zero can still
  // match: at 1000 it is 0.001, at 1 it is 8e-6.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning target itself avoids overshoot and lets callers compare for exact arrival.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// The shortest signed turn: from 350 to 10 the difference is -340, and adding 360 gives 20.
float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float dist = d.magnitude();
  // The zero test covers a negative maxDelta, where equal points would otherwise lead to a
  // division by zero.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio slightly past 1, where acos would return NaN.
  float dot = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(dot) * kRad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  // A dot product of zero counts as positive, so opposite vectors give +180.
  float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return angle * sign;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) {
  float sq = n.sqrMagnitude();
  if (sq < 1e-15f) return v;
  // Dividing by the squared length means n need not be unit: v (1, 2, 3) with n (0, 2, 0) gives a
  // factor of 4 / 4 and the result (1, 0, 3).
  return v - n * (Dot(v, n) / sq);
}

// ---- quaternions ---------------------------------------------------------

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float half = angleDeg * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (n < 1e-12f) return identity();
  // Dividing by the squared length gives a true inverse for non-unit quaternions too; for unit
  // ones this is just the conjugate.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation, so b is flipped when that makes the arc shorter.
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
               a.w + (b.w * sign - a.w) * t};
  return r.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = Dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(theta) is close to zero and the divisions below lose precision,
  // while a normalised Lerp is practically the same. Inputs should be unit length, as d is taken
  // as a cosine.
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(d);
  float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
  float sb = std::sin(t * theta) / std::sin(theta);
  return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Differences below roughly 0.16 degrees are reported as exactly 0; RotateTowards relies on this
  // to avoid dividing by zero and to land on its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3. The cap at 1 prevents overshoot.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  // Left-handed order: up (0, 1, 0) cross forward (0, 0, 1) gives right (1, 0, 0).
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) {
    // forward parallel to up: pick any right axis.
    r = Vector3::Cross(Vector3::forward(), f).normalized();
    // Still zero when f itself lies along the world's forward axis.
    if (r.sqrMagnitude() == 0.0f) r = Vector3::right();
  }
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch first works out a component that is well away from zero and divides by it: w for a
  // positive trace, otherwise the one with the largest diagonal entry. For the identity the trace
  // is 3, s is 4 and w is 1.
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
  return q.normalized();
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Snaps values just short of a full turn, so rounding noise like -0.0001 becomes 0 and not
  // 359.9999.
  if (r >= 359.9995f) r = 0.0f;
  return r;
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix of q = Ry * Rx * Rz: m12 = -sin(x), m02/m22 give y, m10/m11 give z.
  Quaternion q = normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  float m00 = 1 - 2 * (yy + zz), m02 = 2 * (xz + wy);
  float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz), m12 = 2 * (yz - wx);
  float m20 = 2 * (xz - wy), m22 = 1 - 2 * (xx + yy);
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // With x at about 90 degrees up or down, the terms used above vanish and y and z turn about
    // the same axis. The whole turn is given to y and z is set to 0.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

// ---- matrices --------------------------------------------------------------

static glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.data()); }
static Matrix4x4 FromGlm(const glm::mat4& g) {
  Matrix4x4 r;
  std::memcpy(r.m, glm::value_ptr(g), sizeof(r.m));
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  // The vector rotation formula holds only for unit quaternions; another length would distort the
  // columns.
  q = q.normalized();
  // The columns are the scaled axes after rotation, so a point is scaled first, then rotated, then
  // moved by t.
  Vector3 c0 = q * Vector3{s.x, 0, 0};
  Vector3 c1 = q * Vector3{0, s.y, 0};
  Vector3 c2 = q * Vector3{0, 0, s.z};
  Matrix4x4 r;
  r.m[0][0] = c0.x;
  r.m[0][1] = c0.y;
  r.m[0][2] = c0.z;
  r.m[0][3] = 0;
  r.m[1][0] = c1.x;
  r.m[1][1] = c1.y;
  r.m[1][2] = c1.z;
  r.m[1][3] = 0;
  r.m[2][0] = c2.x;
  r.m[2][1] = c2.y;
  r.m[2][2] = c2.z;
  r.m[2][3] = 0;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  r.m[3][3] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  return FromGlm(glm::perspectiveLH_NO(fovYDeg * kDeg2Rad, aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
  return FromGlm(glm::orthoLH_NO(l, r, b, t, n, f));
}

Matrix4x4 Matrix4x4::inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
// In a * b, b acts on a point first.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  glm::vec4 v = ToGlm(*this) * glm::vec4(p.x, p.y, p.z, 1.0f);
  // A w of 0 is replaced by 1, which returns the point undivided.
  float w = v.w != 0.0f ? v.w : 1.0f;
  return {v.x / w, v.y / w, v.z / w};
}
// Ignores the bottom row, so it matches MultiplyPoint only for affine matrices such as those from
// TRS, not for a perspective projection.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}
// Leaves out the translation column, as directions and offsets have no position; scale still
// applies.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

// ---- colours ---------------------------------------------------------------

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// out is written only once every digit has parsed. "#FF8000" gives 1, 128/255 and 0, with alpha
// left at 1.
bool Color::TryParseHtml(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    c[i] = (hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

Color Color::HSVToRGB(float h, float s, float v) {
  // Adding 1 and wrapping again brings negative hues into range: -0.25 becomes 0.75, times 6 is
  // 4.5, so sector 4 with f at 0.5.
  h = std::fmod(std::fmod(h, 1.0f) + 1.0f, 1.0f) * 6.0f;
  int i = static_cast<int>(h);
  float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i % 6) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

// ---- random ----------------------------------------------------------------

static uint64_t SplitMix64(uint64_t& x) {
  // x is advanced through the reference, so the two calls in SetSeed yield different values.
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void Random::SetSeed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would stay zero under the shifts and xors of NextU32 and return 0 forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

static inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t Random::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  // The result and t both need s_[1] as it was before the step. This is the xoshiro128**
  // generator, and reordering these lines would change every seeded sequence.
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

// Keeps the top 24 bits, which a float holds exactly. Dividing by 2^24 - 1 makes both 0 and 1
// possible results.
float Random::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

// Since Value can return 1, the upper end is included, unlike in the int overload.
float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  // An empty or reversed range returns min without drawing, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  // Lemire's multiply-shift: unbiased enough for game draws, no division loop.
  uint64_t m = static_cast<uint64_t>(NextU32()) * span;
  // The high half is the draw scaled to 0..span-1: 0x80000000 with a span of 10 gives 5.
  return min + static_cast<int>(m >> 32);
}

Vector2 Random::InsideUnitCircle() {
  float a = Range(0.0f, 2.0f * kPi);
  // The square root spreads points evenly over the area; a plain Value as radius would crowd them
  // at the centre.
  float r = std::sqrt(Value());
  return {std::cos(a) * r, std::sin(a) * r};
}

Vector3 Random::InsideUnitSphere() {
  // Points in the cube's corners are thrown away. About 52% are kept, so the number of draws used
  // varies per call.
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

// Built on the first call and shared, so a draw by one caller shifts the sequence for the others.
Random& Random::Get() {
  static Random shared;
  return shared;
}

GuidSource& GuidSource::Get() {
  static GuidSource shared;
  return shared;
}

}  // namespace sw
