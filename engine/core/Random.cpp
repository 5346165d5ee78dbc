/*
 * Expands one 64-bit seed into xoshiro256** state and maps its draws to ranges.
 */
#include "engine/core/Random.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomStream::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix turns distinct counter values into distinct words, so even seed 0 cannot give the
  // all-zero state that xoshiro never leaves.
  for (auto& s : state_) s = SplitMix(x);
}

uint64_t RandomStream::NextBits() {  // xoshiro256**
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int RandomStream::Range(int a, int b) {
  if (b <= a) return a;
  // 64-bit arithmetic keeps b - a from overflowing. Range(-3, 4) has span 7, so a remainder of 0
  // to 6 gives -3 to 3.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(NextBits() % span));
}

// The top 24 bits fit a float exactly, and the largest draw gives 16777215 / 16777215 = 1.
float RandomStream::Value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1); }

float RandomStream::Range(float a, float b) { return a + (b - a) * Value(); }
