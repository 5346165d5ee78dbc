// Scene-graph poses: handedness, re-parenting that keeps the world pose, LookAt.
#include <cmath>
#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "tests/support/TestSupport.h"

namespace {
// Checks the pose arithmetic of scene nodes: the direction of yaw, local against world poses,
// cached world poses, LookAt and child lists. The tests build small trees with Node::Create, move
// one node and read the effect on another. Vectors are compared component by component with the
// helper here, within 1e-4 unless a test passes a looser bound.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class NodeTest : public EngineTest {};

TEST_F(NodeTest, PositiveYawTurnsForwardTowardRight) {
  Node* n = Node::Create("n");
  n->SetEulerAngles({0, 90, 0});
  ExpectNear(n->Forward(), {1, 0, 0});
  // At yaw 0 forward is +z and right is +x. A quarter turn takes +z to +x and +x to -z, so a
  // flipped sign or handedness fails here.
  ExpectNear(n->Right(), {0, 0, -1});
  EXPECT_NEAR(math::YawOf(n->Forward()), 90.0f, 1e-3f);
  ExpectNear(n->EulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST_F(NodeTest, ChildFollowsParentAndSetParentKeepsWorldPose) {
  Node* holder = Node::Create("holder");
  holder->SetPosition({10, 0, 5});
  holder->SetEulerAngles({0, 90, 0});
  Node* ball = Node::Create("ball");
  ball->SetPosition({12, 1, 5});
  ball->SetParent(holder, true);
  ExpectNear(ball->Position(), {12, 1, 5});
  // The world offset is (12,1,5) - (10,0,5) = (2,1,0); its 2 along x becomes local z, its height
  // stays.
  ExpectNear(ball->LocalPosition(), {0, 1, 2});  // world +x is the holder's forward
  holder->SetPosition({0, 0, 0});
  ExpectNear(ball->Position(), {2, 1, 0});
  ball->SetParent(nullptr, true);
  ExpectNear(ball->Position(), {2, 1, 0});
  holder->SetPosition({50, 0, 50});
  ExpectNear(ball->Position(), {2, 1, 0});
  ExpectNear(holder->InverseTransformPoint(holder->TransformPoint({1, 2, 3})), {1, 2, 3});
}

// A setter handed the value already held may skip work, but the skip must not leave stale cached
// poses below it. Nor may it rest on == alone, which calls 0.0 and -0.0 equal.
TEST_F(NodeTest, SettingTheSamePoseKeepsWorldPosesRightAndAZeroOfTheOtherSignIsStored) {
  Node* root = Node::Create("root");
  Node* mid = Node::Create("mid", root);
  Node* leaf = Node::Create("leaf", mid);
  mid->SetLocalPosition({0, 0, 2});
  leaf->SetLocalPosition({1, 0, 0});
  struct Case {
    const char* setter;
    std::function<void()> setSame;
  };
  const Case cases[] = {
      {"SetLocalPosition", [&] { mid->SetLocalPosition(mid->LocalPosition()); }},
      {"SetLocalRotation", [&] { mid->SetLocalRotation(mid->LocalRotation()); }},
      {"SetLocalScale", [&] { mid->SetLocalScale(mid->LocalScale()); }},
      {"SetPosition", [&] { mid->SetPosition(mid->Position()); }},
      {"SetRotation", [&] { mid->SetRotation(mid->Rotation()); }},
  };
  float yaw = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setter);
    ExpectNear(leaf->Position(), root->Position() + root->Rotation() * Vec3(1, 0, 2));  // caches the world poses
    c.setSame();
    // The parent moves afterwards: the subtree must follow it.
    yaw += 90.0f;
    // First round: yaw 90 turns the leaf's offset (1,0,2) into (2,0,-1), so the leaf lands at
    // (92,1,-91).
    root->SetEulerAngles({0, yaw, 0});
    root->SetPosition({yaw, 1, -yaw});
    ExpectNear(leaf->Position(), Vec3(yaw, 1, -yaw) + glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)) * Vec3(1, 0, 2));
  }
  mid->SetLocalPosition({0.0f, 0, 2});
  mid->SetLocalPosition({-0.0f, 0, 2});
  EXPECT_TRUE(std::signbit(mid->LocalPosition().x));
  root->SetPose({0, 0, 0}, Quat(1, 0, 0, 0));
  mid->SetLocalScale({-0.0f, 1, 1});
  EXPECT_TRUE(std::signbit(mid->LocalScale().x));
  ExpectNear(leaf->Position(), {0, 0, 2});  // the leaf's x collapses with the scale
}

TEST_F(NodeTest, LookAtPointsForwardAtTheTargetAndIgnoresItsOwnPosition) {
  Node* n = Node::Create("n");
  n->SetPosition({1, 0, 1});
  n->LookAt({1, 0, -9});
  ExpectNear(n->Forward(), {0, 0, -1});
  const Quat before = n->Rotation();
  // The direction to its own position has zero length and cannot be normalised, so the old
  // rotation has to stay.
  n->LookAt(n->Position());
  EXPECT_TRUE(glm::all(glm::epsilonEqual(glm::vec4(before.x, before.y, before.z, before.w),
                                         glm::vec4(n->Rotation().x, n->Rotation().y, n->Rotation().z, n->Rotation().w),
                                         1e-6f)));
}

TEST_F(NodeTest, ChildrenKeepOrderAndBadIndexIsLoggedNotFatal) {
  Node* p = Node::Create("p");
  Node* a = Node::Create("a", p);
  Node* b = Node::Create("b", p);
  EXPECT_EQ(p->ChildCount(), 2);
  EXPECT_EQ(p->GetChild(0), a);
  EXPECT_EQ(p->GetChild(1), b);
  EXPECT_EQ(p->GetChild(2), nullptr);
  EXPECT_FALSE(Log::Captured().empty());
  EXPECT_EQ(b->Root(), p);
  // b is p's child; accepting this would leave a ring without a root.
  p->SetParent(b);  // a cycle is refused
  EXPECT_EQ(p->Parent(), nullptr);
}
}  // namespace
