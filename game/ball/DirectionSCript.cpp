/*
 * Aims from this node at a switchable target, which starts as the default and returns to it
 * through ResetLook().
 */
#include "game/ball/DirectionSCript.h"

#include "engine/core/Log.h"

void DirectionSCript::OnStart() { looktarget = defaultlooktarget; }

Vec3 DirectionSCript::dir() const {
  if (!looktarget) {
    Log::Debug("DirectionSCript on '" + GetNode()->name + "' has no look target: the aim is zero");
    return Vec3(0.0f);
  }
  const Vec3 d = looktarget->Position() - GetNode()->Position();
  const float len = glm::length(d);
  // Nearly coinciding points give zero instead of a division by almost nothing.
  return len < 0.00001f ? Vec3(0.0f) : d / len;
}

void DirectionSCript::ResetLook() { looktarget = defaultlooktarget; }
