#pragma once
// The match's sound beyond the whistles: the knock of every pass, the crack of a shot,
// tackles, the ball off the woodwork, and a crowd that murmurs in two layers and rises
// as the ball nears a goal and roars on one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SoundClip;
class SoundSource;

class MatchAudio : public Component {
 public:
  // Scene values.
  Node* ball = nullptr;
  SoundSource* effects = nullptr;  // plays the one-shots
  SoundSource* murmur = nullptr;   // the second crowd layer, looping
  SoundSource* excited = nullptr;  // the roused crowd, looping, its volume following the play
  const SoundClip* passClip = nullptr;
  const SoundClip* shotClip = nullptr;
  const SoundClip* tackleClip = nullptr;
  const SoundClip* postClip = nullptr;
  float excitedMax = 0.45f;

  void OnStart() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

  // 0 (a quiet crowd) to 1 (a goal): how roused the crowd is now.
  float Excitement() const { return excitement_; }
  // How roused the crowd wants to be with the ball at `ball` (0..1).
  static float NearGoal(const Vec3& ball);

 private:
  void OnStrike(int team, int kind);
  void Play(const SoundClip* clip, float volume = 1.0f);

  Vec3 lastPos_{0.0f}, lastVel_{0.0f};
  bool havePos_ = false;
  double postQuietUntil_ = 0.0;
  int holderTeam_ = 0;        // team of the footballer who last held the ball, 0 after a strike
  double lostAt_ = -10.0;     // when that footballer stopped holding it
  bool held_ = false;
  int goals_ = 0;
  double roarUntil_ = -1.0;
  float excitement_ = 0.0f, appliedVolume_ = -1.0f;
};
