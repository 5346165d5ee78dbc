// The ball holder's dribble: the holder's offset by the integer "speed".
#include <algorithm>

#include "engine/anim/Animator.h"
#include "game/content/DribbleController.h"
#include "tests/support/TestSupport.h"

namespace {
// Drives an animator on the node that holds the ball and measures how far the holder moves from
// its rest position at different integer speeds. The ball is the holder's child, so it is carried
// along. One player, holder and animator serve all measurements, so each begins in the state the
// previous one left behind.
class DribbleControllerTest : public EngineTest {};

struct Reach {
  float forward = 0.0f, back = 0.0f, up = 0.0f;
};

TEST_F(DribbleControllerTest, SpeedMovesTheHolderAndItsBall) {
  const Vec3 rest{0.0f, 0.11f, 0.45f};
  Node* player = Node::Create("player");
  player->SetPosition({3, 0, 7});
  player->SetEulerAngles({0, 90, 0});
  Node* holder = Node::Create("holder", player);
  holder->SetLocalPosition(rest);
  Node* ball = Node::Create("Ball", holder);
  Animator* a = holder->AddComponent<Animator>(std::make_unique<DribbleController>());

  auto measure = [&](int speed) {
    a->SetInteger("speed", speed);
    // These 0.4 s are not measured, so the blend from the previous speed cannot leak into the
    // extremes. The loop below then samples 1.2 s.
    Application::RunFrames(20, 0.02f);  // through the fade
    Reach r;
    for (int i = 0; i < 60; ++i) {
      Application::Step(0.02f);
      const Vec3 off = holder->LocalPosition() - rest;
      // The extremes start at zero, so forward and up cannot go negative and back cannot go
      // positive.
      r.forward = std::max(r.forward, off.z);
      r.back = std::min(r.back, off.z);
      r.up = std::max(r.up, off.y);
      EXPECT_NEAR(glm::length(ball->Position() - holder->Position()), 0.0f, 1e-4f) << "the ball rides on the holder";
    }
    return r;
  };
  // Declarators are evaluated left to right, so sprint is measured last and the state name checked
  // below belongs to speed 16.
  const Reach still = measure(0), jog = measure(9), sprint = measure(16);
  EXPECT_LT(still.forward, 1e-4f) << "speed 0 keeps the ball at the feet";
  EXPECT_GT(still.back, -1e-4f);
  EXPECT_LT(still.up, 1e-4f);
  EXPECT_GT(jog.forward, 0.25f);
  EXPECT_GT(jog.up, 0.02f);
  EXPECT_GT(jog.back, -0.02f) << "never behind the feet";
  EXPECT_GT(sprint.forward, jog.forward + 0.2f);
  EXPECT_EQ(a->CurrentStateName(), DribbleController::kStates[2]);
  // Exact equality needs speeds 1 and 9 to give the same motion sampled at the same phases, not
  // merely a similar one.
  EXPECT_EQ(measure(1).forward, jog.forward) << "any speed from 1 jogs";
  // Forward is the player's forward: world +x here.
  EXPECT_GT(ball->Position().x, 3.0f);
  const Reach back = measure(0);
  EXPECT_LT(back.forward, 1e-4f) << "and back to the feet";
}

}  // namespace
