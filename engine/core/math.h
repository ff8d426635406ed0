// Small vector, quaternion, colour and matrix types for the engine and the game.
//
//   Vec3 p{1, 0, 2};  Quat q = Quat::euler({0, 90, 0});  Vec3 f = q * Vec3::forward();
//
// Conventions: Y is up, +Z is forward, +X is right (a left-handed frame, so a
// positive turn about Y swings forward toward right). Euler angles are degrees,
// applied Z, then X, then Y, and read back in 0..360.
#pragma once

#include <cmath>
#include <cstdint>

namespace ft {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  Vec3 normalized() const {
    float l = length();
    return l > 1e-8f ? *this / l : Vec3{};
  }
};
constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
constexpr float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float l = d.length();
  return (l <= maxStep || l < 1e-8f) ? to : from + d * (maxStep / l);
}
constexpr float clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
  return clamp(v, 0.0f, 1.0f);
}
// Wraps an angle in degrees into 0..360.
inline float wrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0) r += 360.0f;
  return r >= 360.0f ? 0.0f : r;
}

// A half line: casts, picks and the pointer's line of sight.
struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 at(float t) const { return origin + direction * t; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  static Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Z first, then X, then Y.
  static Quat euler(Vec3 deg) {
    return angleAxis(deg.y, Vec3::up()) * angleAxis(deg.x, Vec3::right()) *
           angleAxis(deg.z, Vec3::forward());
  }
  // Rotation whose forward is `fwd` and whose up leans toward `up`.
  static Quat lookRotation(Vec3 fwd, Vec3 up = Vec3::up());
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  constexpr bool operator==(const Quat&) const = default;
  constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : identity();
  }
  // Euler angles in degrees, each in 0..360, such that euler(result) == *this.
  Vec3 eulerAngles() const;
};
Quat slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

// Column-major 4x4 matrix (m[col*4+row]), as OpenGL expects it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
  Vec3 translation() const { return {m[12], m[13], m[14]}; }
  Mat4 inverse() const;
};

}  // namespace ft
