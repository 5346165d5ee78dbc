/*
 * Connects a collider's enable, disable and destroy callbacks to the physics world, using
 * registered_ to skip colliders it does not hold.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Counts up with each construction, giving every collider its place in creation order.
uint32_t nextSerial = 1;
}  // namespace

Collider::Collider() : serial_(nextSerial++) {}

Collider::~Collider() {
  // Normally OnDisable has already taken it out; this covers a process exit.
  if (registered_ || inWorld_ || body_) Physics::World().Unregister(this);
}

void Collider::OnEnable() { Physics::World().Register(this); }
void Collider::OnDisable() {
  if (registered_) Physics::World().Unregister(this);
}
void Collider::OnDestroy() {
  if (registered_) Physics::World().Unregister(this);
}

// A disabled collider needs no marking, since its fields are read on enabling.
void Collider::Refresh() {
  if (registered_) Physics::World().MarkDirty(GetNode());
}

void Collider::ShapeError(const char* why) const {
  Log::Debug(TypeName() + " on '" + (GetNode() ? GetNode()->name : std::string("?")) + "': " + why);
}
