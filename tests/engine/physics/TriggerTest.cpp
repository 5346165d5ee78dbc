// Trigger entries: when they fire, to whom, and what callbacks may do to the bodies.
#include <cmath>
#include <functional>
#include <utility>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Moves balls and triggers into each other and checks which OnTriggerEnter calls follow. Nodes
// that carry an EntryRecorder add to the fixture's shared entries list, which holds the receiver,
// the other side and the frame, and EntriesOf counts it by node name. Tests with several cases
// clear that list and shut the application down between cases, because one fixture object serves
// the whole loop. A change to a node or collider shows up in the list after Frames has run the
// steps.
class TriggerTest : public PhysicsTest {};

// A kinematic ball the test moves by hand.
RigidBody* MakeCarriedBall(Scene& s, const Vec3& at, float radius) {
  Node* n = s.CreateNode("ball");
  n->SetPosition(at);
  n->AddComponent<SphereCollider>()->radius = radius;
  n->AddComponent<EntryRecorder>();
  auto* rb = n->AddComponent<RigidBody>();
  // Kinematic, so the node's position alone decides where the ball is; neither gravity nor
  // contacts shift it between frames.
  rb->isKinematic = true;
  return rb;
}

TEST_F(TriggerTest, EntryFiresOnRealContactOncePerEntryToBothNodes) {
  // A character's body capsule and a ball coming in along the ground's diagonal.
  CapsuleCollider* body = nullptr;
  RigidBody* ball = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    Node* n = s.CreateNode("body");
    body = n->AddComponent<CapsuleCollider>();
    body->radius = 0.5f;
    body->height = 2.0f;
    body->isTrigger = true;
    n->AddComponent<EntryRecorder>();
    ball = MakeCarriedBall(s, {3.0f, 0.0f, 3.0f}, 0.5f);
  });
  // The bounding boxes overlap from s = 1, the shapes touch only from s = 1 / sqrt(2);
  // Bullet's manifold holds points up to 0.02 apart, several of these small steps early.
  const float touchAt = 1.0f / std::sqrt(2.0f);
  // The radii add up to 1 and the ball's distance is s * sqrt(2), hence the touch at s = 0.707.
  // One step of 0.002 in s closes 0.0028, so an entry fired at a gap of 0.02 would be about seven
  // frames early and fail the tolerance of one frame. -1 means no contact yet.
  long long expectedFrame = -1;
  // Runs from outside the bounding boxes, through the capsule and out on the far side, so a
  // repeated entry while inside or on leaving would show in the count.
  for (float s = 1.2f; s > -1.5f; s -= 0.002f) {
    ball->GetNode()->SetPosition({s, 0.0f, s});
    Frames(1);
    if (expectedFrame < 0 && std::abs(s) <= touchAt) expectedFrame = Time::FrameCount();
  }
  ASSERT_EQ(entries.size(), 2u) << "one entry, seen by both nodes, while passing through";
  // The order is part of the check: the trigger's node hears of the entry before the ball's node.
  EXPECT_EQ(entries[0].receiver, "body");
  EXPECT_EQ(entries[0].otherCollider, ball->GetComponent<SphereCollider>());
  EXPECT_EQ(entries[1].receiver, "ball");
  EXPECT_EQ(entries[1].otherCollider, body);
  EXPECT_NEAR(entries[0].frame, expectedFrame, 1) << "at the first step of real contact";
  EXPECT_EQ(entries[1].frame, entries[0].frame);

  // Out, then back in: a new entry.
  ball->GetNode()->SetPosition({0.2f, 0.0f, 0.0f});
  // The sweep ended near (-1.5, 0, -1.5), a distance of 2.1 and thus outside, so the jump to 0.2
  // is a fresh entry. Staying inside for three frames must not add more.
  Frames(3);
  EXPECT_EQ(EntriesOf("body"), 2);
  EXPECT_EQ(EntriesOf("ball"), 2);
}

TEST_F(TriggerTest, DisableAndEnableWhileOverlappingEntersAgain) {
  struct Case {
    const char* toggled;
    bool triggerSide;
    int framesOff;
  };
  for (const Case& c : {Case{"trigger", true, 3}, Case{"other collider", false, 3}, Case{"trigger, same frame", true, 0},
                        Case{"other collider, same frame", false, 0}}) {
    SCOPED_TRACE(c.toggled);
    entries.clear();
    SphereCollider* gate = nullptr;
    RigidBody* ball = nullptr;
    Scenes::BuildNow([&](Scene& s) {
      gate = MakeTrigger(s, "gate", Vec3(0.0f), 1.0f);
      ball = MakeCarriedBall(s, Vec3(0.2f, 0.0f, 0.0f), 0.5f);
    });
    Frames(3);
    EXPECT_EQ(EntriesOf("gate"), 1);
    Collider* toggled = c.triggerSide ? static_cast<Collider*>(gate) : ball->GetComponent<SphereCollider>();
    toggled->SetEnabled(false);
    // With framesOff at 0 no step runs between disabling and enabling. The overlap looks unbroken
    // to the physics then, yet it still has to count as a new entry.
    Frames(c.framesOff);
    EXPECT_EQ(EntriesOf("gate"), 1) << "a disabled collider does not trigger";
    toggled->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(EntriesOf("gate"), 2);
    EXPECT_EQ(EntriesOf("ball"), 2);
    Application::Shutdown();
  }
}

TEST_F(TriggerTest, TriggersSeeBodiesAndBodyTriggersSeeStatics) {
  // Each case: a trigger at the origin and an overlapping collider of some kind.
  enum Kind { kStaticSolid, kStaticTrigger, kDynamic, kKinematic };
  struct Case {
    const char* name;
    bool triggerOnBody;
    Kind other;
    bool enters;
  };
  // Two colliders without a body never enter each other, whether the second is solid or a trigger.
  // A body on either side is enough, and a kinematic one counts too.
  const Case cases[] = {
      {"static trigger, dynamic body", false, kDynamic, true},
      {"static trigger, kinematic body", false, kKinematic, true},
      {"static trigger, static solid", false, kStaticSolid, false},
      {"static trigger, another trigger", false, kStaticTrigger, false},
      {"body trigger, static solid", true, kStaticSolid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entries.clear();
    Scenes::BuildNow([&](Scene& s) {
      SphereCollider* t = MakeTrigger(s, "trigger", Vec3(0.0f), 1.0f);
      // Without gravity the trigger's body stays at the origin and keeps its overlap for all the
      // frames that are run.
      if (c.triggerOnBody) t->GetNode()->AddComponent<RigidBody>()->useGravity = false;
      // A body needs a solid shape of its own, far from everything else.
      if (c.triggerOnBody) t->GetNode()->AddComponent<SphereCollider>()->center = {0.0f, 50.0f, 0.0f};
      Node* o = s.CreateNode("other");
      // The centre lies within the trigger's radius of 1, so the two overlap whatever the default
      // sphere radius is.
      o->SetPosition({0.5f, 0.0f, 0.0f});
      auto* sphere = o->AddComponent<SphereCollider>();
      sphere->isTrigger = c.other == kStaticTrigger;
      if (c.other == kDynamic || c.other == kKinematic) {
        auto* rb = o->AddComponent<RigidBody>();
        rb->useGravity = false;
        rb->isKinematic = c.other == kKinematic;
      }
    });
    Frames(3);
    EXPECT_EQ(EntriesOf("trigger"), c.enters ? 1 : 0);
    Application::Shutdown();
  }
}

TEST_F(TriggerTest, TriggerCarriedByAMovingNodeFindsASleepingBall) {
  RigidBody* ball = nullptr;
  Node* runner = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    MakeGround(s);
    ball = MakeBall(s, {0.0f, kSphere.radius, 0.0f});
    runner = s.CreateNode("runner");
    runner->SetPosition({-10.0f, 0.0f, 0.0f});
    // The trigger is a child of the runner, so it moves without being touched itself, and nothing
    // wakes the ball beforehand.
    MakeTrigger(s, "pickup", {0.0f, 1.0f, 0.8f}, 0.6f, runner);
  });
  Application::RunUntil([&] { return ball->IsSleeping(); }, 0.02f, 1000);
  ASSERT_TRUE(ball->IsSleeping());
  ASSERT_TRUE(entries.empty());
  // Stops at the first entry, so the runner's position afterwards is the place of entry. 100 moves
  // of 0.1 lead from x = -10 to 0, level with the ball, which is enough to reach it.
  for (int i = 0; i < 100 && entries.empty(); ++i) {
    runner->Translate({0.1f, 0.0f, 0.0f});
    Frames(1);
  }
  ASSERT_EQ(EntriesOf("pickup"), 1);
  EXPECT_EQ(entries[0].other, "ball");
  // Entry when the pickup sphere (at z 0.8, y 1) first touches the ball.
  const float reach = std::sqrt(std::pow(0.6f + kSphere.radius, 2.0f) - 0.8f * 0.8f - 0.15f * 0.15f);
  // The reach along x is what Pythagoras leaves of the summed radii after the z distance of 0.8
  // and the height difference of 0.15. That last number depends on the pickup's height of 1 and
  // the ball's radius, so it must change with them. The tolerance is one move of the runner.
  EXPECT_NEAR(runner->Position().x, -reach, 0.1f);
}

TEST_F(TriggerTest, CallbacksMayDisableReparentOrDestroyTheBodies) {
  // Two triggers that the ball enters in the same step; the first one's owner acts.
  enum Action { kDisableOwnTrigger, kDisableBallCollider, kDestroyBall, kPickUpBall, kDestroyOwnNode };
  struct Case {
    const char* name;
    Action action;
    int first, second, ball;  // entries each node then sees
  };
  // The counts rely on "first" being handled before "second". Disabling or destroying the ball
  // cancels its own call for the current entry and the whole second entry. Disabling or destroying
  // the trigger does not: the ball still hears of both, hence 2.
  const Case cases[] = {
      {"disable own trigger", kDisableOwnTrigger, 1, 1, 2},
      {"disable the ball's collider", kDisableBallCollider, 1, 0, 0},
      {"destroy the ball", kDestroyBall, 1, 0, 0},
      {"pick the ball up", kPickUpBall, 1, 1, 2},
      {"destroy own node", kDestroyOwnNode, 1, 1, 2},
  };
  struct Actor : Component {
    std::function<void(Collider&)> act;
    void OnTriggerEnter(Collider& other) override {
      // The exchange empties act before the call, so it acts once. The function then runs from a
      // temporary and not from the member, which matters when it destroys the node that owns this
      // Actor.
      if (act) std::exchange(act, nullptr)(other);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entries.clear();
    SphereCollider* first = nullptr;
    RigidBody* ball = nullptr;
    Actor* actor = nullptr;
    Scenes::BuildNow([&](Scene& s) {
      first = MakeTrigger(s, "first", Vec3(0.0f), 1.0f);
      actor = first->GetNode()->AddComponent<Actor>();
      MakeTrigger(s, "second", {0.5f, 0.0f, 0.0f}, 1.0f);
      Node* n = s.CreateNode("ball");
      // Starts far outside both triggers, so nothing fires before act is set.
      n->SetPosition({20.0f, 0.0f, 0.0f});
      n->AddComponent<SphereCollider>()->radius = 0.5f;
      n->AddComponent<EntryRecorder>();
      ball = n->AddComponent<RigidBody>();
      ball->useGravity = false;
    });
    Node* ballNode = ball->GetNode();
    actor->act = [&](Collider& other) {
      switch (c.action) {
        case kDisableOwnTrigger: first->SetEnabled(false); break;
        case kDisableBallCollider: other.SetEnabled(false); break;
        case kDestroyBall: Node::Destroy(other.GetNode()); break;
        case kPickUpBall:
          other.GetNode()->SetParent(first->GetNode());
          ball->SetKinematic(true);
          break;
        case kDestroyOwnNode: Node::Destroy(first->GetNode()); break;
      }
    };
    Frames(1);
    // 0.25 from the centres of both triggers, at 0 and 0.5, so both are entered in the same step.
    ballNode->SetPosition({0.25f, 0.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(EntriesOf("first"), c.first);
    EXPECT_EQ(EntriesOf("second"), c.second);
    EXPECT_EQ(EntriesOf("ball"), c.ball);
    if (c.action == kPickUpBall) {
      // Now a kinematic child, the ball must follow the node alone: 0.25 + 5 = 5.25.
      first->GetNode()->Translate({5.0f, 0.0f, 0.0f});
      Frames(1);
      EXPECT_EQ(ball->Position(), Vec3(5.25f, 0.0f, 0.0f)) << "the picked-up ball goes with its holder";
    }
    Application::Shutdown();
  }
}

}  // namespace
