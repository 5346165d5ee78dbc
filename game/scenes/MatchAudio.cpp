#include "game/scenes/MatchAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/ball/BallMaterial.h"
#include "game/ball/FootBallScript.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"
#include "game/players/PlayerScript.h"

namespace {
constexpr float kBallRadius = ball::kRadius;
constexpr float kPostHalf = 0.25f;
// Within this of a post's or the bar's surface a change of course is the woodwork's doing.
constexpr float kPostReach = kPostHalf + kBallRadius + 0.6f;

// Distance from the ball's centre to the nearest post or crossbar axis.
float WoodworkDistance(const Vec3& p) {
  const float w = layout::kGoalHalfWidth + kPostHalf, h = layout::kGoalHeight + kPostHalf;
  float best = 1e9f;
  for (float line : {layout::kGoalLineZ, -layout::kGoalLineZ}) {
    if (std::abs(p.z - line) > 3.0f) continue;
    for (float x : {-w, w})
      if (p.y < h + kBallRadius) best = std::min(best, std::hypot(p.x - x, p.z - line));
    if (std::abs(p.x) < w) best = std::min(best, std::hypot(p.y - h, p.z - line));
  }
  return best;
}
}  // namespace

float MatchAudio::NearGoal(const Vec3& ball) {
  const float toLine = layout::kGoalLineZ - std::abs(ball.z);
  const float depth = std::clamp(1.0f - toLine / 40.0f, 0.0f, 1.0f);
  const float central = std::clamp(1.2f - std::abs(ball.x) / 40.0f, 0.3f, 1.0f);
  return depth * depth * central;
}

void MatchAudio::OnStart() {
  FootBallScript::onStrike.Add(this, &MatchAudio::OnStrike);
  if (const GameBasicInfo* hub = GameBasicInfo::Instance()) goals_ = hub->TeamAGoalCount + hub->TeamBGoalCount;
  if (murmur) {
    murmur->loop = true;
    murmur->Play();
  }
  if (excited) {
    excited->loop = true;
    excited->volume = 0.0f;
    excited->Play();
    appliedVolume_ = 0.0f;
  }
}

void MatchAudio::OnDestroy() { FootBallScript::onStrike.Remove(this, &MatchAudio::OnStrike); }

void MatchAudio::Play(const SoundClip* clip, float volume) {
  if (effects && clip) effects->PlayOnce(clip, volume);
}

void MatchAudio::OnStrike(int team, int kind) {
  holderTeam_ = 0;  // a struck ball changes hands by a pass, not a tackle
  Play(kind == FootBallScript::kStrikeShot ? shotClip : passClip, kind == FootBallScript::kStrikeThrowIn ? 0.6f : 1.0f);
}

void MatchAudio::OnFixedUpdate() {
  if (!ball) return;
  const double now = Time::Now();
  // The woodwork: the ball, free and near a post or the bar, turns sharply or slows hard.
  const Vec3 p = ball->Position();
  const bool free = ball->Parent() == nullptr;
  if (havePos_ && free) {
    const Vec3 v = (p - lastPos_) / Time::FixedDelta();
    const float before = glm::length(lastVel_), after = glm::length(v);
    const bool turned = before > 4.0f && (glm::dot(v, lastVel_) < 0.6f * before * after || after < 0.5f * before);
    if (turned && now >= postQuietUntil_ && WoodworkDistance(p) < kPostReach) {
      Play(postClip, std::clamp(before / 25.0f, 0.4f, 1.0f));
      postQuietUntil_ = now + 0.4;
    }
    lastVel_ = v;
  } else {
    lastVel_ = Vec3(0.0f);
  }
  lastPos_ = p;
  havePos_ = true;

  // A tackle: the ball goes from one team's feet to the other's without a strike between.
  const Node* holder = free ? nullptr : ball->Parent()->Root();
  const PlayerScript* ps = holder ? holder->GetComponent<PlayerScript>() : nullptr;
  if (ps) {
    // Taken off the other team's feet, or picked up just after they lost it.
    if (holderTeam_ != 0 && holderTeam_ != ps->Team && (held_ || now - lostAt_ < 1.0)) Play(tackleClip);
    holderTeam_ = ps->Team;
    held_ = true;
  } else if (held_) {
    held_ = false;
    lostAt_ = now;
  }
}

void MatchAudio::OnUpdate() {
  const double now = Time::Now();
  if (const GameBasicInfo* hub = GameBasicInfo::Instance()) {
    const int goals = hub->TeamAGoalCount + hub->TeamBGoalCount;
    if (goals > goals_) roarUntil_ = now + 4.0;
    goals_ = goals;
  }
  float target = ball ? NearGoal(ball->Position()) : 0.0f;
  if (now < roarUntil_) target = 1.0f;
  // Quick to rise, slow to settle, as a crowd is.
  const float dt = Time::Delta();
  const float rate = target > excitement_ ? 1.5f : 0.35f;
  excitement_ += (target - excitement_) * std::min(1.0f, rate * dt);
  if (!excited) return;
  const float volume = excitedMax * excitement_;
  if (std::abs(volume - appliedVolume_) >= 0.01f) {
    excited->SetVolume(volume);
    appliedVolume_ = volume;
  }
}
