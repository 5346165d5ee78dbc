// Ways a match used to stop progressing, each set up in the real match scene and driven
// headless with a fixed frame time: the match must always move on.
#include <ostream>
#include <string>

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ball/FootBallScript.h"
#include "game/bot/HeadlessMatch.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/TestSupport.h"

namespace {
constexpr float kDt = 0.02f;

struct Freeze : EngineTest {
  void TearDown() override {
    EngineTest::TearDown();
    Scenes::ClearRegistry();
  }
  GameBasicInfo* hub = nullptr;
  ControlManager* cm = nullptr;
  FootBallScript* ball = nullptr;

  // The real match, with the hub adjusted before its first frame.
  void Start(int firstKickOff = match::kTeamA, bool withBot = true, unsigned long long seed = 7) {
    scenes::RegisterAll();
    Scenes::Register(scenes::kMatch, "match", [firstKickOff](Scene& s) {
      scenes::BuildMatch(s);
      Node::Find("GameBasicInfo")->GetComponent<GameBasicInfo>()->initWHoseTurn = firstKickOff;
    });
    MatchOptions o;
    o.seed = seed;
    StartMatch(o, withBot);
    hub = GameBasicInfo::Instance();
    cm = Node::Find("ControlManager")->GetComponent<ControlManager>();
    ball = Node::Find("Ball")->GetComponent<FootBallScript>();
  }
  template <class F>
  bool Until(F done, double seconds) {
    const double end = Time::Now() + seconds;
    while (Time::Now() < end) {
      Application::Step(kDt);
      if (done()) return true;
    }
    return false;
  }
  PlayerScript* Holder() const {
    Node* p = ball->GetNode()->Parent();
    return p ? p->Root()->GetComponent<PlayerScript>() : nullptr;
  }
};

// The computer's kick-off taker waited for a teammate in his receiver search before he
// passed: with nobody in sight (one straight ahead is not found either) he held the ball on
// the centre spot for good.
TEST_F(Freeze, ComputerKickOffIsPlayedWithNoReceiverInSight) {
  Start(match::kTeamB);
  ASSERT_TRUE(Until([&] { return Holder() != nullptr; }, 20.0)) << "nobody took the kick-off ball";
  PlayerScript* taker = Holder();
  ASSERT_EQ(taker->Team, match::kTeamB);
  // Every teammate stands behind the taker.
  bool passed = Until(
      [&] {
        Node* me = taker->GetNode();
        int k = 0;
        for (Node* mate : taker->TeamPlayer)
          if (mate && mate != me) mate->SetPosition(me->Position() - me->Forward() * (8.0f + 3.0f * k++));
        return hub->firstPass;
      },
      4.0);
  EXPECT_TRUE(passed) << "the kick-off was never passed";
}
}  // namespace
