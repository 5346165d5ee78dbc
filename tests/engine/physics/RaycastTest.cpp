// Ray casts: the closest solid collider, never a trigger.
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// Builds one scene with a ground, a trigger, a ball, a body of two colliders and a scaled box,
// then casts rays from a table into it. Each hit is checked for collider, point, normal and
// distance. The objects stand apart in x, so each ray meets only the ones its case is about.
class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, FindsTheClosestSolidCollider) {
  BoxCollider* ground = nullptr;
  Collider* ballSphere = nullptr;
  BoxCollider* bodyBox = nullptr;
  BoxCollider* scaled = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    ground = MakeGround(s);
    MakeTrigger(s, "pickup", {3.0f, 5.0f, -4.0f}, 1.0f);
    ballSphere = MakeBall(s, {-10.0f, 5.0f, 0.0f})->GetComponent<SphereCollider>();
    // A body of two colliders: the ray must name the one it hits.
    Node* cart = s.CreateNode("cart");
    cart->SetPosition({20.0f, 5.0f, 0.0f});
    cart->AddComponent<SphereCollider>();
    bodyBox = cart->AddComponent<BoxCollider>();
    // Moves the box three units along z, away from the sphere on the same node, so a ray down at z
    // = 3 meets only the box.
    bodyBox->center = {0.0f, 0.0f, 3.0f};
    cart->AddComponent<RigidBody>()->useGravity = false;
    // Shapes take their node's scale.
    Node* plank = s.CreateNode("plank");
    plank->SetPosition({40.0f, 1.0f, 0.0f});
    // Stretches the box to x from 35 to 45. The ray at x = 44 would miss it without the scale.
    plank->SetLocalScale({10.0f, 1.0f, 1.0f});
    scaled = plank->AddComponent<BoxCollider>();
  });
  struct Case {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    Collider** expected;  // null: no hit
    Vec3 point;
    Vec3 normal;
  };
  // The table holds addresses of Collider pointers, and the address of a BoxCollider pointer does
  // not convert to that type, hence these copies. They are taken after BuildNow has filled the
  // originals.
  Collider* groundCollider = ground;
  Collider* boxCollider = bodyBox;
  Collider* scaledCollider = scaled;
  // The first direction has length 2, yet the expected distance is the true 10 units, so the
  // length must not scale the result. The second ray needs 10 units to reach the ground and is
  // given 9.5. The ball's top is at 5 + 0.85 = 5.85, which is 4.15 below the origin.
  const Case cases[] = {
      {"straight down through a trigger", {3.0f, 10.0f, -4.0f}, {0.0f, -2.0f, 0.0f}, 100.0f, &groundCollider,
       {3.0f, 0.0f, -4.0f}, {0.0f, 1.0f, 0.0f}},
      {"too short", {3.0f, 10.0f, -4.0f}, {0.0f, -1.0f, 0.0f}, 9.5f, nullptr, {}, {}},
      {"a ball first", {-10.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, &ballSphere,
       {-10.0f, 5.0f + kSphere.radius, 0.0f}, {0.0f, 1.0f, 0.0f}},
      {"the offset box of a body", {20.0f, 10.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, &boxCollider,
       {20.0f, 5.5f, 3.0f}, {0.0f, 1.0f, 0.0f}},
      {"a scaled box", {44.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, &scaledCollider,
       {44.0f, 1.0f, -0.5f}, {0.0f, 0.0f, -1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, &hit);
    ASSERT_EQ(found, c.expected != nullptr);
    // On a miss there is no hit to compare, and the expected pointer is null and must not be read.
    if (!found) continue;
    EXPECT_EQ(hit.collider, *c.expected);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(hit.point[k], c.point[k], 1e-3f);
      EXPECT_NEAR(hit.normal[k], c.normal[k], 1e-3f);
    }
    EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 1e-3f);
  }
  // A zero direction gives no hit and a log line, even with the origin on the ground's top face.
  EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), Vec3(0.0f), 10.0f));
  EXPECT_TRUE(Log::Contains("Physics::Raycast: the direction is zero"));
}

}  // namespace
