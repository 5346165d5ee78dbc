#pragma once
// Small helpers shared by the animation tests.
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/FootballerController.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace animtest {

// Unsigned angle in degrees between two rotations (atan2 keeps small angles precise).
inline float AngleBetween(const Quat& a, const Quat& b) {
  const Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)) * math::kRadToDeg;
}

inline Animator* MakeFootballer(const char* name, const FootballerController::Settings& settings = {}) {
  Node* model = Node::Create(name);
  return model->AddComponent<Animator>(std::make_unique<FootballerController>(settings));
}

}  // namespace animtest
