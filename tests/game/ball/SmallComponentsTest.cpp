// The goal-effect pool, self-deactivating effects, the follower and the look-at helper.
#include "game/ball/EffectManager.h"
#include "game/ball/FollowFootball.h"
#include "game/ball/SelfDestroyer.h"
#include "game/players/LookAtSCript.h"
#include "tests/support/TestSupport.h"

namespace {
// Builds small scenes in code, advances simulated time and reads node state, logs and recorded
// sounds back. The fixture's Build makes an inactive template with a SelfDestroyer, gives it to an
// EffectManager along with a pool size, and runs one frame before a test reads the pool. Tests
// then show goals and inspect the entries through the shared fx pointer, which the latest Build
// sets. The sound test runs on a silent backend whose list of calls stands in for audible output.
struct Effects : EngineTest {
  EffectManager* fx = nullptr;
  void Build(int poolSize, float dietimer = 2.0f) {
    Scenes::BuildNow([&](Scene& s) {
      Node* tmpl = s.CreateNode("GoalEffect");
      tmpl->AddComponent<SelfDestroyer>()->dietimer = dietimer;
      tmpl->SetActive(false);
      fx = s.CreateNode("EffectManager")->AddComponent<EffectManager>();
      fx->GoalEffect = tmpl;
      fx->GoalEffectCount = poolSize;
    });
    Frames(1);
  }
  int ActiveCount() const {
    int n = 0;
    for (Node* e : fx->Pool()) n += e->ActiveInHierarchy() ? 1 : 0;
    return n;
  }
};

TEST_F(Effects, PoolSizeDecidesHowManyGoalsShowAnEffect) {
  struct Case {
    int pool, goals, expectActive;
  };
  // With one entry, the second goal finds it still showing, so the count stays at 1. A pool of
  // three shows two and keeps one spare. An empty pool must accept a goal and show nothing.
  for (const Case c : {Case{0, 1, 0}, Case{1, 2, 1}, Case{2, 2, 2}, Case{3, 2, 2}}) {
    // The fixture sets up once per test, not per row, so each row clears the application itself
    // before Build assigns a fresh fx.
    Application::Shutdown();
    Build(c.pool);
    for (int g = 0; g < c.goals; ++g) fx->ShowGoalEffect({0, 1, 120});
    EXPECT_EQ(static_cast<int>(fx->Pool().size()), c.pool);
    EXPECT_EQ(ActiveCount(), c.expectActive) << "pool " << c.pool << ", goals " << c.goals;
  }
}

TEST_F(Effects, ShownEffectIsPlacedTurnedAndFreesItselfAfterItsTimer) {
  Build(1, 2.0f);
  fx->ShowGoalEffect({5, 1, 120});
  Node* e = fx->Pool()[0];
  EXPECT_NEAR(glm::distance(e->Position(), Vec3(5, 1, 120)), 0.0f, 1e-4f);
  // The angle is compared as 270, so an equivalent reading of -90 would fail.
  EXPECT_NEAR(e->EulerAngles().y, 270.0f, 1e-2f);
  // 1.9 s is just short of the 2 s timer and the next 0.2 s reaches 2.1 s, which leaves 0.1 s of
  // slack for frame steps on either side.
  Seconds(1.9);
  EXPECT_TRUE(e->ActiveSelf());
  Seconds(0.2);
  EXPECT_FALSE(e->ActiveSelf());
  fx->ShowGoalEffect({0, 1, 0});
  EXPECT_TRUE(e->ActiveSelf()) << "a freed entry is used again";
}

TEST_F(Effects, ReactivationRestartsTheTimer) {
  Build(1, 2.0f);
  Node* e = fx->Pool()[0];
  e->SetActive(true);
  // A timer left over from the first showing would fire 0.5 s into the second, at 2.0 s overall.
  // The second showing is checked at 1.5 s and again at 2.1 s of its own time.
  Seconds(1.5);
  e->SetActive(false);
  e->SetActive(true);
  Seconds(1.5);
  EXPECT_TRUE(e->ActiveSelf()) << "the first timer must not cut the second showing short";
  Seconds(0.6);
  EXPECT_FALSE(e->ActiveSelf());
}

TEST_F(Effects, FollowerKeepsItsStartHeightAndLookAtFacesTheTarget) {
  Node* ball = nullptr;
  Node* marker = nullptr;
  Node* face = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    ball = s.CreateNode("Ball");
    ball->SetPosition({0, 0.85f, 0});
    marker = s.CreateNode("marker");
    // The marker starts 3.85 - 0.85 = 3 above the ball. With the ball later at y 5, the expected
    // height is still 3, not 5 + 3 = 8.
    marker->SetPosition({0, 3.85f, 0});
    marker->AddComponent<FollowFootball>()->target = ball;
    face = s.CreateNode("face");
    face->SetPosition({10, 0.85f, 0});
    face->AddComponent<LookAtSCript>()->target = ball;
  });
  // This frame has to run before the ball moves, because the follower measures its height on it.
  Frames(1);
  ball->SetPosition({20, 5, -30});
  Frames(1);
  EXPECT_NEAR(marker->Position().x, 20.0f, 1e-4f);
  EXPECT_NEAR(marker->Position().y, 3.0f, 1e-4f) << "the distance at first frame, not the target's height plus it";
  EXPECT_NEAR(marker->Position().z, -30.0f, 1e-4f);
  const Vec3 want = glm::normalize(ball->Position() - face->Position());
  // A dot product above 0.9999 allows an error of less than about one degree.
  EXPECT_GT(glm::dot(face->Forward(), want), 0.9999f);
}

TEST_F(Effects, MissingTargetsAreLoggedNotFollowed) {
  Scenes::BuildNow([&](Scene& s) {
    s.CreateNode("a")->AddComponent<FollowFootball>();
    s.CreateNode("b")->AddComponent<LookAtSCript>();
  });
  Frames(3);
  // Two components over three frames give two entries, so each reports once and not once per
  // frame.
  EXPECT_EQ(Log::Captured().size(), 2u);
}
}  // namespace

// ---- one-shot sounds by number ----
#include "engine/audio/SilentBackend.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "game/ball/SoundManager.h"

namespace {
struct Sounds : EngineTest {
  void SetUp() override {
    EngineTest::SetUp();
    Sound::Init(Sound::Backend::Silent);
    // Starting from an empty list lets the test check calls by absolute index.
    Sound::ClearCalls();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Sound::Shutdown();
  }
};

TEST_F(Sounds, ClipsPlayByNumberOverlapAndBadNumbersAreLogged) {
  SoundClip a("a", 1, std::vector<float>(2205, 0.1f));
  SoundClip b("b", 1, std::vector<float>(2205, 0.2f));
  SoundManager* sm = nullptr;
  Scenes::BuildNow([&](Scene& s) {
    Node* n = s.CreateNode("SoundManager");
    sm = n->AddComponent<SoundManager>();
    sm->audiosource = n->AddComponent<SoundSource>();
    sm->audioclip = {&a, &b};
  });
  sm->PlayOnShot(1);
  sm->PlayOnShot(1);
  sm->PlayOnShot(0);
  // Only numbers 0 and 1 exist here, so 5 adds a log line but no fourth call. The two requests for
  // clip 1 count separately, although no frame runs between them.
  sm->PlayOnShot(5);
  ASSERT_EQ(Sound::Calls().size(), 3u);
  for (const auto& c : Sound::Calls()) EXPECT_EQ(c.kind, SoundCall::Kind::Play);
  EXPECT_EQ(Sound::Calls()[0].clip, "b");
  EXPECT_EQ(Sound::Calls()[1].clip, "b");
  EXPECT_EQ(Sound::Calls()[2].clip, "a");
  EXPECT_TRUE(Log::Contains("SoundManager has no clip 5"));
}
}  // namespace
