#pragma once
// A component that plays clips: overlapping one-shots with PlayOnce, and one tracked voice
// (a looping bed such as the crowd, or a one-shot that may need stopping) with Play/Stop.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

class SoundClip;

class SoundSource : public Component {
 public:
  const SoundClip* clip = nullptr;  // for Play; not owned
  float volume = 1.0f;              // 0..1, read when a play starts
  bool loop = false;                // Play repeats `clip` until Stop

  // Plays `oneShot` once as a new voice at volume * volumeScale; earlier plays go on.
  // Returns the voice, or kNoVoice (paused, or no clip: a log line).
  VoiceId PlayOnce(const SoundClip* oneShot, float volumeScale = 1.0f);
  // Starts `clip` (looping when `loop` is set), replacing this source's previous Play.
  void Play();
  void Stop();
  // Whether the voice of Play is still sounding (one-shots are not tracked).
  bool IsPlaying() const;
  // Sets `volume` and applies it to the voice of Play while it sounds (a swelling bed).
  void SetVolume(float v);

  // A disabled or destroyed source falls silent; its one-shots ring out.
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }
  std::string TypeName() const override { return "SoundSource"; }

 private:
  VoiceId voice_ = kNoVoice;
};
