#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using bulletconv::ToBt;
using bulletconv::ToQuat;
using bulletconv::ToVec3;

namespace {
constexpr float kMinMass = 1e-3f;

// Bullet damps by v *= (1 - d)^dt; this d gives v *= 1 / (1 + drag * dt) at the fixed step.
float BulletDamping(float drag) {
  if (!(drag > 0.0f)) return 0.0f;
  const float dt = Time::kFixedStep;
  return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}
}  // namespace

RigidBody::RigidBody() {
  // Made at once so velocities and forces can be set before the body joins the world.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr, btVector3(0, 0, 0));
  body_ = std::make_unique<btRigidBody>(info);
}

RigidBody::~RigidBody() {
  if (registered_ || inWorld_ || !colliders_.empty()) Physics::World().Unregister(this);
}

void RigidBody::OnEnable() { Physics::World().Register(this); }
void RigidBody::OnDisable() {
  if (registered_) Physics::World().Unregister(this);
}
void RigidBody::OnDestroy() {
  if (registered_) Physics::World().Unregister(this);
}

void RigidBody::Configure() {
  btRigidBody* rb = body_.get();
  const bool kinematic = isKinematic;
  int flags = rb->getCollisionFlags();
  flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  rb->setCollisionFlags(flags);
  float m = mass;
  if (!kinematic && !(m >= kMinMass)) {
    Log::Debug("RigidBody on '" + (GetNode() ? GetNode()->name : std::string("?")) + "': mass " + std::to_string(mass) +
               " is too small; using " + std::to_string(kMinMass));
    m = kMinMass;
  }
  btVector3 inertia(0, 0, 0);
  if (kinematic)
    m = 0.0f;  // Bullet's kinematic bodies have infinite mass
  else if (rb->getCollisionShape())
    rb->getCollisionShape()->calculateLocalInertia(m, inertia);
  rb->setMassProps(m, inertia);
  rb->updateInertiaTensor();
  if (kinematic) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(DISABLE_DEACTIVATION);  // it goes where its node goes, always
  } else if (rb->getActivationState() == DISABLE_DEACTIVATION) {
    rb->forceActivationState(ACTIVE_TAG);
  }
  rb->setDamping(BulletDamping(drag), BulletDamping(angularDrag));
  if (useGravity && !kinematic) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(Physics::Gravity()));
  } else {
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  appliedMass_ = mass;
  appliedDrag_ = drag;
  appliedAngularDrag_ = angularDrag;
  appliedGravity_ = useGravity;
  appliedKinematic_ = kinematic;
}

void RigidBody::ApplySettings() {
  if (isKinematic != appliedKinematic_)
    SwitchKinematic();
  else if (mass != appliedMass_ || drag != appliedDrag_ || angularDrag != appliedAngularDrag_ ||
           useGravity != appliedGravity_)
    Configure();
}

void RigidBody::SwitchKinematic() {
  PhysicsWorld& w = Physics::World();
  btRigidBody* rb = body_.get();
  // Bullet sorts bodies into static and moving lists when they are added: re-add.
  if (inWorld_) w.world_->removeRigidBody(rb);
  Configure();
  // Either way the body starts from where its node is, at rest: a released body does not
  // keep the speed Bullet computed while it was carried.
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  rb->clearForces();
  if (const Node* n = GetNode()) {
    syncedPosition_ = n->Position();
    syncedRotation_ = n->Rotation();
    const btTransform t = ToBt(syncedPosition_, syncedRotation_);
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    writtenPosition_ = syncedPosition_;
    writtenRotation_ = syncedRotation_;
  }
  if (inWorld_) {
    const int group = isKinematic ? PhysicsWorld::kKinematic : PhysicsWorld::kDynamic;
    w.world_->addRigidBody(rb, group, PhysicsWorld::MaskOf(group));
    if (!isKinematic) rb->activate(true);
  }
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (kinematic != appliedKinematic_) SwitchKinematic();
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;  // kinematic bodies go where their node goes
  ApplySettings();          // the mass the impulse divides by
  btRigidBody* rb = body_.get();
  rb->activate(true);
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(ToBt(force)); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force)); break;
  }
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic) return;
  ApplySettings();
  btRigidBody* rb = body_.get();
  rb->activate(true);
  switch (mode) {
    case ForceMode::Force: rb->applyTorque(ToBt(torque)); break;
    case ForceMode::Impulse: rb->applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + ToBt(torque)); break;
  }
}

Vec3 RigidBody::Velocity() const { return ToVec3(body_->getLinearVelocity()); }
Vec3 RigidBody::AngularVelocity() const { return ToVec3(body_->getAngularVelocity()); }

void RigidBody::SetVelocity(const Vec3& v) {
  if (isKinematic) return;  // Bullet derives it from the node's motion
  body_->activate(true);
  body_->setLinearVelocity(ToBt(v));
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
  if (isKinematic) return;
  body_->activate(true);
  body_->setAngularVelocity(ToBt(w));
}

bool RigidBody::IsSleeping() const { return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }
void RigidBody::WakeUp() { body_->activate(true); }

Vec3 RigidBody::Position() const {
  Physics::World().Flush();
  // Out of the physics (disabled, or no collider) the node is the only pose there is.
  if (!inWorld_ && GetNode()) return GetNode()->Position();
  return ToVec3(body_->getWorldTransform().getOrigin());
}

Quat RigidBody::Rotation() const {
  Physics::World().Flush();
  if (!inWorld_ && GetNode()) return GetNode()->Rotation();
  return ToQuat(body_->getWorldTransform().getRotation());
}
