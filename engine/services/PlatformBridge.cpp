/*
 * Holds the process's one bridge, filled on demand when null; SetBridge destroys the old one,
 * ending references to it.
 */
#include "engine/services/PlatformBridge.h"

namespace services {
namespace {
std::unique_ptr<PlatformBridge>& Slot() {
  static std::unique_ptr<PlatformBridge> bridge;
  return bridge;
}
}  // namespace

PlatformBridge& Bridge() {
  auto& b = Slot();
  if (!b) b = std::make_unique<NoPlatformBridge>();
  return *b;
}

void SetBridge(std::unique_ptr<PlatformBridge> bridge) { Slot() = std::move(bridge); }
}  // namespace services
