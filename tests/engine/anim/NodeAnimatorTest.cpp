// Animators that move nodes: the ball holder's dribble and a formation board's states.
#include <string>
#include <vector>

#include "engine/anim/DribbleController.h"
#include "engine/anim/StateListController.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
class NodeAnimatorTest : public EngineTest {};

struct Reach {
  float forward = 0.0f, back = 0.0f, up = 0.0f;
};

TEST_F(NodeAnimatorTest, DribbleSpeedMovesTheHolderAndItsBall) {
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
    Application::RunFrames(20, 0.02f);  // through the fade
    Reach r;
    for (int i = 0; i < 60; ++i) {
      Application::Step(0.02f);
      const Vec3 off = holder->LocalPosition() - rest;
      r.forward = std::max(r.forward, off.z);
      r.back = std::min(r.back, off.z);
      r.up = std::max(r.up, off.y);
      EXPECT_NEAR(glm::length(ball->Position() - holder->Position()), 0.0f, 1e-4f) << "the ball rides on the holder";
    }
    return r;
  };
  const Reach still = measure(0), jog = measure(9), sprint = measure(16);
  EXPECT_LT(still.forward, 1e-4f) << "speed 0 keeps the ball at the feet";
  EXPECT_GT(still.back, -1e-4f);
  EXPECT_LT(still.up, 1e-4f);
  EXPECT_GT(jog.forward, 0.25f);
  EXPECT_GT(jog.up, 0.02f);
  EXPECT_GT(jog.back, -0.02f) << "never behind the feet";
  EXPECT_GT(sprint.forward, jog.forward + 0.2f);
  EXPECT_EQ(a->CurrentStateName(), DribbleController::kStates[2]);
  EXPECT_EQ(measure(1).forward, jog.forward) << "any speed from 1 jogs";
  // Forward is the player's forward: world +x here.
  EXPECT_GT(ball->Position().x, 3.0f);
  const Reach back = measure(0);
  EXPECT_LT(back.forward, 1e-4f) << "and back to the feet";
}

NodeClip Formation(const std::string& name, float spread) {
  NodeClipKeys keys{name, 0.5f, false, {}};
  for (int i = 0; i < 11; ++i)
    keys.tracks.push_back({"Board/Marker" + std::to_string(i), false, {{0.0f, {spread * static_cast<float>(i), 0, 1}}}, {}});
  return NodeClip(keys);
}

TEST_F(NodeAnimatorTest, FormationBoardMovesItsMarkersByStateName) {
  Node* squad = Node::Create("squad");
  Node* board = Node::Create("Board", squad);
  std::vector<Node*> markers;
  for (int i = 0; i < 11; ++i) {
    markers.push_back(Node::Create("Marker" + std::to_string(i), board));
    markers.back()->SetLocalPosition({0, 0, -5});
    markers.back()->SetLocalEulerAngles({0, 30, 0});
  }
  std::vector<NodeClip> clips;
  clips.push_back(Formation("442", 1.0f));
  clips.push_back(Formation("433", 2.0f));
  Animator* a = squad->AddComponent<Animator>(std::make_unique<StateListController>(std::move(clips)));

  Application::RunFrames(5, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "");
  EXPECT_EQ(markers[3]->LocalPosition(), Vec3(0, 0, -5)) << "nothing moves before a state is played";

  a->Play("433", 0.4f);
  Application::RunFrames(10, 0.02f);
  const Vec3 mid = markers[3]->LocalPosition();
  EXPECT_GT(mid.x, 0.5f);
  EXPECT_LT(mid.x, 5.5f) << "gliding, not jumping";
  Application::RunFrames(30, 0.02f);
  EXPECT_NEAR(glm::length(markers[3]->LocalPosition() - Vec3(6, 0, 1)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(markers[10]->LocalPosition() - Vec3(20, 0, 1)), 0.0f, 1e-4f);
  EXPECT_NEAR(markers[3]->LocalEulerAngles().y, 30.0f, 1e-3f) << "rotation is not animated, so it is left alone";
  EXPECT_EQ(a->NormalizedTime(), 1.0f) << "a one-shot state holds its end";

  a->Play("999");
  EXPECT_EQ(Log::Count("Animator 'squad' has no state named '999'"), 1);
  Application::RunFrames(10, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "433");
  EXPECT_NEAR(glm::length(markers[3]->LocalPosition() - Vec3(6, 0, 1)), 0.0f, 1e-4f);

  a->Play("442", 0.0f);
  Application::Step(0.02f);
  EXPECT_NEAR(glm::length(markers[3]->LocalPosition() - Vec3(3, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(NodeAnimatorTest, MissingOrDestroyedTargetsAreSkipped) {
  Node* squad = Node::Create("squad");
  Node* board = Node::Create("Board", squad);
  Node* kept = Node::Create("Marker0", board);
  Node* doomed = Node::Create("Marker1", board);
  std::vector<NodeClip> clips;
  clips.push_back(Formation("442", 1.0f));  // Marker2..10 do not exist
  Animator* a = squad->AddComponent<Animator>(std::make_unique<StateListController>(std::move(clips), "442"));
  Application::Step(0.02f);
  EXPECT_TRUE(Log::Contains("Animator 'squad' finds no node 'Board/Marker2' for clip '442'"));
  EXPECT_NEAR(glm::length(doomed->LocalPosition() - Vec3(1, 0, 1)), 0.0f, 1e-4f);
  Node::Destroy(doomed);
  Application::RunFrames(3, 0.02f);
  a->Play("442", 0.1f);
  Application::RunFrames(10, 0.02f);
  EXPECT_NEAR(glm::length(kept->LocalPosition() - Vec3(0, 0, 1)), 0.0f, 1e-4f);
}
}  // namespace
