// Character moves against static geometry.
#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Moves a capsule character through small scenes and checks where it ends and whether it counts as
// grounded. Each scene is built inside Scenes::BuildNow, which fills the controller pointer the
// test then drives with Move. A move is a displacement, not a velocity, and no frames are stepped
// between moves.
class CharacterControllerTest : public PhysicsTest {};

// The size is the full extent, so a wall one unit thick at x = 5.5 has its face at x = 5.
Node* MakeWall(Scene& s, const Vec3& at, const Vec3& size, const std::string& name = "wall") {
  Node* n = s.CreateNode(name);
  n->SetPosition(at);
  n->AddComponent<BoxCollider>()->size = size;
  return n;
}

CharacterController* MakeCharacter(Scene& s, const Vec3& at) {
  Node* n = s.CreateNode("walker");
  n->SetPosition(at);
  auto* cc = n->AddComponent<CharacterController>();
  cc->radius = 0.5f;
  cc->height = 2.0f;
  cc->center = {0.0f, 1.0f, 0.0f};  // feet at the node's origin
  return cc;
}

// A hundred moves of 0.1 ask for 10 units in both x and z. The radius of 0.5 holds x at 4.5 in
// front of the face at 5, while z still reaches 10. The wall runs from z = -20 to 20, so the
// character never slides past its end.
TEST_F(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt) {
  CharacterController* cc = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    MakeGround(s);
    MakeWall(s, {5.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 40.0f});  // face at x = 5
    cc = MakeCharacter(s, {0.0f, 0.0f, 0.0f});
  });
  Node* n = cc->GetNode();
  for (int i = 0; i < 100; ++i) {
    cc->Move({0.1f, 0.0f, 0.1f});
    ASSERT_LE(n->Position().x, 4.5f + 1e-3f) << "never into the wall";
  }
  EXPECT_NEAR(n->Position().x, 4.5f, 0.03f) << "pressed against the wall";
  EXPECT_NEAR(n->Position().z, 10.0f, 0.05f) << "the sideways part of each move is kept";
  EXPECT_NEAR(n->Position().y, 0.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, GroundedOnlyWhenAMoveEndsOnTheGround) {
  struct Case {
    const char* name;
    float startY;
    Vec3 move;
    bool grounded;
    float endY;
  };
  // Being close to the ground is not enough: the last case ends 0.01 above it without a downward
  // part and is not grounded. The first asks for a drop of 1 from 0.3 and must stop at 0.
  const Case cases[] = {
      {"falls onto the ground", 0.3f, {0.2f, -1.0f, 0.0f}, true, 0.0f},
      {"walks on it with gravity", 0.0f, {0.5f, -0.2f, 0.0f}, true, 0.0f},
      {"moves in the air", 5.0f, {0.5f, -0.2f, 0.0f}, false, 4.8f},
      {"walks without pressing down", 0.01f, {0.5f, 0.0f, 0.0f}, false, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterController* cc = nullptr;
    Scenes::BuildNow([&](Scene& s) {
      MakeGround(s);
      cc = MakeCharacter(s, {0.0f, c.startY, 0.0f});
      // A trigger in the way is not an obstacle.
      MakeTrigger(s, "pickup", {0.3f, c.startY + 1.0f, 0.0f}, 0.5f);
    });
    cc->Move(c.move);
    EXPECT_EQ(cc->isGrounded, c.grounded);
    EXPECT_NEAR(cc->GetNode()->Position().y, c.endY, 0.02f);
    // The trigger lies across the path at x = 0.3, so a full sideways move shows it did not block.
    EXPECT_NEAR(cc->GetNode()->Position().x, c.move.x, 0.02f);
    Application::Shutdown();
  }
}

}  // namespace
