#pragma once
// Seedable generators. Our own mapping to ranges, so a seed replays the same run with
// any standard library. `Random` is the game's one shared stream; a `RandomStream` is a
// separate one (e.g. a scripted player's own, so replaying its inputs without it leaves
// the shared draws alone).
#include <cstdint>

class RandomStream {
 public:
  RandomStream() = default;
  explicit RandomStream(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);
  // An integer in [a, b); returns a when b <= a.
  int Range(int a, int b);
  // A float in [a, b], both ends included.
  float Range(float a, float b);
  // A float in [0, 1].
  float Value();
  uint64_t NextBits();

 private:
  uint64_t state_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};
};

class Random {
 public:
  static void Seed(uint64_t seed) { stream_.Seed(seed); }
  static int Range(int a, int b) { return stream_.Range(a, b); }
  static float Range(float a, float b) { return stream_.Range(a, b); }
  static float Value() { return stream_.Value(); }
  static uint64_t NextBits() { return stream_.NextBits(); }

 private:
  static inline RandomStream stream_{};
};
