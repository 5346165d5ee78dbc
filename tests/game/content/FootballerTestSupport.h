#pragma once
// A footballer's character for the tests of the game's animation content.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "game/content/FootballerController.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace animtest {
inline Animator* MakeFootballer(const char* name, const FootballerController::Settings& settings = {}) {
  Node* model = Node::Create(name);
  return model->AddComponent<Animator>(std::make_unique<FootballerController>(settings));
}
}  // namespace animtest
