/*
 * Turns match state and ball events into running totals. OnStart finds the objects to watch and
 * subscribes to the ball's events, whose callbacks count strikes and restarts. OnUpdate compares
 * the score and state with what it saw last, and OnFixedUpdate samples possession. The share and
 * average are worked out from these sums only when asked for.
 */
#include "game/bot/MatchStats.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/players/PlayerScript.h"

void MatchStats::OnStart() {
  hub_ = GameBasicInfo::Instance();
  if (Node* n = Node::Find("ControlManager")) cm_ = n->GetComponent<ControlManager>();
  if (Node* n = Node::Find("Ball")) ball_ = n->GetComponent<FootBallScript>();
  if (hub_) {
    for (Node* n : hub_->TeamATrans)
      if (n) players_.push_back(n->GetComponent<PlayerScript>());
    for (Node* n : hub_->TeamBTrans)
      if (n) players_.push_back(n->GetComponent<PlayerScript>());
  }
  FootBallScript::updateOnBallOut.Add(this, &MatchStats::OnBallOut);
  FootBallScript::onStrike.Add(this, &MatchStats::OnStrike);
}

// Both events are static and outlive this component, so the pairs added in OnStart must be taken
// off here.
void MatchStats::OnDestroy() {
  FootBallScript::updateOnBallOut.Remove(this, &MatchStats::OnBallOut);
  FootBallScript::onStrike.Remove(this, &MatchStats::OnStrike);
}

void MatchStats::Trace(const std::string& what) const {
  if (!trace) return;
  const float clock = cm_ ? cm_->MatchTime : 0.0f;
  std::fprintf(stderr, "[%7.1f %5.0f] %s\n", Time::Now(), static_cast<double>(clock), what.c_str());
}

std::string MatchStats::BallAt() const {
  if (!trace || !ball_) return "";
  const Vec3 p = ball_->GetNode()->Position();
  char at[64];
  std::snprintf(at, sizeof at, " at (%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return at;
}

void MatchStats::OnBallOut(int tm, int status) {
  Trace("ball out, status " + std::to_string(status) + ", last touch " + std::to_string(tm) + BallAt());
  if (status == 1) {
    // A last touch by kTeamB credits kTeamA; any other value credits kTeamB.
    ++counts[tm == match::kTeamB ? match::kTeamA : match::kTeamB].throwIns;  // the other team throws
  } else if (status == 2 && ball_) {
    const int team = ball_->whoseTeamres == match::kTeamA ? match::kTeamA : match::kTeamB;
    if (ball_->corOrGoal == 1)
      ++counts[team].corners;
    else
      ++counts[team].goalKicks;
  }
}

void MatchStats::OnStrike(int team, int kind) {
  Trace("strike by team " + std::to_string(team) + ", kind " + std::to_string(kind) + BallAt());
  // Teams index counts directly and slot 0 is unused, so other numbers are traced but not counted.
  if (team < 1 || team > 2) return;
  if (kind == FootBallScript::kStrikeShot)
    ++counts[team].shots;
  else if (kind == FootBallScript::kStrikePass)
    ++counts[team].passes;
}

void MatchStats::OnUpdate() {
  if (!hub_ || !cm_) return;
  if (trace && ball_) {
    Node* parent = ball_->GetNode()->Parent();
    if (parent != lastParent_) {
      Trace((parent ? "ball held by " + parent->Root()->name + " (" + parent->name + ")" : "ball free") + BallAt());
      lastParent_ = parent;
    }
    if (ball_->active != lastActive_) {
      Trace(ball_->active ? "play stopped" : "play on");
      lastActive_ = ball_->active;
    }
    if (cm_->currPlayer != lastCurrent_) {
      Trace("current footballer " + (cm_->currPlayer ? cm_->currPlayer->GetNode()->name : std::string("none")));
      lastCurrent_ = cm_->currPlayer;
    }
  }
  const int minute = static_cast<int>(cm_->MatchTime / 60.0f);
  // Traced before the loops below bring lastA_ and lastB_ level with the score. Two goals seen in
  // one update give two records with the same minute.
  if (lastA_ != hub_->TeamAGoalCount || lastB_ != hub_->TeamBGoalCount)
    Trace("goal, " + std::to_string(hub_->TeamAGoalCount) + "-" + std::to_string(hub_->TeamBGoalCount) + BallAt());
  while (lastA_ < hub_->TeamAGoalCount) goals.push_back({minute, match::kTeamA}), ++lastA_;
  while (lastB_ < hub_->TeamBGoalCount) goals.push_back({minute, match::kTeamB}), ++lastB_;
  // A negative halfTimeA means the score is not taken yet, so only the first update with halftime
  // set stores it.
  if (halfTimeA < 0 && cm_->halftime) {
    halfTimeA = hub_->TeamAGoalCount;
    halfTimeB = hub_->TeamBGoalCount;
  }
  // Goals and the half-time score are still noticed while the clock stands; only the chaser
  // average leaves those frames out.
  if (!cm_->updateTime) return;
  int chasing = 0;
  // A footballer counts once even when both his state and his flag say he chases.
  for (const PlayerScript* p : players_)
    if (p && (p->playerstate == PlayerScript::ChaseBall || p->chase)) ++chasing;
  chaserSum += chasing;
  ++playFrames;
}

void MatchStats::OnFixedUpdate() {
  if (!cm_ || !cm_->updateTime || !ball_) return;
  const int t = ball_->whichteam;
  // Steps with no team on the ball count for neither side.
  if (t == 1 || t == 2) possessionSteps[t] += 1.0;
}

// With 300 steps against 100 the shares are 0.75 and 0.25; before the first counted step both are
// 0.
double MatchStats::PossessionShare(int team) const {
  const double total = possessionSteps[1] + possessionSteps[2];
  return total > 0 ? possessionSteps[team] / total : 0.0;
}
