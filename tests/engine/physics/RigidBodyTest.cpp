// Rigid bodies: forces, drag, kinematic switching, following and writing back poses, and
// the world staying clean across scene loads.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Builds small scenes, steps them a known number of fixed frames and compares body velocities and
// poses with values worked out by hand. The build callback hands out the RigidBody pointer; the
// test then sets velocities, forces or the node's position, and Frames carries the change into the
// physics and back to the node. Forces and directly written fields take effect in a step, so their
// results are read after Frames. Positions that are copied between node and body are compared
// exactly, calculated ones with a tolerance.
class RigidBodyTest : public PhysicsTest {};

constexpr float kDt = Time::kFixedStep;

// A floating sphere (no gravity, no drag) of radius 0.5.
RigidBody* MakeFloater(Scene& s, float mass) {
  Node* n = s.CreateNode("floater");
  n->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* rb = n->AddComponent<RigidBody>();
  rb->mass = mass;
  rb->useGravity = false;
  rb->drag = 0.0f;
  rb->angularDrag = 0.0f;
  return rb;
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityAsDefined) {
  // Not 1, or Impulse and VelocityChange would give the same result and a missing division by mass
  // would go unseen.
  const float m = 0.43f;
  const float inertia = 0.4f * m * 0.25f;  // solid sphere, r = 0.5
  const Vec3 v(2.0f, -3.0f, 5.0f);
  // With v itself the z part would be 5 / 0.043 = 116 rad/s, over 2 rad in one step; with t it is
  // 1.16 rad/s.
  const Vec3 t = v * 0.01f;  // small: Bullet caps the spin per step
  struct Case {
    const char* name;
    ForceMode mode;
    bool torque;
    Vec3 applied;
    Vec3 expected;  // change over one step
  };
  // For z = 5 the force row expects 5 * 0.02 / 0.43 = 0.233, the impulse row 5 / 0.43 = 11.6.
  const Case cases[] = {
      {"force", ForceMode::Force, false, v, v * kDt / m},
      {"impulse", ForceMode::Impulse, false, v, v / m},
      {"velocity change", ForceMode::VelocityChange, false, v, v},
      {"torque", ForceMode::Force, true, t, t * kDt / inertia},
      {"torque impulse", ForceMode::Impulse, true, t, t / inertia},
      {"angular velocity change", ForceMode::VelocityChange, true, t, t},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RigidBody* rb = nullptr;
    Scenes::BuildNow([&](Scene& s) { rb = MakeFloater(s, m); });
    Frames(1);
    // A start other than zero shows that the change is added to the velocity the body has and does
    // not replace it.
    const Vec3 start(1.0f, 0.0f, -1.0f);
    if (c.torque) {
      rb->SetAngularVelocity(start);
      rb->AddTorque(c.applied, c.mode);
    } else {
      rb->SetVelocity(start);
      rb->AddForce(c.applied, c.mode);
    }
    Frames(1);
    const Vec3 after = c.torque ? rb->AngularVelocity() : rb->Velocity();
    // The tolerance grows with the value, since float error does: 1e-4 for an expected 0, about
    // 1.3e-3 for 11.6.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i] - start[i], c.expected[i], 1e-4f * (1.0f + std::abs(c.expected[i])));
    Frames(1);
    const Vec3 later = c.torque ? rb->AngularVelocity() : rb->Velocity();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(later[i], after[i], 1e-5f) << "a force lasts one step";
    Application::Shutdown();
  }
}

TEST_F(RigidBodyTest, ForceWakesASleepingBody) {
  RigidBody* rb = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    MakeGround(s);
    rb = MakeBall(s, {0.0f, kSphere.radius, 0.0f});
  });
  // The impulse must meet a body that really sleeps, hence the assertion after the wait; an awake
  // ball would rise anyway and prove nothing about waking.
  Application::RunUntil([&] { return rb->IsSleeping(); }, 0.02f, 1000);
  ASSERT_TRUE(rb->IsSleeping());
  rb->AddForce({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
  Frames(5);
  EXPECT_GT(rb->GetNode()->Position().y, kSphere.radius + 0.1f);
}

TEST_F(RigidBodyTest, DragDampsEachStepByOneOverOnePlusDragDt) {
  RigidBody* rb = nullptr;
  Scenes::BuildNow([&](Scene& s) { rb = MakeFloater(s, 1.0f); });
  rb->drag = 2.0f;
  rb->angularDrag = 5.0f;
  rb->SetVelocity({10.0f, 0.0f, 0.0f});
  rb->SetAngularVelocity({0.0f, 4.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(rb->Velocity().x, 10.0f / (1.0f + 2.0f * kDt), 1e-4f);
  EXPECT_NEAR(rb->AngularVelocity().y, 4.0f / (1.0f + 5.0f * kDt), 1e-4f);
  Frames(9);
  // Ten steps give 10 / 1.04^10 = 6.756. Exponential decay would give 10 * e^-0.4 = 6.703, well
  // outside the tolerance, so the exact damping formula is pinned down.
  EXPECT_NEAR(rb->Velocity().x, 10.0f / std::pow(1.0f + 2.0f * kDt, 10.0f), 1e-3f);
}

TEST_F(RigidBodyTest, DynamicBodyWritesItsPoseBackAndFollowsATeleport) {
  RigidBody* rb = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    rb = MakeFloater(s, 1.0f);
    rb->useGravity = true;
  });
  Node* n = rb->GetNode();
  rb->SetVelocity({3.0f, 0.0f, 0.0f});
  rb->SetAngularVelocity({0.0f, 2.0f, 0.0f});  // radians per second about +y
  // Expected after 50 steps: x = 3, y = -9.81 * 0.0004 * 1275 = -5.003 (a continuous fall would
  // give -4.905), and a yaw of 2 rad = 114.6 degrees, below the wrap at 180.
  Frames(50);  // one second
  EXPECT_EQ(n->Position(), rb->Position());
  EXPECT_NEAR(n->Position().x, 3.0f, 1e-3f);
  // Semi-implicit Euler: after k steps y = -g dt^2 k (k + 1) / 2.
  EXPECT_NEAR(n->Position().y, -9.81f * kDt * kDt * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(math::YawOf(n->Forward()), 2.0f * math::kRadToDeg, 0.1f);

  // The node is moved, not the body. The body has to take over the new place before the step and
  // keep its velocity, which gives x = -20 + 0.06 = -19.94.
  n->SetPosition({-20.0f, 5.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(n->Position().x, -20.0f + 3.0f * kDt, 1e-3f) << "moved by code, it goes on from there";
  EXPECT_NEAR(rb->Velocity().x, 3.0f, 1e-4f);
}

TEST_F(RigidBodyTest, SwitchingKinematicOnAndOffKeepsThePose) {
  RigidBody* rb = nullptr;
  Scenes::BuildNow([&](Scene& s) { rb = MakeBall(s, {0.0f, 20.0f, 0.0f}); });
  Node* n = rb->GetNode();
  Frames(10);
  const Vec3 held = n->Position();
  ASSERT_LT(held.y, 20.0f);
  rb->SetKinematic(true);
  Frames(10);
  EXPECT_EQ(n->Position(), held);
  EXPECT_EQ(rb->Position(), held);
  // Carried: Bullet gives a moved kinematic body a velocity, which must not outlive it.
  for (int i = 0; i < 5; ++i) {
    n->Translate({0.2f, 0.0f, 0.0f});
    Frames(1);
  }
  const Vec3 carried = n->Position();
  EXPECT_EQ(rb->Position(), carried);
  // 0.2 per step of 0.02 s is 10 per second. If that speed survived the release, the ball would
  // move another 0.2 in the next step and fail the x check below.
  EXPECT_NEAR(rb->Velocity().x, 0.2f / kDt, 1e-3f);
  rb->SetKinematic(false);
  EXPECT_EQ(rb->Position(), carried);
  EXPECT_EQ(rb->Velocity(), Vec3(0.0f)) << "released at rest";
  Frames(1);
  EXPECT_NEAR(n->Position().x, carried.x, 1e-6f);
  EXPECT_NEAR(n->Position().y, carried.y - 9.81f * kDt * kDt, 1e-3f);
  // The scene value written directly is picked up at the next step too.
  rb->isKinematic = true;
  Frames(1);
  // Read after the step that picks up the flag, so the test does not depend on whether that step
  // still moved the ball.
  const Vec3 stopped = n->Position();
  Frames(5);
  EXPECT_EQ(n->Position(), stopped);
}

TEST_F(RigidBodyTest, HeldBallFollowsItsMovingHolderExactly) {
  Node* holder = nullptr;
  RigidBody* ball = nullptr;
  const Vec3 offset(0.0f, 1.0f, 1.5f);
  Scenes::BuildNow([&](Scene& s) {
    MakeGround(s);
    holder = s.CreateNode("holder");
    Node* body = s.CreateNode("body", holder);  // the ball hangs two levels down
    body->SetLocalPosition({0.0f, 0.5f, 0.0f});
    ball = MakeBall(s, Vec3(0.0f), "held");
    ball->GetNode()->SetParent(body, false);
    ball->GetNode()->SetLocalPosition(offset);
    ball->isKinematic = true;
    // At the ball's height, 0.5 + 1.0 = 1.5, and around the point the holder reaches in the last
    // frame, so the ball comes in late in the walk.
    MakeTrigger(s, "mouth", {12.0f, 1.5f, 12.0f}, 1.0f);
  });
  for (int i = 1; i <= 100; ++i) {
    holder->SetPosition({0.12f * i, 0.0f, 0.12f * i});
    holder->SetEulerAngles({0.0f, 3.0f * i, 0.0f});
    Frames(1);
    // The body node has no rotation of its own, so its 0.5 and the offset simply add up in the
    // holder's space. This gives the expected place without asking the ball's own node.
    const Vec3 expected = holder->TransformPoint(Vec3(0.0f, 0.5f, 0.0f) + offset);
    ASSERT_EQ(ball->Position(), ball->GetNode()->Position());
    for (int k = 0; k < 3; ++k) ASSERT_NEAR(ball->Position()[k], expected[k], 1e-5f) << "frame " << i;
  }
  EXPECT_EQ(EntriesOf("mouth"), 1) << "a carried ball still triggers";
}

TEST_F(RigidBodyTest, SceneLoadsTakeDestroyedObjectsOutOfThePhysics) {
  Scenes::Register(90, "many", [](Scene& s) {
    MakeGround(s);
    MakeBall(s, {0.0f, 0.5f, 0.0f});  // starts touching the trigger below
    MakeTrigger(s, "spot", {0.0f, 0.0f, 0.0f}, 1.0f);
    Node* keep = s.CreateNode("kept");
    keep->AddComponent<BoxCollider>();
    keep->KeepAcrossLoads();
  });
  Scenes::Register(91, "one", [](Scene& s) { MakeGround(s); });
  Scenes::LoadNow(90);
  Frames(2);
  EXPECT_EQ(Physics::World().ObjectCount(), 4);
  EXPECT_EQ(EntriesOf("spot"), 1);
  // The ball and the trigger still overlap when their scene goes, so a live contact has to be
  // dropped along with the objects.
  Scenes::Load(91);
  Frames(2);
  EXPECT_EQ(Physics::World().ObjectCount(), 2) << "the new ground and the kept box";
}

}  // namespace
