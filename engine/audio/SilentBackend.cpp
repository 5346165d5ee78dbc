/*
 * Keeps a log of calls and a list of started voices, whose ends are worked out from the clock
 * instead of from any audio. Play adds to both, Stop takes a voice out, and the queries test
 * voices against Time::UnscaledNow(), so no per-frame update is needed. Volume changes are logged
 * but not stored on the voice.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>

#include "engine/audio/SoundClip.h"
#include "engine/core/Time.h"

// The test is strict: a 0.5 s one-shot started at 2.0 is live at 2.4 and over at 2.5.
bool SilentBackend::Live(const Voice& v) const { return v.loop || Time::UnscaledNow() - v.start < v.duration; }

VoiceId SilentBackend::Play(const SoundClip& clip, float volume, bool loop) {
  calls_.push_back({SoundCall::Kind::Play, clip.Name(), Time::UnscaledNow(), volume, loop, paused_});
  // The call is already logged, so a dropped one-shot still shows in the record. A loop gets its
  // voice even while paused.
  if (paused_ && !loop) return kNoVoice;
  // Forget finished voices here so the list stays as short as what is audible.
  std::erase_if(voices_, [this](const Voice& v) { return !Live(v); });
  const VoiceId id = NextVoiceSerial();
  voices_.push_back({id, clip.Name(), Time::UnscaledNow(), clip.Duration(), loop});
  return id;
}

void SilentBackend::Stop(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  if (it == voices_.end()) return;
  // Logged before the erase because `it` supplies the name and loop flag.
  calls_.push_back({SoundCall::Kind::Stop, it->clip, Time::UnscaledNow(), 0.0f, it->loop, paused_});
  voices_.erase(it);
}

bool SilentBackend::IsPlaying(VoiceId voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice && Live(v); });
}

void SilentBackend::SetVolume(VoiceId voice, float volume) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  if (it == voices_.end() || !Live(*it)) return;
  calls_.push_back({SoundCall::Kind::Volume, it->clip, Time::UnscaledNow(), volume, it->loop, paused_});
}

int SilentBackend::PlayingCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [this](const Voice& v) { return Live(v); }));
}

void SilentBackend::SetPaused(bool paused) {
  paused_ = paused;
  calls_.push_back(
      {paused ? SoundCall::Kind::Pause : SoundCall::Kind::Resume, {}, Time::UnscaledNow(), 0.0f, false, paused});
}

void SilentBackend::SetMasterVolume(float volume) {
  calls_.push_back({SoundCall::Kind::MasterVolume, {}, Time::UnscaledNow(), volume, false, paused_});
}
