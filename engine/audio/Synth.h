#pragma once
// A small toolkit for making sounds in code: seeded noise, oscillators, envelopes, filters
// and mixing on mono float buffers at 44100 Hz. Everything is deterministic for a seed,
// and cheap enough to make a game's clips at start-up.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace synth {
inline constexpr int kRate = SoundClip::kSampleRate;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;
using Buffer = std::vector<float>;

int Frames(float seconds);
float TimeOf(int frame);

// Our own generator (xoshiro128+ seeded by splitmix), so a seed gives the same sound
// with any standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint32_t Next() {  // xoshiro128+
    const uint32_t result = s_[0] + s_[3];
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = (s_[3] << 11) | (s_[3] >> 21);
    return result;
  }
  float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float White() { return 2.0f * Uniform() - 1.0f; }                                   // [-1, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint32_t s_[4];
};

// The small per-sample steps below live in the header so recipes' inner loops inline them.

// A random value that drifts smoothly: new targets `rateHz` times a second, eased between
// (for swells, murmur and wobble). In [-1, 1]. Next() is taken to be called once every
// `stride` samples, so slow controls can be updated at a fraction of the sample rate.
class Drift {
 public:
  Drift(Rng& rng, float rateHz, int stride = 1);
  float Next() {
    t_ += step_;
    if (t_ >= 1.0f) NewTarget();
    const float e = t_ * t_ * (3.0f - 2.0f * t_);  // smoothstep: no corners at the targets
    return from_ + (to_ - from_) * e;
  }

 private:
  void NewTarget();
  Rng* rng_;
  float step_;
  float t_ = 0.0f;
  float from_, to_;
};

// A phase accumulator, so a frequency can change every sample without clicks.
class Oscillator {
 public:
  explicit Oscillator(float phase = 0.0f) : phase_(phase) {}
  float Sine(float hz) {
    phase_ += kTwoPi * hz / static_cast<float>(kRate);
    if (phase_ >= kTwoPi || phase_ < 0.0f) Wrap();
    return std::sin(phase_);
  }

 private:
  void Wrap();
  float phase_;
};

// Piecewise-linear level over time from (seconds, level) points; flat outside them.
class Envelope {
 public:
  Envelope(std::initializer_list<std::pair<float, float>> points);
  float At(float seconds) const;

 private:
  std::vector<std::pair<float, float>> points_;
};

// A one-pole smoother: cheap, gentle (6 dB per octave).
class OnePole {
 public:
  explicit OnePole(float cutoffHz);
  float LowPass(float x) {
    y_ += a_ * (x - y_);
    return y_;
  }
  float HighPass(float x) { return x - LowPass(x); }

 private:
  float a_;
  float y_ = 0.0f;
};

// A second-order filter (the usual audio-cookbook forms), 12 dB per octave.
class Biquad {
 public:
  static Biquad LowPass(float hz, float q = 0.7071f);
  static Biquad HighPass(float hz, float q = 0.7071f);
  // Unity gain at the centre, width set by q.
  static Biquad BandPass(float hz, float q);
  float Process(float x) {  // direct form I
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Mixing and levels. MixInto adds `src` from `atFrame` on, growing `dst` to fit.
void MixInto(Buffer& dst, const Buffer& src, float gain = 1.0f, int atFrame = 0);
void Scale(Buffer& b, float gain);
float Peak(const Buffer& b);
// Scales so the largest magnitude is `peak` (a silent buffer stays silent).
void Normalize(Buffer& b, float peak);
// Short linear fades against clicks at the very start and end.
void FadeEdges(Buffer& b, float inSeconds, float outSeconds);
// Makes a buffer loop without a seam: the last `seconds` are cross-faded (equal power,
// for noise-like sound) into the start and dropped, so the end runs on into the start.
void LoopCrossfade(Buffer& b, float seconds);

// Clips from buffers (samples are clamped to [-1, 1]).
SoundClip MakeMono(std::string name, const Buffer& b);
SoundClip MakeStereo(std::string name, const Buffer& left, const Buffer& right);
}  // namespace synth
