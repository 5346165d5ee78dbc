/*
 * Rotation, angle and stepping helpers on top of GLM, with angles in degrees at the interface and
 * radians inside. FromEuler and ToEuler share one axis order, so a change to one needs the same
 * change in the other. Degenerate input such as a zero vector gets a defined result instead of a
 * NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace math {

Quat FromEuler(const Vec3& d) {
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

// fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 can round to exactly 360,
// which the last test turns into 0.
static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 ToEuler(const Quat& qIn) {
  const Mat4 m = glm::mat4_cast(glm::normalize(qIn));
  // m = Ry * Rx * Rz; column-major: m[col][row].
  const float sinX = -m[2][1];
  float x, y, z;
  // The limit is about 89.2 degrees of pitch. Beyond it, yaw and roll turn about nearly the same
  // axis and cannot be told apart.
  if (std::abs(sinX) < 0.9999f) {
    x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    x = sinX > 0 ? 1.5707964f : -1.5707964f;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

Quat LookRotation(const Vec3& direction, const Vec3& up) {
  const float len = glm::length(direction);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = direction / len;
  Vec3 u = up;
  // An up parallel to f leaves the roll undefined, so another axis stands in: +y, or +z when f
  // itself is nearly vertical.
  if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::abs(f.y) < 0.99f ? kUp : kForward;
  return glm::quatLookAtLH(f, glm::normalize(u));
}

float YawOf(const Vec3& d) { return std::atan2(d.x, d.z) * kRadToDeg; }

float Angle(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  // Returns target itself, so repeated steps end on it exactly instead of hovering around it.
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
  // q and -q are the same rotation, so a measured 350 degrees is really 10.
  const float a = std::min(angle, 360.0f - angle);
  if (a < 1e-4f || a <= maxDegrees) return to;
  // With 90 degrees to go and a limit of 30, this slerps one third of the way.
  return glm::slerp(from, to, maxDegrees / a);
}

// If lo is greater than hi, the result is hi.
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp(t, 0.0f, 1.0f); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp(t, 0.0f, 1.0f); }

}  // namespace math
