#pragma once
// Watches a match from the stands and keeps its story: goals with their minute, passes,
// shots and restarts per team, possession, and how many footballers chase the ball.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"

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

class MatchStats : public Component {
 public:
  std::array<TeamCounts, 3> counts{};  // index by team number
  std::vector<GoalRecord> goals;
  int halfTimeA = -1, halfTimeB = -1;
  double possessionSteps[3] = {0, 0, 0};
  double chaserSum = 0.0;
  long long playFrames = 0;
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
};
