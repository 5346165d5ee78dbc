/*
 * Turns a match's events and per-frame state into totals that others can read. Strikes, exits and
 * kick-offs arrive through callbacks. The frame update follows who holds the ball and compares the
 * hub's score with its own tally, while the fixed update adds up possession. A goal's story is
 * pieced together from what the strike, kick-off and holding code last left in the shared fields.
 * A restart wait opens on an exit or goal and closes on the next strike.
 */
#include "game/bot/MatchStats.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "game/ball/FootBallScript.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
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
  GameBasicInfo::updateOnFirstPass.Add(this, &MatchStats::OnKickOff);
}

// The events are static and outlive this component, so each handler added at start has to come off
// here, or a later event would call a destroyed object.
void MatchStats::OnDestroy() {
  FootBallScript::updateOnBallOut.Remove(this, &MatchStats::OnBallOut);
  FootBallScript::onStrike.Remove(this, &MatchStats::OnStrike);
  GameBasicInfo::updateOnFirstPass.Remove(this, &MatchStats::OnKickOff);
}

void MatchStats::Trace(const std::string& what) const {
  if (!trace) return;
  const float clock = cm_ ? cm_->MatchTime : 0.0f;
  std::fprintf(stderr, "[%7.1f %5.0f] %s\n", Time::Now(), static_cast<double>(clock), what.c_str());
}

std::string MatchStats::BallAt() const {
  // An empty result while not tracing spares the callers the formatting, as they build their text
  // before Trace checks the flag.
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
    const int team = tm == match::kTeamB ? match::kTeamA : match::kTeamB;  // the other team throws
    ++counts[team].throwIns;
    restart_ = {RestartWait::kThrowIn, team, 0.0f};
  } else if (status == 2 && ball_) {
    // Behind the goal line the ball itself names the team to restart; the last toucher passed in
    // is used only for throw-ins.
    const int team = ball_->whoseTeamres == match::kTeamA ? match::kTeamA : match::kTeamB;
    if (ball_->corOrGoal == 1)
      ++counts[team].corners;
    else
      ++counts[team].goalKicks;
    restart_ = {ball_->corOrGoal == 1 ? RestartWait::kCorner : RestartWait::kGoalKick, team, 0.0f};
  } else {
    return;
  }
  // A later exit before the strike replaces the earlier one: only the latest is taken.
  restartPending_ = true;
  restartFrom_ = Time::Now();
}

void MatchStats::OnStrike(int team, int kind) {
  Trace("strike by team " + std::to_string(team) + ", kind " + std::to_string(kind) + BallAt());
  if (restartPending_) {
    restart_.seconds = static_cast<float>(Time::Now() - restartFrom_);
    restartWaits.push_back(restart_);
    restartPending_ = false;
  }
  // Set before the team check, so a strike by an unknown team still ends a wait and becomes the
  // last strike, though it adds to no count.
  lastStrikeTeam_ = team;
  lastStrikeKind_ = kind;
  heldSinceStrike_ = false;
  if (ball_) lastLeft_ = ball_->GetNode()->Position();
  if (team < 1 || team > 2) return;
  if (kind == FootBallScript::kStrikeShot)
    ++counts[team].shots;
  else if (kind == FootBallScript::kStrikePass)
    ++counts[team].passes;
}

void MatchStats::OnKickOff() {
  // The kick-off's pass has just been struck: its striker's team took the kick-off.
  kickOffTeam_ = lastStrikeTeam_;
  // Relies on the strike event coming before the first-pass event, otherwise the team stored above
  // would be that of an older strike.
  kickOffAt_ = Time::Now();
}

void MatchStats::WatchBall() {
  Node* parent = ball_->GetNode()->Parent();
  Node* holder = parent ? parent->Root() : nullptr;
  const PlayerScript* p = holder ? holder->GetComponent<PlayerScript>() : nullptr;
  if (!p) holder = nullptr;
  // A new holder, or none, starts the time from zero; a stopped clock only pauses it.
  if (holder != holder_) {
    holder_ = holder;
    holdSeconds_ = 0.0f;
  }
  if (!holder_) return;
  heldSinceStrike_ = true;
  // Rewritten on each held frame, so once the ball is loose it keeps the last held spot, unless a
  // strike sets it.
  lastLeft_ = ball_->GetNode()->Position();
  if (!cm_->updateTime || p->Team < 1 || p->Team > 2) return;
  holdSeconds_ += Time::Delta();
  float& longest = longestHold[static_cast<size_t>(p->Team)];
  longest = std::max(longest, holdSeconds_);
}

void MatchStats::GoalScored(int team) {
  const int conceder = team == match::kTeamA ? match::kTeamB : match::kTeamA;
  GoalStory g;
  g.team = team;
  g.minute = static_cast<int>(cm_->MatchTime / 60.0f);
  if (ball_) {
    // The goal it went into is the one at the ball's end of the pitch.
    const Vec3 at = ball_->GetNode()->Position();
    const float lineZ = at.z >= 0.0f ? layout::kGoalLineZ : -layout::kGoalLineZ;
    // Height is ignored and the goal's middle is at x = 0: a ball last left 3 to the side and 4
    // short of the line gives 5.
    g.distance = glm::length(Vec2(lastLeft_.x, lastLeft_.z - lineZ));
  }
  if (kickOffAt_ >= 0.0 && kickOffTeam_ == conceder) g.sinceConcederKickOff = static_cast<float>(Time::Now() - kickOffAt_);
  if (lastStrikeTeam_ == conceder && !heldSinceStrike_) g.concederStrike = lastStrikeKind_;
  goalStories.push_back(g);
  // The conceding team kicks off next.
  restart_ = {RestartWait::kKickOffAfterGoal, conceder, 0.0f};
  restartPending_ = true;
  restartFrom_ = Time::Now();
}

void MatchStats::OnUpdate() {
  if (!hub_ || !cm_) return;
  // Runs before the goals are counted, so that a goal's story sees this frame's holder.
  if (ball_) WatchBall();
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
  // Each tally then catches up one goal at a time, so two goals in one frame give two records.
  const int minute = static_cast<int>(cm_->MatchTime / 60.0f);
  if (lastA_ != hub_->TeamAGoalCount || lastB_ != hub_->TeamBGoalCount)
    Trace("goal, " + std::to_string(hub_->TeamAGoalCount) + "-" + std::to_string(hub_->TeamBGoalCount) + BallAt());
  while (lastA_ < hub_->TeamAGoalCount) goals.push_back({minute, match::kTeamA}), ++lastA_, GoalScored(match::kTeamA);
  while (lastB_ < hub_->TeamBGoalCount) goals.push_back({minute, match::kTeamB}), ++lastB_, GoalScored(match::kTeamB);
  // A break between the exit and the restart would count the break as waiting.
  if ((cm_->halftime && !halftimeSeen_) || cm_->fulltimedone) restartPending_ = false;
  // Remembering the flag limits the half-time drop to the frame the break begins; a wait opened
  // later is kept.
  halftimeSeen_ = cm_->halftime;
  // The -1 start value marks the score as not yet taken, so it is stored once.
  if (halfTimeA < 0 && cm_->halftime) {
    halfTimeA = hub_->TeamAGoalCount;
    halfTimeB = hub_->TeamBGoalCount;
  }
  if (!cm_->updateTime) return;
  int chasing = 0;
  for (const PlayerScript* p : players_)
    if (p && (p->playerstate == PlayerScript::ChaseBall || p->chase)) ++chasing;
  // Frames with 2 and 4 chasers give a sum of 6 over 2 frames, an average of 3.
  chaserSum += chasing;
  ++playFrames;
}

void MatchStats::OnFixedUpdate() {
  if (!cm_ || !cm_->updateTime || !ball_) return;
  // Counted in fixed steps, so the frame rate does not weight the share; a value other than 1 or 2
  // counts for neither side.
  const int t = ball_->whichteam;
  if (t == 1 || t == 2) possessionSteps[t] += 1.0;
}

double MatchStats::PossessionShare(int team) const {
  // Steps of 300 and 100 give 0.75 and 0.25; before any step both shares are 0. The team must be 1
  // or 2.
  const double total = possessionSteps[1] + possessionSteps[2];
  return total > 0 ? possessionSteps[team] / total : 0.0;
}
