// The football on the pitch: it bounces lower each time, rests on its radius, and a
// rolled ball stops within a football-like distance.
#include <vector>

#include "game/ball/BallMaterial.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// The match ball, as the physics fixture builds a sphere.
constexpr SphereSpec kFootball{ball::kRadius, ball::kMass, ball::kDrag, ball::kAngularDrag, ball::kSurface};

class BallMaterialTest : public PhysicsTest {};

TEST_F(BallMaterialTest, DroppedBallBouncesLowerEachTimeAndComesToRest) {
  const float drop = 10.0f;
  RigidBody* ball = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    MakeGround(s, ball::kPitchSurface);
    ball = MakeBall(s, {0.0f, ball::kRadius + drop, 0.0f}, "ball", kFootball);
  });
  Node* n = ball->GetNode();
  std::vector<float> apexes;  // heights of the ball's bottom at each rebound's top
  float lastVy = 0.0f;
  long long frames = 0;
  for (; frames < 1000 && !ball->IsSleeping(); ++frames) {
    Frames(1);
    const float vy = ball->Velocity().y;
    if (lastVy > 0.0f && vy <= 0.0f) apexes.push_back(n->Position().y - ball::kRadius);
    lastVy = vy;
  }
  ASSERT_GE(apexes.size(), 3u);
  for (size_t i = 1; i < apexes.size(); ++i) EXPECT_LT(apexes[i], apexes[i - 1]) << "rebound " << i;
  // Turf gives back 30-50 % of the height; the air takes a little on the way.
  EXPECT_GT(apexes[0] / drop, 0.25f);
  EXPECT_LT(apexes[0] / drop, 0.5f);
  EXPECT_TRUE(ball->IsSleeping()) << "still bouncing after " << frames << " frames";
  EXPECT_LT(frames, 500) << "a ball settles within seconds";
  EXPECT_NEAR(n->Position().y, ball::kRadius, 0.005f);
}

TEST_F(BallMaterialTest, RolledBallStopsWithinAPlausibleDistance) {
  struct Case {
    float speed;
    float minDistance, maxDistance;  // a gentle roll goes a few metres, a firm pass ~40 m
    float maxSeconds;
  };
  for (const Case& c : {Case{10.0f, 10.0f, 30.0f, 8.0f}, Case{30.0f, 70.0f, 130.0f, 14.0f}}) {
    SCOPED_TRACE(c.speed);
    RigidBody* ball = nullptr;
    Scenes::BuildNow([&](Scene& s) {
      MakeGround(s, ball::kPitchSurface);
      ball = MakeBall(s, {0.0f, ball::kRadius, -100.0f}, "ball", kFootball);
    });
    Frames(5);
    ball->SetVelocity({0.0f, 0.0f, c.speed});
    const float start = ball->GetNode()->Position().z;
    float seconds = 0.0f;
    while (seconds < 30.0f && glm::length(ball->Velocity()) > 0.01f) {
      Frames(1);
      seconds += Time::kFixedStep;
    }
    const float distance = ball->GetNode()->Position().z - start;
    EXPECT_GT(distance, c.minDistance);
    EXPECT_LT(distance, c.maxDistance);
    EXPECT_LT(seconds, c.maxSeconds);
    EXPECT_NEAR(ball->GetNode()->Position().y, ball::kRadius, 0.005f) << "it rolls, it does not hop";
    Application::Shutdown();
  }
}

}  // namespace
