/*
 * Generates and shapes mono float buffers and turns them into clips. Oscillators, drifts and
 * filters are set up here for kRate and then stepped by the header's inline methods, each object
 * carrying its state from call to call. Mixing and level functions edit buffers in place and let
 * values pass 1; clamping waits until MakeMono and MakeStereo. Drift draws from a shared Rng, so
 * the order in which objects are built and stepped is part of the sound.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
float Clean(float s) { return std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f); }
// Keeps a filter's corner inside the band it can represent.
float Corner(float hz) { return std::clamp(hz, 1.0f, 0.49f * static_cast<float>(kRate)); }
}  // namespace

// Rounds to the nearest frame, so 0.01 s is 441. Negative and NaN lengths fail the test and give
// 0.
int Frames(float seconds) { return seconds > 0.0f ? static_cast<int>(std::lround(seconds * kRate)) : 0; }
float TimeOf(int frame) { return static_cast<float>(frame) / static_cast<float>(kRate); }

Rng::Rng(uint64_t seed) {
  uint64_t x = seed;
  for (int i = 0; i < 2; ++i) {  // splitmix64, two 64-bit words into four 32-bit lanes
    // The mixing is one-to-one, so the two rounds give different words and the four lanes cannot
    // all be zero, a state xoshiro would never leave.
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    s_[2 * i] = static_cast<uint32_t>(z);
    s_[2 * i + 1] = static_cast<uint32_t>(z >> 32);
  }
}

// Keeps a pointer, so `rng` must outlive the drift. At 2 Hz and stride 64 a step is about 0.0029,
// a new target every 345 calls or so. Fields initialise in declaration order, so from_ takes the
// first draw; reordering them would change the sound of a seed.
Drift::Drift(Rng& rng, float rateHz, int stride)
    : rng_(&rng),
      step_(std::max(rateHz, 0.0f) * static_cast<float>(std::max(stride, 1)) / static_cast<float>(kRate)),
      from_(rng.White()),
      to_(rng.White()) {}

void Drift::NewTarget() {
  // Keeps the overshoot so the rate stays exact: 1.25 goes on at 0.25.
  t_ -= std::floor(t_);
  from_ = to_;
  to_ = rng_->White();
}

// Floor brings back a phase from either side, by several turns if need be: -0.5 becomes kTwoPi -
// 0.5.
void Oscillator::Wrap() { phase_ -= kTwoPi * std::floor(phase_ / kTwoPi); }

Envelope::Envelope(std::initializer_list<std::pair<float, float>> points) : points_(points) {
  // Stable, so points at the same time keep their given order and make a jump: (0, 0), (1, 0), (1,
  // 1) reads 0 until 1 s and 1 from there on.
  std::stable_sort(points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

float Envelope::At(float seconds) const {
  if (points_.empty()) return 0.0f;
  if (seconds <= points_.front().first) return points_.front().second;
  for (size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    // Earlier points failed this test, so `seconds` is at least t0 and the division below never
    // meets t1 == t0. From (0, 1) to (2, 0), 0.5 s reads 0.75.
    if (seconds < t1) {
      const auto& [t0, v0] = points_[i - 1];
      return v0 + (v1 - v0) * (seconds - t0) / (t1 - t0);
    }
  }
  return points_.back().second;
}

// The share of the gap to the input closed per sample: about 0.133 at 1000 Hz. Corner keeps it
// between 0 and 1.
OnePole::OnePole(float cutoffHz) : a_(1.0f - std::exp(-kTwoPi * Corner(cutoffHz) / static_cast<float>(kRate))) {}

namespace {
struct Coeffs {
  float cosW, alpha;
};
// Corner holds w0 between 0 and pi, so the sine is positive; with q floored as well, alpha is
// positive and a0 exceeds 1 in the filters below.
Coeffs Prepare(float hz, float q) {
  const float w0 = kTwoPi * Corner(hz) / static_cast<float>(kRate);
  return {std::cos(w0), std::sin(w0) / (2.0f * std::max(q, 0.01f))};
}
}  // namespace

Biquad Biquad::LowPass(float hz, float q) {
  const auto [c, alpha] = Prepare(hz, q);
  const float a0 = 1.0f + alpha;
  Biquad f;
  // Dividing by a0 here spares Process the division. The b terms sum to the same as 1 + a1_ + a2_,
  // so a constant input passes at gain 1.
  f.b0_ = (1.0f - c) / 2.0f / a0;
  f.b1_ = (1.0f - c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0f * c / a0;
  f.a2_ = (1.0f - alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(float hz, float q) {
  const auto [c, alpha] = Prepare(hz, q);
  const float a0 = 1.0f + alpha;
  Biquad f;
  // These b terms sum to zero, so a constant input is removed.
  f.b0_ = (1.0f + c) / 2.0f / a0;
  f.b1_ = -(1.0f + c) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0f * c / a0;
  f.a2_ = (1.0f - alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(float hz, float q) {
  const auto [c, alpha] = Prepare(hz, q);
  const float a0 = 1.0f + alpha;
  Biquad f;
  // The outer taps cancel for constant and for sample-by-sample alternating input, closing both
  // ends of the band.
  f.b0_ = alpha / a0;
  f.b1_ = 0.0f;
  f.b2_ = -alpha / a0;
  f.a1_ = -2.0f * c / a0;
  f.a2_ = (1.0f - alpha) / a0;
  return f;
}

void MixInto(Buffer& dst, const Buffer& src, float gain, int atFrame) {
  if (atFrame < 0) atFrame = 0;
  const size_t start = static_cast<size_t>(atFrame);
  // Grows only, and fills a gap before `start` with silence.
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += gain * src[i];
}

void Scale(Buffer& b, float gain) {
  for (float& s : b) s *= gain;
}

float Peak(const Buffer& b) {
  float p = 0.0f;
  for (float s : b) p = std::max(p, std::fabs(s));
  return p;
}

void Normalize(Buffer& b, float peak) {
  const float p = Peak(b);
  if (p > 0.0f) Scale(b, peak / p);
}

void FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
  const int n = static_cast<int>(b.size());
  const int in = std::min(Frames(inSeconds), n);
  const int out = std::min(Frames(outSeconds), n);
  // With 4 frames the factors are 0, 0.25, 0.5 and 0.75, so the edge sample is exactly 0. In a
  // short buffer the two fades may overlap and multiply.
  for (int i = 0; i < in; ++i) b[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i) b[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
}

void LoopCrossfade(Buffer& b, float seconds) {
  // Half the buffer at most, so the head being written never overlaps the tail being read. With
  // 1000 frames and a fade of 100, frames 900 to 999 blend into 0 to 99 and 900 remain.
  const int x = std::min(Frames(seconds), static_cast<int>(b.size()) / 2);
  if (x <= 0) return;
  const size_t keep = b.size() - static_cast<size_t>(x);
  // At the start the tail has full weight, so the last kept sample runs on into what
  // followed it before the cut; by the end of the fade the start is back to itself.
  for (int i = 0; i < x; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(x) * (kPi / 2.0f);
    const size_t k = static_cast<size_t>(i);
    b[k] = b[k] * std::sin(t) + b[keep + k] * std::cos(t);
  }
  b.resize(keep);
}

SoundClip MakeMono(std::string name, const Buffer& b) {
  Buffer out(b.size());
  std::transform(b.begin(), b.end(), out.begin(), Clean);
  return SoundClip(std::move(name), 1, std::move(out));
}

SoundClip MakeStereo(std::string name, const Buffer& left, const Buffer& right) {
  // The longer side is cut so that each frame has both channels: 100 and 80 samples give 80
  // frames.
  const size_t n = std::min(left.size(), right.size());
  Buffer out(2 * n);
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = Clean(left[i]);
    out[2 * i + 1] = Clean(right[i]);
  }
  return SoundClip(std::move(name), 2, std::move(out));
}
}  // namespace synth
