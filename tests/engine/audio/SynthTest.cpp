// The synthesiser toolkit: seeded noise, oscillators, filters, envelopes and seamless loops.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/support/TestSupport.h"

namespace {
using synth::Buffer;

// Checks the synth building blocks by measuring what they produce instead of comparing against
// stored audio. Sine buffers made here feed the oscillator, filter and loop tests, which judge the
// result by level, dominant frequency or largest step between samples. Envelopes, mixing and clip
// making use small inputs with exact answers. One oscillator fills a whole buffer, so its phase
// carries on from sample to sample.
Buffer SineWave(float hz, float seconds, float amplitude = 1.0f) {
  synth::Oscillator osc;
  Buffer b(static_cast<size_t>(synth::Frames(seconds)));
  for (float& s : b) s = amplitude * osc.Sine(hz);
  return b;
}

TEST(SynthTest, RngAndDriftRepeatForASeedAndStayInRange) {
  synth::Rng a(42), b(42), c(43);
  int same = 0;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.White();
    ASSERT_EQ(x, b.White());
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
    // The comparison adds 1 for a match; another seed may coincide now and then, hence a limit of
    // 5 in 1000 and not zero.
    same += x == c.White();
  }
  EXPECT_LT(same, 5);

  // The step limit below follows from range and rate: a move from -1 to 1 covers 2, an ease
  // peaking at 1.5 times its mean slope makes that 3, and 6 moves a second give 18 a second,
  // divided by kRate for one sample.
  constexpr float kRateHz = 6.0f;
  synth::Rng r(7);
  synth::Drift drift(r, kRateHz);
  float previous = drift.Next(), lo = previous, hi = previous, maxStep = 0.0f;
  for (int i = 0; i < synth::kRate * 2; ++i) {
    const float v = drift.Next();
    maxStep = std::max(maxStep, std::fabs(v - previous));
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    previous = v;
  }
  EXPECT_GE(lo, -1.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.5f) << "it wanders";
  // Smooth: no step larger than the steepest part of an eased move across the whole range.
  EXPECT_LE(maxStep, 3.0f * kRateHz / synth::kRate);
}

TEST(SynthTest, OscillatorSoundsAtItsFrequency) {
  for (float hz : {110.0f, 440.0f, 3000.0f, 9000.0f}) {
    const Buffer b = SineWave(hz, 0.5f);
    EXPECT_NEAR(audiotest::DominantFrequency(b, hz - 100.0, hz + 100.0, 2.0), hz, 2.0) << hz;
    EXPECT_NEAR(audiotest::Rms(b), std::sqrt(0.5), 0.01) << hz;
  }
}

TEST(SynthTest, FiltersPassTheirBandAndCutTheRest) {
  struct Case {
    std::string name;
    std::function<float(float)> filter;
    float hz;
    float minGain, maxGain;
  };
  // The filters keep state between samples and std::function copies its target, so the lambdas
  // share each filter through a pointer. A filter captured by value would also be const inside the
  // lambda.
  auto lp = std::make_shared<synth::Biquad>(synth::Biquad::LowPass(500.0f));
  auto hp = std::make_shared<synth::Biquad>(synth::Biquad::HighPass(2000.0f));
  auto bp = std::make_shared<synth::Biquad>(synth::Biquad::BandPass(1000.0f, 2.0f));
  auto one = std::make_shared<synth::OnePole>(500.0f);
  const std::vector<Case> cases = {
      {"low-pass 500 passes 100", [=](float x) { return lp->Process(x); }, 100.0f, 0.95f, 1.05f},
      {"low-pass 500 cuts 5000", [=](float x) { return lp->Process(x); }, 5000.0f, 0.0f, 0.02f},
      {"high-pass 2000 cuts 200", [=](float x) { return hp->Process(x); }, 200.0f, 0.0f, 0.02f},
      {"high-pass 2000 passes 10000", [=](float x) { return hp->Process(x); }, 10000.0f, 0.95f, 1.05f},
      {"band-pass 1000 passes its centre", [=](float x) { return bp->Process(x); }, 1000.0f, 0.97f, 1.03f},
      {"band-pass 1000 cuts 200", [=](float x) { return bp->Process(x); }, 200.0f, 0.0f, 0.15f},
      {"band-pass 1000 cuts 5000", [=](float x) { return bp->Process(x); }, 5000.0f, 0.0f, 0.15f},
      {"one-pole 500 passes 50", [=](float x) { return one->LowPass(x); }, 50.0f, 0.95f, 1.01f},
      {"one-pole 500 cuts 8000", [=](float x) { return one->LowPass(x); }, 8000.0f, 0.0f, 0.1f},
  };
  for (const auto& c : cases) {
    Buffer b = SineWave(c.hz, 0.5f);
    for (float& s : b) s = c.filter(s);
    // Cases that share a filter also inherit its state from the case before; skipping the first
    // 0.125 s lets that die away too.
    const size_t settled = b.size() / 4;  // past the filter's start-up
    const double gain = audiotest::Rms(b, settled) / std::sqrt(0.5);
    EXPECT_GE(gain, c.minGain) << c.name;
    EXPECT_LE(gain, c.maxGain) << c.name;
  }
}

TEST(SynthTest, EnvelopeInterpolatesBetweenPointsAndHoldsOutsideThem) {
  const synth::Envelope env({{0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.25f}});  // any order
  // From 0.5 to 1.0 the value falls by 0.75, so halfway, at 0.75, it is 1 - 0.5 * 0.75 = 0.625.
  const std::vector<std::pair<float, float>> expected = {{-1.0f, 0.0f},   {0.0f, 0.0f},  {0.25f, 0.5f}, {0.5f, 1.0f},
                                                         {0.75f, 0.625f}, {1.0f, 0.25f}, {9.0f, 0.25f}};
  for (const auto& [t, v] : expected) EXPECT_FLOAT_EQ(env.At(t), v) << "at " << t;
  EXPECT_FLOAT_EQ(synth::Envelope({}).At(1.0f), 0.0f);
}

TEST(SynthTest, LoopCrossfadeMakesTheEndRunOnIntoTheStart) {
  // 437.25 Hz over one second ends a quarter-cycle out: looped as it is, it would jump.
  Buffer b = SineWave(437.25f, 1.0f, 0.5f);
  const float naturalStep = audiotest::MaxStep(b);
  ASSERT_GT(std::fabs(b.back() - b.front()), 5.0f * naturalStep) << "the test needs a bad seam to fix";
  synth::LoopCrossfade(b, 0.1f);
  // The fade overlaps 0.1 s of the sound with itself, so the loop comes out that much shorter: 0.9
  // s from 1 s.
  EXPECT_EQ(b.size(), static_cast<size_t>(synth::kRate - synth::Frames(0.1f)));
  EXPECT_LE(std::fabs(b.back() - b.front()), naturalStep * 1.01f);
  // No jump anywhere else either, the end of the fade included (equal power may lift a
  // correlated signal by up to sqrt 2).
  EXPECT_LE(audiotest::MaxStep(b), naturalStep * 1.5f);
  EXPECT_LE(audiotest::Peak(b), 0.5f * 1.42f);
}

TEST(SynthTest, MixIntoAddsAtAnOffsetAndGrowsTheTarget) {
  Buffer dst = {1.0f, 1.0f};
  // Gain 2 turns each 0.5 into 1, added from index 1: the second sample becomes 2, and the target
  // grows to 1 + 3 = 4 samples, the new ones counting from 0.
  synth::MixInto(dst, {0.5f, 0.5f, 0.5f}, 2.0f, 1);
  EXPECT_EQ(dst, (Buffer{1.0f, 2.0f, 1.0f, 1.0f}));
}

TEST(SynthTest, ClipsFromBuffersAreCleanedAndInterleaved) {
  // 3.0 is clamped to 1 and NaN becomes 0; a NaN left in would fail the comparison, as it equals
  // nothing, itself included.
  const SoundClip mono = synth::MakeMono("m", {0.5f, 3.0f, NAN});
  EXPECT_EQ(mono.Samples(), (std::vector<float>{0.5f, 1.0f, 0.0f}));
  // The shorter channel sets the length, so the third right sample is dropped.
  const SoundClip stereo = synth::MakeStereo("s", {0.1f, 0.2f}, {-0.1f, -0.2f, -0.3f});
  EXPECT_EQ(stereo.Channels(), 2);
  EXPECT_EQ(stereo.Samples(), (std::vector<float>{0.1f, -0.1f, 0.2f, -0.2f}));
}
}  // namespace
