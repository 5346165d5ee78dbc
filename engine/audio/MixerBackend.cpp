#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/core/StderrCapture.h"

namespace {
constexpr int kChunkFrames = 1024;  // ~23 ms: short enough for a whistle to feel instant

// A safety net after the mix: a peak limiter with instant attack (no sample leaves above
// the ceiling, -1.5 dBFS) and a 60 ms release. The game's levels keep it idle in normal
// play; it only catches a rare pile-up of loud one-shots.
constexpr float kCeiling = 0.84f;
struct Limiter {
  float gain = 1.0f;
  float release = 1.0f;
  void Process(Uint8* stream, int bytes, uint16_t format) {
    if (format == AUDIO_S16SYS) {
      auto* s = reinterpret_cast<Sint16*>(stream);
      for (int i = 0; i < bytes / 2; ++i) s[i] = static_cast<Sint16>(std::lround(Step(s[i] / 32768.0f) * 32767.0f));
    } else if (format == AUDIO_F32SYS) {
      auto* s = reinterpret_cast<float*>(stream);
      for (int i = 0; i < bytes / 4; ++i) s[i] = Step(s[i]);
    }
  }
  float Step(float x) {
    const float a = std::abs(x);
    if (a * gain > kCeiling) gain = kCeiling / a;
    const float y = x * gain;
    gain = std::min(1.0f, gain + (1.0f - gain) * release);
    return y;
  }
};
Limiter gLimiter;
uint16_t gLimiterFormat = 0;
void LimitMix(void*, Uint8* stream, int bytes) { gLimiter.Process(stream, bytes, gLimiterFormat); }

int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Audio subsystem and mixer device together; on failure neither is left open. What the
// sound libraries print while they look for a device goes to the log, not the terminal.
bool OpenDevice(std::string& error) {
  bool opened = false;
  const std::string said = stderr_capture::Around([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return;
    }
    if (Mix_OpenAudio(SoundClip::kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) == 0) {
      opened = true;
      return;
    }
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  stderr_capture::ToLog("Sound: ", said);
  return opened;
}
}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open() {
  std::string error;
  if (!OpenDevice(error)) {
    Log::Debug("Sound: could not open the audio device (" + error + "); using the dummy driver");
    std::fprintf(stderr, "elevens: no sound device could be opened, so the game plays without sound\n");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!OpenDevice(error)) {
      Log::Debug("Sound: the dummy audio driver failed too (" + error + ")");
      return nullptr;
    }
  }
  std::unique_ptr<MixerBackend> b(new MixerBackend());
  Mix_MasterVolume(MIX_MAX_VOLUME);  // the mixer keeps it across a close; Sound sets ours
  Mix_QuerySpec(&b->deviceRate_, &b->deviceFormat_, &b->deviceChannels_);
  gLimiter = Limiter{};
  gLimiter.release = 1.0f - std::exp(-1.0f / (0.06f * static_cast<float>(std::max(1, b->deviceRate_ * b->deviceChannels_))));
  gLimiterFormat = b->deviceFormat_;
  Mix_SetPostMix(LimitMix, nullptr);
  b->channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), kNoVoice);
  return b;
}

MixerBackend::~MixerBackend() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);  // no channel may read a chunk once it is freed
  for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::ChunkFor(const SoundClip& clip) {
  if (auto it = chunks_.find(clip.Id()); it != chunks_.end()) return it->second.chunk;
  if (clip.Empty()) {
    Log::Debug("Sound: clip '" + clip.Name() + "' is empty");
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(), deviceFormat_,
                        static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
    Log::Debug("Sound: cannot convert clip '" + clip.Name() + "' (" + SDL_GetError() + ")");
    return nullptr;
  }
  const size_t bytes = clip.Samples().size() * sizeof(float);
  Converted c;
  c.pcm.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(c.pcm.data(), clip.Samples().data(), bytes);
  size_t outBytes = bytes;
  if (cvt.needed) {
    cvt.buf = c.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::Debug("Sound: cannot convert clip '" + clip.Name() + "' (" + SDL_GetError() + ")");
      return nullptr;
    }
    outBytes = static_cast<size_t>(cvt.len_cvt);
  }
  c.pcm.resize(outBytes);  // shrinking keeps the buffer where it is
  c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(outBytes));
  if (!c.chunk) {
    Log::Debug("Sound: cannot load clip '" + clip.Name() + "' (" + Mix_GetError() + ")");
    return nullptr;
  }
  Mix_Chunk* chunk = c.chunk;
  chunks_.emplace(clip.Id(), std::move(c));  // moving the vector keeps its buffer
  return chunk;
}

int MixerBackend::FreeChannel() {
  const int n = ChannelCount();
  for (int i = 0; i < n; ++i)
    if (!Mix_Playing(i)) return i;  // a paused channel still counts as playing
  if (n >= kMaxChannels) return -1;
  const int grown = Mix_AllocateChannels(std::min(std::max(n * 2, kInitialChannels), kMaxChannels));
  channelVoice_.resize(static_cast<size_t>(grown), kNoVoice);
  return grown > n ? n : -1;
}

VoiceId MixerBackend::Play(const SoundClip& clip, float volume, bool loop) {
  if (paused_ && !loop) return kNoVoice;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return kNoVoice;
  const int ch = FreeChannel();
  if (ch < 0) {
    Log::Debug("Sound: all " + std::to_string(ChannelCount()) + " channels are busy; '" + clip.Name() + "' dropped");
    return kNoVoice;
  }
  // A loop started while paused begins silent and is paused at once, so nothing leaks out
  // if the mixer thread runs between the two calls.
  const int mixVolume = ToMixVolume(volume);
  Mix_Volume(ch, paused_ ? 0 : mixVolume);
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    Log::Debug("Sound: cannot play '" + clip.Name() + "' (" + Mix_GetError() + ")");
    return kNoVoice;
  }
  if (paused_) {
    Mix_Pause(ch);
    Mix_Volume(ch, mixVolume);
  }
  const VoiceId id = (NextVoiceSerial() << 16) | static_cast<VoiceId>(ch);
  channelVoice_[static_cast<size_t>(ch)] = id;
  return id;
}

int MixerBackend::ChannelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  const auto ch = static_cast<int>(voice & 0xffff);
  if (ch >= ChannelCount() || channelVoice_[static_cast<size_t>(ch)] != voice || !Mix_Playing(ch)) return -1;
  return ch;
}

void MixerBackend::Stop(VoiceId voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channelVoice_[static_cast<size_t>(ch)] = kNoVoice;
}

bool MixerBackend::IsPlaying(VoiceId voice) const { return ChannelOf(voice) >= 0; }

void MixerBackend::SetVolume(VoiceId voice, float volume) {
  const int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
}

int MixerBackend::PlayingCount() const { return Mix_Playing(-1); }

void MixerBackend::SetPaused(bool paused) {
  paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void MixerBackend::SetMasterVolume(float volume) { Mix_MasterVolume(ToMixVolume(volume)); }
