/*
 * Forwards to one backend held in static state. Pause, mute and master volume are kept here too,
 * so they can be set before a backend exists and Init can push them into a new one. Of the voice
 * calls only Play creates a backend on demand; the others do nothing, or report nothing playing,
 * without one. Shutdown drops backend and settings together, and a file-scope System calls it on
 * an engine reset.
 */
#include "engine/audio/Sound.h"

#include <algorithm>
#include <memory>

#include "engine/audio/MixerBackend.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/World.h"

namespace {
// 0..1, with NaN as silence.
float Unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

// Takes no part in the frame; it is how a reset of the engine reaches the sound.
class SoundService final : public System {
 public:
  SoundService() { World::Get().AddSystem(this); }
  void Reset() override { Sound::Shutdown(); }
};
SoundService service;
}  // namespace

bool Sound::Init(Backend kind) {
  // Close the old device before opening the new one: SDL2_mixer has one device.
  backend_.reset();
  bool asked = true;
  if (kind == Backend::Mixer) {
    backend_ = MixerBackend::Open();
    if (!backend_) {
      Log::Debug("Sound: no audio output; playing silently");
      asked = false;
    }
  }
  if (!backend_) backend_ = std::make_unique<SilentBackend>();
  // After a fallback Kind() reports Silent, the backend that runs, not the one asked for.
  kind_ = asked ? kind : Backend::Silent;
  // Carried-over settings reach the silent record as calls: paused at volume 0.5 gives a Pause,
  // then a MasterVolume of 0.5.
  if (paused_) backend_->SetPaused(true);
  if (muted_ || masterVolume_ < 1.0f) ApplyVolume();
  return asked;
}

void Sound::Shutdown() {
  backend_.reset();
  kind_ = Backend::Silent;
  paused_ = false;
  muted_ = false;
  masterVolume_ = 1.0f;
}

AudioBackend& Sound::Output() {
  if (!backend_) Init(Backend::Silent);
  return *backend_;
}

void Sound::PauseAll(bool paused) {
  paused_ = paused;
  if (backend_) backend_->SetPaused(paused);
}

void Sound::SetMasterVolume(float volume) {
  masterVolume_ = Unit(volume);
  if (backend_) ApplyVolume();
}

void Sound::SetMuted(bool muted) {
  muted_ = muted;
  if (backend_) ApplyVolume();
}

// Needs a backend, so callers check first. Muting at 0.6 sends 0 and lifting it sends 0.6, as
// masterVolume_ is untouched.
void Sound::ApplyVolume() { backend_->SetMasterVolume(muted_ ? 0.0f : masterVolume_); }

VoiceId Sound::Play(const SoundClip& clip, float volume, bool loop) { return Output().Play(clip, Unit(volume), loop); }

void Sound::Stop(VoiceId voice) {
  if (backend_) backend_->Stop(voice);
}

bool Sound::IsPlaying(VoiceId voice) { return backend_ && backend_->IsPlaying(voice); }

void Sound::SetVolume(VoiceId voice, float volume) {
  if (backend_) backend_->SetVolume(voice, Unit(volume));
}

int Sound::PlayingCount() { return backend_ ? backend_->PlayingCount() : 0; }

const std::vector<SoundCall>& Sound::Calls() {
  static const std::vector<SoundCall> none;
  // A cast from null gives null, so without a backend the shared empty list is returned.
  auto* silent = dynamic_cast<SilentBackend*>(backend_.get());
  return silent ? silent->Calls() : none;
}

void Sound::ClearCalls() {
  if (auto* silent = dynamic_cast<SilentBackend*>(backend_.get())) silent->ClearCalls();
}
