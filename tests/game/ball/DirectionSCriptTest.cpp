// The aim of a footballer: the unit vector toward its look target and the default target.
#include "game/ball/DirectionSCript.h"
#include "tests/support/TestSupport.h"

namespace {
// Sets up one footballer with an aim component and two nodes it can look at, then checks which
// node is the target and what direction dir() returns. The default target is assigned while the
// scene is built, and the first frame copies it into looktarget. Tests therefore run a frame
// before choosing another target.
struct Aim : EngineTest {
  DirectionSCript* aim = nullptr;
  Node* home = nullptr;
  Node* target = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    Scenes::BuildNow([&](Scene& s) {
      Node* footballer = s.CreateNode("footballer");
      footballer->SetPosition({10, 0, -4});
      home = s.CreateNode("home");
      home->SetPosition({10, 0, 26});
      target = s.CreateNode("target");
      aim = footballer->AddComponent<DirectionSCript>();
      aim->defaultlooktarget = home;
    });
  }
};

TEST_F(Aim, FirstFrameAndResetLookAimAtTheDefaultTarget) {
  EXPECT_EQ(aim->looktarget, nullptr);
  Frames(1);
  EXPECT_EQ(aim->looktarget, home);
  aim->looktarget = target;
  aim->ResetLook();
  EXPECT_EQ(aim->looktarget, home);
}

TEST_F(Aim, DirIsTheUnitVectorTowardTheTargetOrZero) {
  struct Case {
    Vec3 offset;  // target relative to the footballer
    Vec3 expect;
  };
  // The offset is divided by its length: (3, 4, 0) has length 5 and gives (0.6, 0.8, 0). Offsets
  // too short to normalise give zero.
  const Case cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -50}, {0, 0, -1}},
      {{0, 2, 0}, {0, 1, 0}},  // all three axes count
      {{0, 0, 0}, {0, 0, 0}},
      {{0.000004f, 0, 0}, {0, 0, 0}},  // shorter than 0.00001
  };
  Frames(1);
  aim->looktarget = target;
  for (const Case& c : cases) {
    target->SetPosition(aim->GetNode()->Position() + c.offset);
    const Vec3 d = aim->dir();
    EXPECT_NEAR(glm::distance(d, c.expect), 0.0f, 1e-5f) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
  }
}

TEST_F(Aim, NoTargetGivesZeroAndSaysSo) {
  // Cleared before the first frame, so that frame has no default to copy and looktarget stays
  // null.
  aim->defaultlooktarget = nullptr;
  Frames(1);
  Log::ClearCapture();
  EXPECT_EQ(aim->dir(), Vec3(0.0f));
  EXPECT_EQ(Log::Captured().size(), 1u);
}
}  // namespace
