#pragma once
// Real output through SDL2_mixer. Each clip is converted to the device's format once and
// cached; every play takes a free channel, and more channels are allocated when all are
// busy, so overlapping one-shots never cut each other off.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

class MixerBackend final : public AudioBackend {
 public:
  static constexpr int kInitialChannels = 8;
  static constexpr int kMaxChannels = 256;  // past this a one-shot is dropped with a log line

  // Opens the device; when that fails, retries once with SDL_AUDIODRIVER=dummy (one log
  // line). Null when even the dummy driver cannot open.
  static std::unique_ptr<MixerBackend> Open();
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  const char* Name() const override { return "mixer"; }
  VoiceId Play(const SoundClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  int PlayingCount() const override;
  void SetPaused(bool paused) override;
  bool IsPaused() const override { return paused_; }
  void SetMasterVolume(float volume) override;

  // The mixer channel of a voice, or -1 when it has stopped (tests check the mixer itself).
  int ChannelOf(VoiceId voice) const;
  int ChannelCount() const { return static_cast<int>(channelVoice_.size()); }
  int CachedClipCount() const { return static_cast<int>(chunks_.size()); }

 private:
  MixerBackend() = default;
  struct Converted {
    std::vector<uint8_t> pcm;  // owned here: Mix_QuickLoad_RAW does not copy
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const SoundClip& clip);
  int FreeChannel();

  std::unordered_map<uint64_t, Converted> chunks_;  // by SoundClip::Id
  std::vector<VoiceId> channelVoice_;               // the voice last started on each channel
  int deviceRate_ = 0;
  uint16_t deviceFormat_ = 0;
  int deviceChannels_ = 0;
  bool paused_ = false;
};
