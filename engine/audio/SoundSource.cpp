/*
 * Passes a component's clip and settings to Sound and remembers one voice, that of Play; PlayOnce
 * hands its voice to the caller, so Stop and SetVolume leave it alone.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/Sound.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"

namespace {
std::string Where(const Component& c) { return c.GetNode() ? " on '" + c.GetNode()->name + "'" : std::string(); }
}  // namespace

VoiceId SoundSource::PlayOnce(const SoundClip* oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Debug("SoundSource" + Where(*this) + ": no clip to play");
    return kNoVoice;
  }
  return Sound::Play(*oneShot, volume * volumeScale, false);
}

void SoundSource::Play() {
  // Comes before the clip test, so Play without a clip still silences the previous voice.
  Stop();
  if (!clip) {
    Log::Debug("SoundSource" + Where(*this) + ": no clip to play");
    return;
  }
  voice_ = Sound::Play(*clip, volume, loop);
}

void SoundSource::Stop() {
  if (voice_ == kNoVoice) return;
  Sound::Stop(voice_);
  voice_ = kNoVoice;
}

void SoundSource::SetVolume(float v) {
  volume = v;
  if (voice_ != kNoVoice) Sound::SetVolume(voice_, v);
}

bool SoundSource::IsPlaying() const { return voice_ != kNoVoice && Sound::IsPlaying(voice_); }
