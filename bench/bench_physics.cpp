// One physics step of the match's world: the pitch, a moving ball, 22 footballers each
// carrying a pickup sphere and a body capsule (triggers on nodes that move every step),
// and two goals (posts and crossbar, mouth and net triggers).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/BallMaterial.h"

namespace {

// Counts what the footballers' triggers report, as the game's pickup logic would listen.
long long entryCount = 0;
// One sits on each footballer's root node, and they share the single entryCount.
class EntryCounter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++entryCount; }
};

// The node belongs to the scene; home is the centre of the footballer's circle and phase its
// starting angle in radians.
struct Footballer {
  Node* node;
  Vec3 home;
  float phase;
};

void AddBox(Scene& s, const char* name, const Vec3& at, const Vec3& size, bool trigger) {
  Node* n = s.CreateNode(name);
  n->SetPosition(at);
  auto* box = n->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  box->material = ball::kPitchSurface;
}

void BuildMatch(std::vector<Footballer>& players, RigidBody*& ball) {
  Scenes::BuildNow([&](Scene& s) {
    // Centred at y = -1 and 2 high, so its top lies at y = 0 and the ball, placed at its radius,
    // starts resting on it.
    AddBox(s, "ground", {0.0f, -1.0f, 0.0f}, {160.0f, 2.0f, 260.0f}, false);
    for (float side : {-1.0f, 1.0f}) {
      const float z = 122.0f * side;
      AddBox(s, "post", {-10.0f, 3.0f, z}, {0.3f, 6.0f, 0.3f}, false);
      AddBox(s, "post", {10.0f, 3.0f, z}, {0.3f, 6.0f, 0.3f}, false);
      // 20.3 wide: 20 between the post centres plus half a post, 0.15, at either end.
      AddBox(s, "crossbar", {0.0f, 6.0f, z}, {20.3f, 0.3f, 0.3f}, false);
      // side points away from the pitch. For side = 1 the mouth covers z 122 to 124 and the net
      // 124 to 128, so they meet without overlapping.
      AddBox(s, "mouth", {0.0f, 3.0f, z + side * 1.0f}, {20.0f, 6.0f, 2.0f}, true);
      AddBox(s, "net", {0.0f, 3.0f, z + side * 4.0f}, {20.0f, 6.0f, 4.0f}, true);
    }
    Node* b = s.CreateNode("ball");
    b->SetPosition({0.0f, ball::kRadius, 0.0f});
    auto* sphere = b->AddComponent<SphereCollider>();
    sphere->radius = ball::kRadius;
    sphere->material = ball::kSurface;
    ball = b->AddComponent<RigidBody>();
    ball->mass = ball::kMass;
    ball->drag = ball::kDrag;
    ball->angularDrag = ball::kAngularDrag;
    for (int i = 0; i < 22; ++i) {
      // Eleven columns 10 apart, one team on each side of z = 0. For i = 13 the column is 2 and
      // the row 1, giving x = -30 and z = 19.
      const Vec3 home(-50.0f + 10.0f * static_cast<float>(i % 11), 0.0f, (i < 11 ? -1.0f : 1.0f) * (15.0f + 4.0f * (i % 3)));
      Node* p = s.CreateNode("footballer");
      p->SetPosition(home);
      auto* capsule = p->AddComponent<CapsuleCollider>();
      capsule->radius = 0.5f;
      capsule->height = 2.0f;
      capsule->center = {0.0f, 1.0f, 0.0f};
      capsule->isTrigger = true;
      Node* pickup = s.CreateNode("pickup", p);
      pickup->SetLocalPosition({0.0f, 0.9f, 0.8f});
      auto* reach = pickup->AddComponent<SphereCollider>();
      reach->radius = 1.0f;
      reach->isTrigger = true;
      p->AddComponent<EntryCounter>();
      players.push_back({p, home, 0.37f * static_cast<float>(i)});
    }
  });
}

void BM_PhysicsStep(benchmark::State& state) {
  std::vector<Footballer> players;
  RigidBody* ball = nullptr;
  BuildMatch(players, ball);
  PhysicsWorld& world = Physics::World();
  long long step = 0;
  auto tick = [&] {
    const float t = static_cast<float>(step) * Time::kFixedStep;
    // Footballers jog on small circles, turning as they go.
    for (const Footballer& f : players) {
      // One radian per second on a circle of radius 3, so a lap takes about 6.28 s; the phase
      // keeps the players from moving in step.
      const float a = t + f.phase;
      f.node->SetPosition(f.home + Vec3(3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a)));
      f.node->SetEulerAngles({0.0f, -a * math::kRadToDeg, 0.0f});
    }
    // The ball is kicked across the players now and then, so it never sleeps.
    if (step % 150 == 0) {
      ball->GetNode()->SetPosition({-55.0f, ball::kRadius, 0.0f});
      // The sideways speed alternates: 8 at steps 0 and 300, -8 at steps 150 and 450.
      ball->SetVelocity({22.0f, 4.0f, (step % 300 == 0) ? 8.0f : -8.0f});
    }
    world.FixedStep(Time::kFixedStep);
    ++step;
  };
  // Runs untimed and includes two kicks. step carries on, so the first timed tick is step 300, a
  // kick. The count is cleared afterwards to leave these entries out of the average.
  for (int i = 0; i < 300; ++i) tick();  // settle
  entryCount = 0;
  for (auto _ : state) tick();
  state.counters["objects"] = world.ObjectCount();
  state.counters["entries/step"] = benchmark::Counter(static_cast<double>(entryCount) / static_cast<double>(state.iterations()));
  // Clears the scene, since the library may call this function several times while choosing an
  // iteration count; the pointers in players and ball must not be used after it.
  Application::Shutdown();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
