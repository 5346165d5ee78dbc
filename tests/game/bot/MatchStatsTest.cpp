// The statistics' account of how goals came and how long play waited, driven by the match
// events they watch: strikes, exits, kick-offs, goals and who holds the ball.
#include <string>

#include "engine/physics/SphereCollider.h"
#include "game/ball/FootBallScript.h"
#include "game/bot/MatchStats.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/MatchLayout.h"
#include "game/players/PlayerScript.h"
#include "game/scenes/FootballerBuilder.h"
#include "tests/support/TestSupport.h"

namespace {
using Ball = FootBallScript;

// A hub, the clock, a ball and one footballer a side, all standing still: the test plays
// the events itself.
struct Stats : EngineTest {
  GameBasicInfo* hub = nullptr;
  ControlManager* cm = nullptr;
  Ball* ball = nullptr;
  PlayerScript *a = nullptr, *b = nullptr;
  MatchStats* stats = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    Scenes::BuildNow([&](Scene& s) {
      hub = s.CreateNode("hub")->AddComponent<GameBasicInfo>();
      cm = s.CreateNode("ControlManager")->AddComponent<ControlManager>();
      Node* ballNode = s.CreateNode("Ball");
      ballNode->SetPosition({0, 0.85f, 0});
      ball = ballNode->AddComponent<Ball>();
      ballNode->AddComponent<SphereCollider>();
      hub->footBallScript = ball;
      a = scenes::BuildFootballer(s, 1, 3, {-30, 0, 0}, 0);
      b = scenes::BuildFootballer(s, 2, 3, {30, 0, 0}, 1);
      hub->TeamATrans[3] = a->GetNode();
      hub->TeamBTrans[3] = b->GetNode();
      stats = s.CreateNode("Spectator")->AddComponent<MatchStats>();
    });
    Frames(1);
    a->SetEnabled(false);
    b->SetEnabled(false);
    ball->SetEnabled(false);  // the test says where the ball goes and when it is out
    cm->updateTime = true;
  }

  void Strike(int team, int kind, Vec3 at) {
    ball->GetNode()->SetParent(nullptr);
    ball->GetNode()->SetPosition(at);
    Ball::onStrike.Raise(team, kind);
  }
  void Hold(PlayerScript* p) {
    ball->GetNode()->SetParent(p->BallHolder(), false);
    ball->GetNode()->SetLocalPosition(Vec3(0.0f));
  }
  // The ball in the net at the +z or -z end, counted for `team`.
  void Goal(int team, float end) {
    ball->GetNode()->SetParent(nullptr);
    ball->GetNode()->SetPosition({2, 1, end * (layout::kGoalLineZ + 1)});
    (team == 1 ? hub->TeamAGoalCount : hub->TeamBGoalCount) += 1;
    Frames(1);
  }
};

TEST_F(Stats, HowEachGoalCame) {
  // The computer kicks off; 5 s later its own pass from 30 out goes into its own net.
  Strike(2, Ball::kStrikePass, {0, 0.85f, 0});
  GameBasicInfo::updateOnFirstPass.Raise();
  Seconds(5);
  Strike(2, Ball::kStrikePass, {18, 0.85f, 98});
  Seconds(1);
  Goal(1, +1);
  // The user's team kicks off, loses the ball, the computer takes it, runs and lets it go
  // 40 from the -z goal without a strike: the user's own pass before does not count.
  Strike(1, Ball::kStrikePass, {0, 0.85f, 0});
  GameBasicInfo::updateOnFirstPass.Raise();
  Seconds(1);
  Strike(1, Ball::kStrikePass, {0, 0.85f, -20});
  Frames(2);
  Hold(b);
  b->GetNode()->SetPosition({0, 0, -82});
  Frames(2);
  const Vec3 left = ball->GetNode()->Position();
  Seconds(14);
  Goal(2, -1);
  // The computer kicks off again and scores with its own shot within the 12 s.
  Strike(2, Ball::kStrikePass, {0, 0.85f, 0});
  GameBasicInfo::updateOnFirstPass.Raise();
  Seconds(3);
  Strike(2, Ball::kStrikeShot, {0, 0.85f, -110});
  Goal(2, -1);

  ASSERT_EQ(stats->goalStories.size(), 3u);
  const GoalStory& own = stats->goalStories[0];
  EXPECT_EQ(own.team, 1);
  EXPECT_NEAR(own.distance, std::hypot(18.0f, layout::kGoalLineZ - 98), 0.01f);
  EXPECT_NEAR(own.sinceConcederKickOff, 6.02f, 0.05f);
  EXPECT_EQ(own.concederStrike, Ball::kStrikePass);
  const GoalStory& carried = stats->goalStories[1];
  EXPECT_EQ(carried.team, 2);
  EXPECT_NEAR(carried.distance, std::hypot(left.x, left.z + layout::kGoalLineZ), 0.01f);
  EXPECT_GT(carried.sinceConcederKickOff, 15.0f);
  EXPECT_EQ(carried.concederStrike, 0) << "the ball was held after the user's pass";
  const GoalStory& quick = stats->goalStories[2];
  EXPECT_NEAR(quick.distance, 12.0f, 0.01f);
  EXPECT_FLOAT_EQ(quick.sinceConcederKickOff, -1.0f) << "the scorer's own kick-off";
  EXPECT_EQ(quick.concederStrike, 0);
}

TEST_F(Stats, WaitsFromTheBallOutToTheRestartTaken) {
  // A throw-in for the computer (the user touched it last) taken 3 s later.
  Ball::updateOnBallOut.Raise(1, 1);
  Seconds(3);
  Strike(2, Ball::kStrikeThrowIn, {72, 0.85f, 10});
  // A corner for the user; before it is taken the ball is out again, for a goal kick:
  // only the latest exit waits.
  ball->corOrGoal = 1;
  ball->whoseTeamres = 1;
  Ball::updateOnBallOut.Raise(2, 2);
  Seconds(2);
  ball->corOrGoal = 2;
  ball->whoseTeamres = 2;
  Ball::updateOnBallOut.Raise(1, 2);
  Seconds(4);
  Strike(2, Ball::kStrikePass, {0, 0.85f, 90});
  // A goal: the conceding side's kick-off 7 s later.
  Goal(1, +1);
  Seconds(7);
  Strike(2, Ball::kStrikePass, {0, 0.85f, 0});
  // Strikes in open play are no restarts; an exit just before half time is never taken.
  Strike(1, Ball::kStrikeShot, {0, 0.85f, 40});
  Ball::updateOnBallOut.Raise(2, 1);
  cm->halftime = true;
  Frames(1);
  Seconds(1);
  Strike(1, Ball::kStrikePass, {0, 0.85f, 0});

  ASSERT_EQ(stats->restartWaits.size(), 3u);
  struct Want {
    int kind, team;
    float seconds;
  };
  const Want want[] = {{RestartWait::kThrowIn, 2, 3.0f}, {RestartWait::kGoalKick, 2, 4.0f},
                       {RestartWait::kKickOffAfterGoal, 2, 7.0f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stats->restartWaits[i].kind, want[i].kind) << i;
    EXPECT_EQ(stats->restartWaits[i].team, want[i].team) << i;
    EXPECT_NEAR(stats->restartWaits[i].seconds, want[i].seconds, 0.03f) << i;
  }
}

TEST_F(Stats, LongestHoldCountsOnlyTimeWithTheClockRunningAndOneFootballerAtATime) {
  Hold(a);
  Seconds(2);
  cm->updateTime = false;  // a restart: the clock stops, the hold goes on
  Seconds(5);
  cm->updateTime = true;
  Seconds(1);
  Hold(b);
  Seconds(1.5);
  Hold(a);  // taken back: a new hold
  Seconds(1);
  EXPECT_NEAR(stats->longestHold[1], 3.0f, 0.05f);
  EXPECT_NEAR(stats->longestHold[2], 1.5f, 0.05f);
}
}  // namespace
