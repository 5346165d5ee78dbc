#pragma once
// A sound in memory: interleaved float PCM (mono or stereo) in [-1, 1], usually made by
// the game's synthesiser. Immutable once made, so a backend may convert it once and cache it.
#include <cstdint>
#include <string>
#include <vector>

class SoundClip {
 public:
  static constexpr int kSampleRate = 44100;

  SoundClip() = default;
  // `samples` interleaved; `channels` 1 or 2 (anything else is taken as 1, with a log line).
  SoundClip(std::string name, int channels, std::vector<float> samples, int sampleRate = kSampleRate);
  // Silence `frames` long that keeps no samples (Samples() is empty, Sample() reads 0), for a
  // backend that only times its voices.
  static SoundClip Silence(std::string name, int channels, int frames, int sampleRate = kSampleRate);
  SoundClip(const SoundClip& other) = default;  // same content, so the same cache key
  SoundClip& operator=(const SoundClip& other) = default;
  SoundClip(SoundClip&& other) noexcept;
  SoundClip& operator=(SoundClip&& other) noexcept;

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  int FrameCount() const { return samples_.empty() ? silentFrames_ : static_cast<int>(samples_.size()) / channels_; }
  float Duration() const { return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_); }
  bool Empty() const { return samples_.empty(); }  // no samples: nothing to play (a silence too)
  // One sample; throws std::out_of_range outside the clip.
  float Sample(int frame, int channel = 0) const;
  // Every sample, interleaved.
  const std::vector<float>& Samples() const { return samples_; }
  // One channel as its own buffer (out of range: an empty buffer and a log line).
  std::vector<float> Channel(int channel) const;
  // Identifies the content; a backend's cache key. Never reused within a run.
  uint64_t Id() const { return id_; }

 private:
  static uint64_t NextId();
  std::string name_;
  std::vector<float> samples_;
  int channels_ = 1;
  int sampleRate_ = kSampleRate;
  int silentFrames_ = 0;  // the length of a silence, which keeps no samples
  uint64_t id_ = NextId();
};

// Writes a clip as a 16-bit PCM WAV file so a developer can listen to it; false (and a
// log line) when the file cannot be written.
bool WriteWav(const std::string& path, const SoundClip& clip);
