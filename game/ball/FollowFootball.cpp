#include "game/ball/FollowFootball.h"

#include "engine/core/Log.h"

void FollowFootball::OnStart() {
  if (!target) {
    Log::Debug("FollowFootball on '" + GetNode()->name + "' has no target");
    SetEnabled(false);
    return;
  }
  offset = glm::distance(GetNode()->Position(), target->Position());
}

void FollowFootball::OnFixedUpdate() {
  // The height is the offset itself, not the target's height plus it.
  const Vec3 t = target->Position();
  GetNode()->SetPosition({t.x, offset, t.z});
}
