#pragma once
// The game's one seedable generator. Our own mapping to ranges, so a seed replays
// the same run with any standard library.
#include <cstdint>

class Random {
 public:
  static void Seed(uint64_t seed);
  // An integer in [a, b); returns a when b <= a.
  static int Range(int a, int b);
  // A float in [a, b], both ends included.
  static float Range(float a, float b);
  // A float in [0, 1].
  static float Value();
  static uint64_t NextBits();

 private:
  static inline uint64_t state_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                                      0x2545F4914F6CDD1Dull};
};
