#pragma once
// A body moved by the physics. Its shape is the non-trigger colliders on the same node.
// Dynamic: Bullet moves it and its pose is written back to the node after each step (a
// node moved by code is teleported). Kinematic: it follows its node, wherever the node's
// parents take it, and pushes dynamic bodies out of the way.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCompoundShape;
class btRigidBody;
class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // continuous, mass-dependent: applied over the next step (dv = F*dt/m)
  Impulse,         // instant, mass-dependent: dv = J/m
  VelocityChange,  // instant, ignores mass: dv = v
};

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1.0f;
  // Linear damping per step as v *= 1 / (1 + drag * dt) (mapped onto Bullet's damping).
  float drag = 0.0f;
  // The same for the angular velocity.
  float angularDrag = 0.05f;
  bool useGravity = true;
  // A scene value kept for the scene data; the physics ignores it. The match view blends
  // every moving thing between the last two steps whatever it says (MatchView).
  bool interpolate = false;
  // Scene value; at run time use SetKinematic (a write to the field is picked up at the
  // next step too).
  bool isKinematic = false;

  void SetKinematic(bool kinematic);
  bool IsKinematic() const { return isKinematic; }

  // Wakes the body. Kinematic bodies ignore forces.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);
  bool IsSleeping() const;
  void WakeUp();
  // The pose as the physics has it (for a kinematic body, as of the last step); the
  // node's while the body is out of the physics.
  Vec3 Position() const;
  Quat Rotation() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  // Pushes changed fields (mass, drag, gravity, kinematic) to Bullet.
  void ApplySettings();
  void Configure();
  void SwitchKinematic();

  std::unique_ptr<btRigidBody> body_;  // lives as long as the component: keeps velocity
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> colliders_;   // the solids making its shape
  Vec3 syncedPosition_{0.0f};          // node pose Bullet last got or wrote
  Quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 writtenPosition_{0.0f};         // body pose last written to the node
  Quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float appliedMass_ = -1.0f;
  float appliedDrag_ = -1.0f;
  float appliedAngularDrag_ = -1.0f;
  bool appliedGravity_ = true;
  bool appliedKinematic_ = false;
  bool registered_ = false;
  bool inWorld_ = false;
};
