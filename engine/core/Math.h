#pragma once
// Maths types shared by the engine and the game: GLM in the left-handed, y-up frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;
inline const Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Vec3 kRight{1.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quat FromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of FromEuler.
Vec3 ToEuler(const Quat& q);
// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation that turns +z toward `direction` with +y kept as close to `up` as possible.
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);
// Signed yaw in degrees of a direction on the ground plane: 0 along +z, 90 along +x.
float YawOf(const Vec3& direction);
// Unsigned angle in degrees between two vectors (0 when either is zero).
float Angle(const Vec3& a, const Vec3& b);
// Moves `current` toward `target` by at most `maxDelta`.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Clamp(float v, float lo, float hi);
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
}  // namespace math
