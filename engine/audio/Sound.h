#pragma once
// The sound service: one backend for the whole run, the global pause and the master volume.
// Components play through SoundSource; this is the switchboard behind it.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentBackend.h"

class SoundClip;

class Sound {
 public:
  enum class Backend { Mixer, Silent };

  // Replaces any backend in use. A Mixer that cannot open even the dummy driver falls back
  // to Silent (with a log line) and Init returns false. The pause and volume set before
  // Init carry over to the new backend.
  static bool Init(Backend kind);
  // Stops every voice, closes the device and resets pause, volume and mute.
  static void Shutdown();
  static bool IsInitialised() { return backend_ != nullptr; }
  static Backend Kind() { return kind_; }

  // The global pause (the game's "sound off"): every voice holds still; see AudioBackend::Play
  // for what a play does while paused.
  static void PauseAll(bool paused);
  static bool IsPaused() { return paused_; }
  // 0..1 on top of every voice; muting keeps the volume for when it is lifted.
  static void SetMasterVolume(float volume);
  static float MasterVolume() { return masterVolume_; }
  static void SetMuted(bool muted);
  static bool IsMuted() { return muted_; }

  // Used by SoundSource. Without Init, the first call starts the silent backend, so
  // headless code never needs a device.
  static VoiceId Play(const SoundClip& clip, float volume, bool loop);
  static void Stop(VoiceId voice);
  static bool IsPlaying(VoiceId voice);
  static void SetVolume(VoiceId voice, float volume);
  static int PlayingCount();

  // The silent backend's record of calls since Init or ClearCalls (empty for the mixer).
  static const std::vector<SoundCall>& Calls();
  static void ClearCalls();
  // The backend in use, for tests that look at the mixer itself; null before Init.
  static AudioBackend* ActiveBackend() { return backend_.get(); }

 private:
  static AudioBackend& Output();
  static void ApplyVolume();
  static inline std::unique_ptr<AudioBackend> backend_;
  static inline Backend kind_ = Backend::Silent;
  static inline bool paused_ = false;
  static inline bool muted_ = false;
  static inline float masterVolume_ = 1.0f;
};
