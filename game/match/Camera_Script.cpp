/*
 * Eases the camera each frame towards the ball or whatever carries it. An update picks the target,
 * turns towards a look-at point that trails it, limits the tilt and then moves within a box.
 */
#include "game/match/Camera_Script.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

void Camera_Script::OnStart() { follow = true; }

void Camera_Script::OnUpdate() {
  if (!follow) return;
  if (!secTarget) {
    if (!warnedNoBall_) Log::Debug("Camera_Script: no ball to follow (secTarget): the camera stands still");
    warnedNoBall_ = true;
    return;
  }
  // A carried ball hangs below its footballer: follow the footballer's top-level object.
  if (Node* holder = secTarget->Parent()) {
    target = holder->Root();
    ballHasOwner = true;
  } else {
    target = secTarget;
    ballHasOwner = false;
  }
  Node* cam = GetNode();
  const Vec3 goal = target->Position();
  if (lookattarget) {
    lookattarget->SetPosition(math::Lerp(lookattarget->Position(), goal, followspeed));
    cam->LookAt(lookattarget->Position());
  } else if (!warnedNoLookAt_) {
    Log::Debug("Camera_Script: no look-at point (lookattarget): the camera keeps its direction");
    warnedNoLookAt_ = true;
  }
  // Must follow LookAt, which sets a new rotation and would undo the limit.
  Vec3 angles = math::ToEuler(cam->Rotation());
  angles.x = math::Clamp(angles.x, 0.0f, kMaxPitch);
  cam->SetRotation(math::FromEuler(angles));

  // At 0.08 a gap of 10 units shrinks to 9.2 in one frame. Clamping afterwards keeps x and z in
  // the box wherever the goal lies.
  Vec3 p = math::Lerp(cam->Position(), goal + offset, followspeed);
  p.x = math::Clamp(p.x, kMinX, kMaxX);
  p.z = math::Clamp(p.z, kMinZ, kMaxZ);
  cam->SetPosition(p);
}
