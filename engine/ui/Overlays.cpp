/*
 * Formats frame times and averages them over short windows.
 */
#include "engine/ui/Overlays.h"

#include <cmath>
#include <cstdio>

std::string ui::FormatFrameRate(float ms) {
  char buf[64];
  const float fps = ms > 0.0f ? 1000.0f / ms : 0.0f;
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(ms), static_cast<double>(fps));
  return buf;
}

void ui::FrameTimer::Add(float seconds) {
  // The negated test also rejects NaN, which would otherwise stick in the sum.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
  sum_ += seconds;
  ++count_;
  // The first sample is published at once.
  if (sum_ >= 0.5f || ms_ == 0.0f) {
    ms_ = sum_ / static_cast<float>(count_) * 1000.0f;
    sum_ = 0.0f;
    count_ = 0;
  }
}
