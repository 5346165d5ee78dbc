#pragma once
// What Sound needs from an audio output. Two providers: MixerBackend (SDL2_mixer, real
// output) and SilentBackend (plays nothing, records every call for tests and headless runs).
#include <cstdint>

class SoundClip;

// Names one play of a clip. Never reused within a run, so a stale id reads as stopped.
using VoiceId = uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
 public:
  virtual ~AudioBackend();
  virtual const char* Name() const = 0;

  // Starts a new voice at `volume` (0..1) and never stops another to do so. While paused,
  // a one-shot is dropped (kNoVoice) so a muted game stays silent and nothing piles up
  // to burst out on resume; a loop starts paused, since it is a state rather than an event.
  virtual VoiceId Play(const SoundClip& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Changes a sounding voice's volume (0..1); a stale id is ignored.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Voices that have started and not finished, paused ones included.
  virtual int PlayingCount() const = 0;
  // The global pause: every voice holds its place.
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPaused() const = 0;
  // 0..1, applied on top of each voice's volume.
  virtual void SetMasterVolume(float volume) = 0;

 protected:
  // A fresh, run-wide serial for voice ids, shared by every backend so ids stay unique
  // across a re-initialisation.
  static uint64_t NextVoiceSerial();
};
