#pragma once
// Plays nothing and records every call, for tests and headless runs. A voice counts as
// playing for its clip's length of unscaled game time (a loop until stopped), so tests
// that step frames see one-shots end when they would have ended.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct SoundCall {
  enum class Kind { Play, Stop, Pause, Resume, MasterVolume, Volume };
  Kind kind = Kind::Play;
  std::string clip;     // the clip played or stopped; empty for the global calls
  double time = 0.0;    // Time::UnscaledNow() at the call
  float volume = 0.0f;  // the voice's volume, or the master volume
  bool loop = false;
  bool paused = false;  // the global pause at the call (a paused one-shot was dropped)
};

class SilentBackend final : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }
  VoiceId Play(const SoundClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  int PlayingCount() const override;
  void SetPaused(bool paused) override;
  bool IsPaused() const override { return paused_; }
  void SetMasterVolume(float volume) override;

  const std::vector<SoundCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  struct Voice {
    VoiceId id;
    std::string clip;
    double start;
    double duration;
    bool loop;
  };
  bool Live(const Voice& v) const;
  std::vector<SoundCall> calls_;
  std::vector<Voice> voices_;
  bool paused_ = false;
};
