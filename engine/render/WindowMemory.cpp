/*
 * Carries the window's place between runs through Prefs: Restore lays stored numbers over settings
 * that already hold usable values, and Remember writes the current place back under the same keys.
 * Width goes with height and x with y, so half a pair is neither applied nor stored.
 */
#include "engine/render/WindowMemory.h"

#include "engine/core/Prefs.h"

namespace window_memory {
namespace {
constexpr int kMinSize = 64, kMaxSize = 16384, kMaxOffset = 1 << 20;
}

void Restore(WindowSettings& settings, bool keepSize) {
  if (!keepSize && Prefs::HasKey("WindowWidth") && Prefs::HasKey("WindowHeight")) {
    const int w = Prefs::GetInt("WindowWidth"), h = Prefs::GetInt("WindowHeight");
    if (w >= kMinSize && w <= kMaxSize && h >= kMinSize && h <= kMaxSize) {
      settings.width = w;
      settings.height = h;
    }
  }
  if (Prefs::HasKey("WindowX") && Prefs::HasKey("WindowY")) {
    const int x = Prefs::GetInt("WindowX"), y = Prefs::GetInt("WindowY");
    // Both bounds are exclusive: 1048575 passes and 1048576 does not. A stored kCentered would
    // fail here too, leaving the caller's position alone.
    if (x > -kMaxOffset && x < kMaxOffset && y > -kMaxOffset && y < kMaxOffset) {
      settings.x = x;
      settings.y = y;
    }
  }
  settings.fullscreen = Prefs::GetInt("FullScreen") == 1;
}

bool Remember(const WindowPlace& place) {
  std::vector<std::pair<std::string, int32_t>> values{{"FullScreen", place.fullscreen ? 1 : 0}};
  // Restore would refuse a side below 64, so such a size is left out.
  if (place.width >= kMinSize && place.height >= kMinSize) {
    values.emplace_back("WindowWidth", place.width);
    values.emplace_back("WindowHeight", place.height);
  }
  // A window never seen outside full screen has no place of its own yet.
  if (place.x != WindowSettings::kCentered && place.y != WindowSettings::kCentered) {
    values.emplace_back("WindowX", place.x);
    values.emplace_back("WindowY", place.y);
  }
  return Prefs::SetInts(values);
}
}  // namespace window_memory
