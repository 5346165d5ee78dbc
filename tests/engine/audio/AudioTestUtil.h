#pragma once
// Measurements on sample buffers, written independently of the synthesiser so tests do not
// grade the code with its own ruler.
#include <algorithm>
#include <cmath>
#include <vector>

namespace audiotest {
inline constexpr double kRate = 44100.0;
inline constexpr double kTwoPi = 6.283185307179586;

// |X(f)|^2 of a buffer at one frequency (Goertzel).
inline double Power(const std::vector<float>& x, double hz, double rate = kRate) {
  const double c = 2.0 * std::cos(kTwoPi * hz / rate);
  double s1 = 0.0, s2 = 0.0;
  for (float v : x) {
    const double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The frequency in [lo, hi] (scanned in `step` Hz) with the most power.
inline double DominantFrequency(const std::vector<float>& x, double lo, double hi, double step, double rate = kRate) {
  double best = lo, bestPower = -1.0;
  for (double f = lo; f <= hi; f += step) {
    const double p = Power(x, f, rate);
    if (p > bestPower) {
      bestPower = p;
      best = f;
    }
  }
  return best;
}

// Share of the buffer's energy in DFT bins at or below `hz` (Parseval).
inline double EnergyFractionBelow(const std::vector<float>& x, double hz) {
  const double n = static_cast<double>(x.size());
  double total = 0.0;
  for (float v : x) total += static_cast<double>(v) * v;
  if (total <= 0.0) return 0.0;
  const int top = static_cast<int>(hz * n / kRate);
  double low = Power(x, 0.0);
  for (int k = 1; k <= top; ++k) low += 2.0 * Power(x, k * kRate / n);
  return low / (n * total);
}

inline double Rms(const std::vector<float>& x, size_t from = 0, size_t to = static_cast<size_t>(-1)) {
  to = std::min(to, x.size());
  if (from >= to) return 0.0;
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

inline float Peak(const std::vector<float>& x) {
  float p = 0.0f;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

// The largest jump between neighbouring samples.
inline float MaxStep(const std::vector<float>& x) {
  float m = 0.0f;
  for (size_t i = 1; i < x.size(); ++i) m = std::max(m, std::fabs(x[i] - x[i - 1]));
  return m;
}
}  // namespace audiotest
