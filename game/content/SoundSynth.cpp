#include "game/content/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Synth.h"

using namespace synth;

namespace {
// One blast of a pea whistle. The pea spinning in the chamber chops the air stream many
// times a second: that is both a wobble in pitch and deep dips in loudness (the trill).
Buffer PeaWhistle(uint64_t seed, float seconds) {
  Rng rng(seed);
  const int n = Frames(seconds);
  Buffer out(static_cast<size_t>(n));
  const float pitch = rng.Range(2950.0f, 3050.0f);
  Drift trillDrift(rng, 3.0f);  // the pea never spins at quite one rate
  Drift breathDrift(rng, 5.0f);
  Oscillator tone, trill(rng.Range(0.0f, kTwoPi));
  Biquad breathBand = Biquad::BandPass(pitch, 3.0f);
  Biquad hissBand = Biquad::HighPass(5000.0f);
  const Envelope level({{0.0f, 0.0f}, {0.015f, 1.0f}, {0.1f, 0.95f}, {seconds - 0.07f, 0.85f}, {seconds, 0.0f}});
  for (int i = 0; i < n; ++i) {
    const float t = TimeOf(i);
    const float tr = trill.Sine(28.0f + 5.0f * trillDrift.Next());
    // Pitch rises a little while the blow builds up.
    const float hz = pitch * (1.0f - 0.07f * std::exp(-t / 0.015f)) * (1.0f + 0.025f * tr);
    const float s = tone.Sine(hz);
    // Harmonics from the fundamental itself (cos 2p = 1 - 2 sin^2 p, sin 3p = 3 sin p - 4 sin^3 p):
    // locked in phase and no extra sines per sample.
    const float body = s + 0.18f * (1.0f - 2.0f * s * s) + 0.05f * (3.0f * s - 4.0f * s * s * s);
    const float chop = 0.5f + 0.5f * tr;
    const float am = 1.0f - 0.6f * chop * chop * chop;  // short, deep dips: the rattle
    const float white = rng.White();
    const float breath =
        0.12f * breathBand.Process(white) * (1.0f + 0.3f * breathDrift.Next()) + 0.03f * hissBand.Process(white);
    out[static_cast<size_t>(i)] = level.At(t) * (am * body + breath);
  }
  Normalize(out, 0.8f);
  return out;
}

// A crowd: noise shaped like many voices at once. A broad hush, vowel-like bands whose
// loudness babbles at syllable rate, and a slow swell over the whole.
struct CrowdVoice {
  static constexpr int kStride = 64;  // babble is slow: its gains change every ~1.5 ms

  explicit CrowdVoice(Rng& r)
      : rng(r),
        hushLow{OnePole(900.0f), OnePole(900.0f)},
        hushHigh(150.0f),
        air(4000.0f),
        bands{Biquad::BandPass(350.0f, 2.0f), Biquad::BandPass(700.0f, 2.5f), Biquad::BandPass(1100.0f, 3.0f),
              Biquad::BandPass(2300.0f, 3.0f)},
        babble{Drift(r, 4.0f, kStride), Drift(r, 5.5f, kStride), Drift(r, 6.5f, kStride), Drift(r, 7.0f, kStride)} {}

  // `brightness` 0..1 lifts the upper bands, as a crowd sounds when it shouts.
  float Next(float brightness) {
    static constexpr float kGain[4] = {0.6f, 0.5f, 0.35f, 0.2f};
    if (count++ % kStride == 0)
      for (int k = 0; k < 4; ++k) gain[k] = kGain[k] * (0.55f + 0.45f * babble[k].Next());
    const float w = rng.White();
    const float lift = 1.0f + 2.0f * brightness;
    const float hush = hushHigh.HighPass(hushLow[1].LowPass(hushLow[0].LowPass(w)));
    const float v = 0.7f * hush + gain[0] * bands[0].Process(w) + gain[1] * bands[1].Process(w) +
                    lift * (gain[2] * bands[2].Process(w) + gain[3] * bands[3].Process(w));
    return air.LowPass(v);  // a crowd heard from the pitch has little hiss
  }

  Rng& rng;
  OnePole hushLow[2], hushHigh, air;
  Biquad bands[4];
  Drift babble[4];
  float gain[4] = {};
  unsigned count = 0;
};

void NormalizePair(Buffer& l, Buffer& r, float peak) {
  const float p = std::max(Peak(l), Peak(r));
  if (p <= 0.0f) return;
  Scale(l, peak / p);
  Scale(r, peak / p);
}

uint64_t SeedFor(uint64_t seed, uint64_t clip) { return seed * 0x9E3779B97F4A7C15ull + clip; }
}  // namespace

SoundClip SoundSynth::KickOffWhistle(uint64_t seed) { return MakeMono("kickoff_whistle", PeaWhistle(seed, 1.2f)); }

SoundClip SoundSynth::StoppageWhistle(uint64_t seed) { return MakeMono("stoppage_whistle", PeaWhistle(seed, 0.35f)); }

namespace {
// A looping crowd of `seconds`: babbling voices under a slow swell of `swellDepth`, with
// `brightness` of shouting. Left and right are the same loop half a turn apart.
SoundClip CrowdLoop(const char* name, uint64_t seed, float seconds, float brightness, float swellDepth, float peak) {
  constexpr float kFade = 0.5f;
  constexpr int kStride = CrowdVoice::kStride;
  const int n = Frames(seconds + kFade);
  Rng rng(seed);
  CrowdVoice voice(rng);
  Drift swell(rng, 0.35f, kStride), surge(rng, 0.08f, kStride);
  const float swellPhase = rng.Range(0.0f, kTwoPi);
  Buffer l(static_cast<size_t>(n));
  for (int block = 0; block < n; block += kStride) {
    const float t = TimeOf(block);
    // Two slow movements of different rates and a drifting one: no two stretches alike.
    const float g = 0.72f + swellDepth * (0.5f * std::sin(kTwoPi * t / 4.7f + swellPhase) + 0.6f * swell.Next() +
                                          0.4f * surge.Next());
    for (int i = block; i < std::min(block + kStride, n); ++i) l[static_cast<size_t>(i)] = g * voice.Next(brightness);
  }
  LoopCrossfade(l, kFade);
  Buffer r(l.size());
  std::rotate_copy(l.begin(), l.begin() + static_cast<long>(l.size() / 2), l.end(), r.begin());
  Normalize(l, peak);
  Normalize(r, peak);
  return MakeStereo(name, l, r);
}

// A struck ball: a falling low sine, a rumble and a bright contact click.
Buffer Kick(uint64_t seed, float seconds, float thudHz, float decay, float clickLevel, float peak) {
  Rng rng(seed);
  const int n = Frames(seconds);
  Buffer out(static_cast<size_t>(n));
  Oscillator body;
  Biquad clickBand = Biquad::HighPass(1800.0f);
  Biquad leather = Biquad::BandPass(1200.0f, 1.4f);
  Biquad low1 = Biquad::LowPass(220.0f), low2 = Biquad::LowPass(220.0f);
  const float drop = rng.Range(0.9f, 1.1f) * thudHz;
  for (int i = 0; i < n; ++i) {
    const float t = TimeOf(i);
    const float hz = 0.5f * thudHz + drop * std::exp(-t / 0.02f);
    const float attack = std::min(t / 0.001f, 1.0f);
    const float thud = attack * std::exp(-t / decay) * body.Sine(hz);
    const float w = rng.White();
    const float rumble = 0.5f * std::exp(-t / (decay * 0.7f)) * low2.Process(low1.Process(w));
    const float click = clickLevel * std::exp(-t / 0.002f) * (0.5f * clickBand.Process(w) + 0.35f * leather.Process(w));
    out[static_cast<size_t>(i)] = thud + rumble + click;
  }
  FadeEdges(out, 0.0f, 0.02f);
  Normalize(out, peak);
  return out;
}
}  // namespace

SoundClip SoundSynth::CrowdMurmur(uint64_t seed) { return CrowdLoop("crowd_murmur", seed, 17.3f, 0.15f, 0.2f, 0.5f); }

SoundClip SoundSynth::CrowdExcited(uint64_t seed) { return CrowdLoop("crowd_excited", seed, 9.1f, 0.8f, 0.25f, 0.6f); }

SoundClip SoundSynth::PassKnock(uint64_t seed) { return MakeMono("pass", Kick(seed, 0.16f, 150.0f, 0.03f, 0.8f, 0.5f)); }

SoundClip SoundSynth::ShotStrike(uint64_t seed) { return MakeMono("shot_strike", Kick(seed, 0.3f, 120.0f, 0.06f, 1.4f, 0.8f)); }

SoundClip SoundSynth::TackleScuff(uint64_t seed) {
  constexpr float kSeconds = 0.35f;
  Rng rng(seed);
  const int n = Frames(kSeconds);
  Buffer out(static_cast<size_t>(n));
  Biquad grass = Biquad::BandPass(2500.0f, 0.8f), thump = Biquad::LowPass(140.0f);
  Oscillator body;
  const Envelope scuff({{0.0f, 0.0f}, {0.02f, 1.0f}, {0.12f, 0.6f}, {0.25f, 0.15f}, {kSeconds, 0.0f}});
  for (int i = 0; i < n; ++i) {
    const float t = TimeOf(i);
    const float w = rng.White();
    // Studs raking the turf, then the dull knock of two bodies a moment later.
    const float rake = scuff.At(t) * grass.Process(w) * (0.7f + 0.3f * std::sin(kTwoPi * 37.0f * t));
    const float tb = t - 0.04f;
    const float knock = tb > 0.0f ? std::exp(-tb / 0.05f) * (body.Sine(70.0f + 40.0f * std::exp(-tb / 0.02f)) +
                                                             0.6f * thump.Process(w))
                                  : 0.0f;
    out[static_cast<size_t>(i)] = 2.5f * rake + 0.5f * knock;
  }
  FadeEdges(out, 0.002f, 0.05f);
  Normalize(out, 0.6f);
  return MakeMono("tackle", out);
}

SoundClip SoundSynth::PostClang(uint64_t seed) {
  constexpr float kSeconds = 1.2f;
  Rng rng(seed);
  const int n = Frames(kSeconds);
  Buffer out(static_cast<size_t>(n));
  // A metal tube's bending modes are far from harmonic: that is what makes it ring.
  const float base = rng.Range(500.0f, 540.0f);
  const float ratio[5] = {1.0f, 2.76f, 5.40f, 8.93f, 13.3f};
  const float gain[5] = {1.0f, 0.7f, 0.45f, 0.25f, 0.12f};
  const float life[5] = {0.6f, 0.25f, 0.15f, 0.08f, 0.05f};
  Oscillator partial[5];
  Biquad clickBand = Biquad::HighPass(3000.0f);
  for (int i = 0; i < n; ++i) {
    const float t = TimeOf(i);
    float v = 0.0f;
    for (int k = 0; k < 5; ++k) v += gain[k] * std::exp(-t / life[k]) * partial[k].Sine(base * ratio[k]);
    v += 0.6f * std::exp(-t / 0.003f) * clickBand.Process(rng.White());
    out[static_cast<size_t>(i)] = v * std::min(t / 0.0008f, 1.0f);
  }
  FadeEdges(out, 0.0f, 0.1f);
  Normalize(out, 0.6f);
  return MakeMono("post", out);
}

SoundClip SoundSynth::CrowdBed(uint64_t seed) {
  return CrowdLoop("crowd", seed, 12.0f, 0.0f, 0.13f, 0.5f);
}

SoundClip SoundSynth::ShotThump(uint64_t seed) {
  constexpr float kSeconds = 0.25f;
  Rng rng(seed);
  const int n = Frames(kSeconds);
  Buffer out(static_cast<size_t>(n));
  Oscillator body;
  Biquad clickBand = Biquad::HighPass(1500.0f);
  Biquad leather = Biquad::BandPass(1000.0f, 1.5f);
  Biquad thudLow1 = Biquad::LowPass(180.0f), thudLow2 = Biquad::LowPass(180.0f);
  const float drop = rng.Range(100.0f, 120.0f);
  for (int i = 0; i < n; ++i) {
    const float t = TimeOf(i);
    // The boot's thud: a low sine whose pitch falls fast, as a struck drum's does.
    const float hz = 45.0f + drop * std::exp(-t / 0.025f);
    const float attack = std::min(t / 0.0015f, 1.0f);
    const float thud = attack * std::exp(-t / 0.055f) * body.Sine(hz);
    const float w = rng.White();
    const float rumble = 0.8f * std::exp(-t / 0.04f) * thudLow2.Process(thudLow1.Process(w));
    // The contact: a few milliseconds of bright noise.
    const float click = std::exp(-t / 0.0025f) * (0.35f * clickBand.Process(w) + 0.25f * leather.Process(w));
    out[static_cast<size_t>(i)] = thud + rumble + click;
  }
  FadeEdges(out, 0.0f, 0.02f);
  Normalize(out, 0.85f);
  return MakeMono("shot", out);
}

SoundClip SoundSynth::GoalRoar(uint64_t seed) {
  constexpr float kSeconds = 3.0f;
  const int n = Frames(kSeconds);
  Rng shared(seed), rngL(seed ^ 0x5151u), rngR(seed ^ 0xA2A2u);
  CrowdVoice left(rngL), right(rngR);
  constexpr int kStride = CrowdVoice::kStride;  // levels and pitches move slowly: set per block
  Drift wobbleL(rngL, 6.0f, kStride), wobbleR(rngR, 6.0f, kStride);
  // The crowd rises to its roar within a second, holds, and dies away.
  const Envelope level(
      {{0.0f, 0.3f}, {0.12f, 0.4f}, {0.7f, 1.0f}, {1.5f, 0.95f}, {2.2f, 0.5f}, {2.7f, 0.15f}, {kSeconds, 0.0f}});
  // A few shouting voices over the noise give it a human "wooah": pitch climbs with the roar.
  struct Shout {
    Oscillator osc;
    Drift gate;
    float hz, panL, gain = 0.0f;
  };
  std::vector<Shout> shouts;
  for (int k = 0; k < 4; ++k)
    shouts.push_back({Oscillator(shared.Range(0.0f, kTwoPi)), Drift(shared, 2.0f, kStride),
                      shared.Range(260.0f, 480.0f), shared.Uniform()});
  Buffer l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
  for (int block = 0; block < n; block += kStride) {
    const float t = TimeOf(block);
    const float e = level.At(t);
    const float bend = (1.0f + 0.15f * e) * (1.0f + 0.01f * std::sin(kTwoPi * 5.0f * t));
    const float shoutLevel = 0.06f * e * e;
    for (auto& s : shouts) s.gain = shoutLevel * (0.5f + 0.5f * s.gate.Next());
    const float gainL = e * (1.0f + 0.1f * wobbleL.Next()), gainR = e * (1.0f + 0.1f * wobbleR.Next());
    for (int i = block; i < std::min(block + kStride, n); ++i) {
      float voicesL = 0.0f, voicesR = 0.0f;
      for (auto& s : shouts) {
        const float x = s.osc.Sine(s.hz * bend);
        const float v = s.gain * (x + 0.4f * (1.0f - 2.0f * x * x));  // plus an octave, from x itself
        voicesL += s.panL * v;
        voicesR += (1.0f - s.panL) * v;
      }
      l[static_cast<size_t>(i)] = gainL * left.Next(e) + voicesL;
      r[static_cast<size_t>(i)] = gainR * right.Next(e) + voicesR;
    }
  }
  FadeEdges(l, 0.01f, 0.05f);
  FadeEdges(r, 0.01f, 0.05f);
  // Headroom: the roar sounds over the crowd and a whistle without the mix clipping.
  NormalizePair(l, r, 0.7f);
  return MakeStereo("goal_roar", l, r);
}

GameSounds GameSounds::Make(uint64_t seed) {
  // A seed of its own for each clip, so retuning one recipe leaves the others as they were.
  return GameSounds{SoundSynth::KickOffWhistle(SeedFor(seed, 0)), SoundSynth::StoppageWhistle(SeedFor(seed, 1)),
                    SoundSynth::CrowdBed(SeedFor(seed, 2)), SoundSynth::ShotThump(SeedFor(seed, 3)),
                    SoundSynth::GoalRoar(SeedFor(seed, 4)),       SoundSynth::CrowdMurmur(SeedFor(seed, 5)),
                    SoundSynth::CrowdExcited(SeedFor(seed, 6)),   SoundSynth::PassKnock(SeedFor(seed, 7)),
                    SoundSynth::ShotStrike(SeedFor(seed, 8)),     SoundSynth::TackleScuff(SeedFor(seed, 9)),
                    SoundSynth::PostClang(SeedFor(seed, 10))};
}

GameSounds GameSounds::Silent() {
  // Each recipe's name, channels and length (a crowd loop folds its half-second fade into its start).
  const auto mono = [](const char* name, float seconds) { return SoundClip::Silence(name, 1, Frames(seconds)); };
  const auto loop = [](const char* name, float seconds) {
    const int made = Frames(seconds + 0.5f);
    return SoundClip::Silence(name, 2, made - std::min(Frames(0.5f), made / 2));
  };
  return GameSounds{mono("kickoff_whistle", 1.2f), mono("stoppage_whistle", 0.35f),
                    loop("crowd", 12.0f),
                    mono("shot", 0.25f),
                    SoundClip::Silence("goal_roar", 2, Frames(3.0f)),
                    loop("crowd_murmur", 17.3f), loop("crowd_excited", 9.1f), mono("pass", 0.16f),
                    mono("shot_strike", 0.3f), mono("tackle", 0.35f), mono("post", 1.2f)};
}

std::array<const SoundClip*, 5> GameSounds::ByIndex() const {
  return {&kickOffWhistle, &stoppageWhistle, &crowdBed, &shotThump, &goalRoar};
}
