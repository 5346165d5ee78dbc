// Animators that move nodes: a board whose markers take up arrangements by state name.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateListController.h"
#include "tests/support/TestSupport.h"

namespace {
// Builds small node trees (squad, Board, markers), bakes clips whose tracks address markers by
// path from the animated node, and hands the clips to a StateListController inside an Animator.
// The tests then play states by name, step the application in 0.02 s frames and compare the
// markers' local positions with the ones the clip's keys give.
class NodeAnimatorTest : public EngineTest {};

// Every track has a single position key at time 0 and no rotation keys, so the clip is a still
// arrangement: marker i stands at (spread * i, 0, 1), which puts marker 3 at x = 6 for a spread of
// 2. It always has 11 tracks, however many markers the tree has.
NodeClip Arrangement(const std::string& name, float spread) {
  NodeClipKeys keys{name, 0.5f, false, {}};
  for (int i = 0; i < 11; ++i)
    keys.tracks.push_back({"Board/Marker" + std::to_string(i), false, {{0.0f, {spread * static_cast<float>(i), 0, 1}}}, {}});
  return NodeClip(keys);
}

TEST_F(NodeAnimatorTest, ABoardMovesItsMarkersByStateName) {
  Node* squad = Node::Create("squad");
  Node* board = Node::Create("Board", squad);
  std::vector<Node*> markers;
  for (int i = 0; i < 11; ++i) {
    markers.push_back(Node::Create("Marker" + std::to_string(i), board));
    markers.back()->SetLocalPosition({0, 0, -5});
    markers.back()->SetLocalEulerAngles({0, 30, 0});
  }
  std::vector<NodeClip> clips;
  clips.push_back(Arrangement("close", 1.0f));
  clips.push_back(Arrangement("wide", 2.0f));
  Animator* a = squad->AddComponent<Animator>(std::make_unique<StateListController>(std::move(clips)));

  Application::RunFrames(5, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "");
  EXPECT_EQ(markers[3]->LocalPosition(), Vec3(0, 0, -5)) << "nothing moves before a state is played";

  a->Play("wide", 0.4f);
  // Ten frames are 0.2 s, half of the 0.4 s blend, so marker 3 must be strictly between x = 0 and
  // x = 6.
  Application::RunFrames(10, 0.02f);
  const Vec3 mid = markers[3]->LocalPosition();
  EXPECT_GT(mid.x, 0.5f);
  EXPECT_LT(mid.x, 5.5f) << "gliding, not jumping";
  // With these the state has run 0.8 s, past both the blend and the 0.5 s clip.
  Application::RunFrames(30, 0.02f);
  EXPECT_NEAR(glm::length(markers[3]->LocalPosition() - Vec3(6, 0, 1)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(markers[10]->LocalPosition() - Vec3(20, 0, 1)), 0.0f, 1e-4f);
  EXPECT_NEAR(markers[3]->LocalEulerAngles().y, 30.0f, 1e-3f) << "rotation is not animated, so it is left alone";
  EXPECT_EQ(a->NormalizedTime(), 1.0f) << "a one-shot state holds its end";

  // An unknown name is logged once and changes nothing: "wide" stays current and the markers keep
  // its arrangement.
  a->Play("missing");
  EXPECT_EQ(Log::Count("Animator 'squad' has no state named 'missing'"), 1);
  Application::RunFrames(10, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "wide");
  EXPECT_NEAR(glm::length(markers[3]->LocalPosition() - Vec3(6, 0, 1)), 0.0f, 1e-4f);

  // With no blend time, a single step has to land on the new arrangement.
  a->Play("close", 0.0f);
  Application::Step(0.02f);
  EXPECT_NEAR(glm::length(markers[3]->LocalPosition() - Vec3(3, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(NodeAnimatorTest, MissingOrDestroyedTargetsAreSkipped) {
  Node* squad = Node::Create("squad");
  Node* board = Node::Create("Board", squad);
  Node* kept = Node::Create("Marker0", board);
  Node* doomed = Node::Create("Marker1", board);
  std::vector<NodeClip> clips;
  clips.push_back(Arrangement("close", 1.0f));  // Marker2..10 do not exist
  // The second argument names the state to start in, so the markers are placed without a call to
  // Play.
  Animator* a = squad->AddComponent<Animator>(std::make_unique<StateListController>(std::move(clips), "close"));
  Application::Step(0.02f);
  EXPECT_TRUE(Log::Contains("Animator 'squad' finds no node 'Board/Marker2' for clip 'close'"));
  EXPECT_NEAR(glm::length(doomed->LocalPosition() - Vec3(1, 0, 1)), 0.0f, 1e-4f);
  Node::Destroy(doomed);
  Application::RunFrames(3, 0.02f);
  // Playing again after the node is gone makes the blend run over a clip that still has a track
  // for it.
  a->Play("close", 0.1f);
  Application::RunFrames(10, 0.02f);
  EXPECT_NEAR(glm::length(kept->LocalPosition() - Vec3(0, 0, 1)), 0.0f, 1e-4f);
}
}  // namespace
