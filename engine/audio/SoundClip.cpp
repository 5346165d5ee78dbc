/*
 * Builds clips, hands out their ids and writes them as WAV. The constructor settles channel count
 * and rate, then cuts the samples to whole frames, so later code can divide and index by them. A
 * silence holds a frame count in place of samples, which is why the readers test for empty samples
 * after their range checks. An id stands for one content, so a move hands it on and gives the
 * source a fresh one.
 */
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

// Ids start at 1, so 0 never names a clip. Copies share their source's id and do not come here.
uint64_t SoundClip::NextId() {
  static uint64_t next = 0;
  return ++next;
}

SoundClip::SoundClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
  if (channels_ != 1 && channels_ != 2) {
    Log::Debug("SoundClip '" + name_ + "': " + std::to_string(channels) + " channels, taken as mono");
    // Must precede the modulo below, where zero channels would divide by zero. Stereo data of 5
    // samples is then cut to 4, two whole frames.
    channels_ = 1;
  }
  if (sampleRate_ <= 0) sampleRate_ = kSampleRate;
  // A trailing partial frame would make frame access ambiguous.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

SoundClip SoundClip::Silence(std::string name, int channels, int frames, int sampleRate) {
  SoundClip clip(std::move(name), channels, {}, sampleRate);
  // A negative length counts as none. 22050 frames at 44100 Hz last 0.5 s although Empty() is
  // true.
  clip.silentFrames_ = std::max(0, frames);
  return clip;
}

// The moved-from clip is empty and gets a new id, so a cache never serves it the old sound.
SoundClip::SoundClip(SoundClip&& other) noexcept
    : name_(std::move(other.name_)),
      samples_(std::move(other.samples_)),
      channels_(other.channels_),
      sampleRate_(other.sampleRate_),
      silentFrames_(other.silentFrames_),
      id_(other.id_) {
  other.samples_.clear();
  // Moving an int only copies it, so without this a moved-from silence would keep its length.
  other.silentFrames_ = 0;
  other.id_ = NextId();
}

SoundClip& SoundClip::operator=(SoundClip&& other) noexcept {
  // Without this test a self-move would clear the clip's own samples and change its id.
  if (this == &other) return *this;
  name_ = std::move(other.name_);
  samples_ = std::move(other.samples_);
  channels_ = other.channels_;
  sampleRate_ = other.sampleRate_;
  silentFrames_ = other.silentFrames_;
  id_ = other.id_;
  other.samples_.clear();
  other.silentFrames_ = 0;
  other.id_ = NextId();
  return *this;
}

float SoundClip::Sample(int frame, int channel) const {
  // The check covers silences too: past their length they throw instead of reading 0. In a stereo
  // clip frame 3, channel 1 is samples_[7].
  if (frame < 0 || frame >= FrameCount() || channel < 0 || channel >= channels_)
    throw std::out_of_range("SoundClip '" + name_ + "': no sample at frame " + std::to_string(frame) + ", channel " +
                            std::to_string(channel));
  if (samples_.empty()) return 0.0f;  // a silence
  return samples_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
}

std::vector<float> SoundClip::Channel(int channel) const {
  if (channel < 0 || channel >= channels_) {
    Log::Debug("SoundClip '" + name_ + "' has no channel " + std::to_string(channel));
    return {};
  }
  std::vector<float> out(static_cast<size_t>(FrameCount()));
  if (samples_.empty()) return out;  // a silence
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = samples_[i * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
  return out;
}

namespace {
// Splits by shifting, low byte first, so the file does not depend on the host's byte order.
void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xffff));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool WriteWav(const std::string& path, const SoundClip& clip) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Debug("WriteWav: cannot open " + path);
    return false;
  }
  const auto channels = static_cast<uint16_t>(clip.Channels());
  const auto rate = static_cast<uint32_t>(clip.SampleRate());
  const auto dataBytes = static_cast<uint32_t>(clip.Samples().size() * 2);
  // RIFF header, a 16-byte PCM format chunk, then the data chunk; all little-endian.
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: one second of mono at 44100 Hz has 88200 data
  // bytes and writes 88236.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // integer PCM
  Put16(out, channels);
  Put32(out, rate);
  Put32(out, rate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (float s : clip.Samples()) {
    // NaN is handled apart because clamp does not remove it. The scale keeps both ends in 16 bits:
    // 1 gives 32767, -1 gives -32767.
    const float c = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  // Output is buffered, so a failed write may surface only at the flush. Stream errors stick, so
  // one test covers all the writes above.
  out.flush();
  if (!out) {
    Log::Debug("WriteWav: could not write " + path);
    return false;
  }
  return true;
}
