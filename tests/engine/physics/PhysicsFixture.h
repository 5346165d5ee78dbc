#pragma once
// Shared pieces of the physics tests: a fixture that checks the world is left empty, a
// ground, a bouncing sphere, a trigger, and a component that records trigger entries.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestSupport.h"

// A light bouncing sphere: it grips, rolls to a stop and rebounds about 40 % of a drop.
struct SphereSpec {
  float radius = 0.85f;
  float mass = 0.43f;
  float drag = 0.1f;
  float angularDrag = 0.2f;
  PhysicsMaterial surface{0.5f, 0.12f, 0.63f};
};
inline constexpr SphereSpec kSphere{};
// Friction 1, rolling friction 0, restitution 1: Bullet multiplies the two surfaces, so
// a contact with the ground uses the other body's values.
inline constexpr PhysicsMaterial kNeutralGround{1.0f, 0.0f, 1.0f};

// One entry as a node saw it.
struct Entered {
  std::string receiver;
  std::string other;
  Collider* otherCollider;
  long long frame;
};
inline std::vector<Entered> entries;

class EntryRecorder : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    entries.push_back({GetNode()->name, other.GetNode()->name, &other, Time::FrameCount()});
  }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    entries.clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    EXPECT_EQ(Physics::World().ObjectCount(), 0) << "destroying every node must empty the physics world";
  }
};

inline int EntriesOf(const std::string& receiver) {
  int n = 0;
  for (const auto& e : entries) n += e.receiver == receiver;
  return n;
}

// A big static box whose top is y = 0.
inline BoxCollider* MakeGround(Scene& s, const PhysicsMaterial& surface = kNeutralGround) {
  Node* g = s.CreateNode("ground");
  g->SetPosition({0.0f, -1.0f, 0.0f});
  auto* box = g->AddComponent<BoxCollider>();
  box->size = {160.0f, 2.0f, 260.0f};
  box->material = surface;
  return box;
}

inline RigidBody* MakeBall(Scene& s, const Vec3& at, const std::string& name = "ball",
                           const SphereSpec& sphereDesc = kSphere) {
  Node* n = s.CreateNode(name);
  n->SetPosition(at);
  auto* sphere = n->AddComponent<SphereCollider>();
  sphere->radius = sphereDesc.radius;
  sphere->material = sphereDesc.surface;
  auto* rb = n->AddComponent<RigidBody>();
  rb->mass = sphereDesc.mass;
  rb->drag = sphereDesc.drag;
  rb->angularDrag = sphereDesc.angularDrag;
  return rb;
}

inline SphereCollider* MakeTrigger(Scene& s, const std::string& name, const Vec3& at, float radius,
                                   Node* parent = nullptr) {
  Node* n = s.CreateNode(name, parent);
  n->SetLocalPosition(at);
  auto* sphere = n->AddComponent<SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = true;
  n->AddComponent<EntryRecorder>();
  return sphere;
}
