#pragma once
// Conversions between the engine's GLM types and Bullet's. Both use the same algebra
// (no handedness baked into the maths), so components map one to one.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace bulletconv {
inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
}  // namespace bulletconv
