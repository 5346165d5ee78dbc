#pragma once
// Watches a match from the stands and keeps its story: goals with their minute, passes,
// shots and restarts per team, possession, and how many footballers chase the ball.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ControlManager;
class FootBallScript;
class GameBasicInfo;
class PlayerScript;

struct TeamCounts {
  int passes = 0, shots = 0, throwIns = 0, corners = 0, goalKicks = 0;
};

struct GoalRecord {
  int minute;
  int team;
};

// How a goal came about, for the balance measures (not part of the match report).
struct GoalStory {
  int team = 0;  // the scoring team
  int minute = 0;
  // From the spot where the ball last left a footballer (a strike, or the last frame it
  // was held) to the middle of the goal line it crossed, on the ground.
  float distance = 0.0f;
  // Game seconds since the conceding team's kick-off was taken; -1 when the last
  // kick-off was the scorer's.
  float sinceConcederKickOff = -1.0f;
  // The strike kind (FootBallScript::kStrike*) when the last strike before the goal was
  // the conceding team's and nobody held the ball after it; 0 otherwise.
  int concederStrike = 0;
};

// From the ball going out (or a goal) to the next strike: the restart being taken.
struct RestartWait {
  static constexpr int kThrowIn = 0, kCorner = 1, kGoalKick = 2, kKickOffAfterGoal = 3, kKinds = 4;
  int kind = kThrowIn;
  int team = 0;  // the team taking it
  float seconds = 0.0f;
};

class MatchStats : public Component {
 public:
  std::array<TeamCounts, 3> counts{};  // index by team number
  std::vector<GoalRecord> goals;
  int halfTimeA = -1, halfTimeB = -1;
  double possessionSteps[3] = {0, 0, 0};
  double chaserSum = 0.0;
  long long playFrames = 0;
  std::vector<GoalStory> goalStories;
  std::vector<RestartWait> restartWaits;
  // The longest time one footballer of each team held the ball while the clock ran.
  std::array<float, 3> longestHold{};
  // Print the match's story to standard error as it happens (for developers).
  bool trace = false;

  void OnStart() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

  double PossessionShare(int team) const;
  double AverageChasers() const { return playFrames ? chaserSum / static_cast<double>(playFrames) : 0.0; }

 private:
  void OnBallOut(int tm, int status);
  void OnStrike(int team, int kind);
  void OnKickOff();
  void WatchBall();
  void GoalScored(int team);
  GameBasicInfo* hub_ = nullptr;
  ControlManager* cm_ = nullptr;
  FootBallScript* ball_ = nullptr;
  std::vector<PlayerScript*> players_;
  int lastA_ = 0, lastB_ = 0;
  std::string BallAt() const;  // " at (x, y, z)" of the ball, for the trace
  void Trace(const std::string& what) const;
  Node* lastParent_ = nullptr;
  bool lastActive_ = false;
  PlayerScript* lastCurrent_ = nullptr;
  // For the measures: the last strike, the last spot the ball left a footballer, the
  // last kick-off, the restart waiting to be taken and the holder's time so far.
  int lastStrikeTeam_ = 0, lastStrikeKind_ = 0;
  bool heldSinceStrike_ = false;
  Vec3 lastLeft_{0.0f};
  int kickOffTeam_ = 0;
  double kickOffAt_ = -1.0;
  bool restartPending_ = false;
  RestartWait restart_;
  double restartFrom_ = 0.0;
  Node* holder_ = nullptr;
  float holdSeconds_ = 0.0f;
  bool halftimeSeen_ = false;
};
