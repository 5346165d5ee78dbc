#pragma once
// The bridge to the phone build's analytics plugin: static operations only. Off the phone
// it does nothing and logs nothing. A plugin that cannot be reached never stops the game:
// the failure is caught here and logged in one line.
#include <string>

#include "engine/services/PlatformBridge.h"

class TambrelManager {
 public:
  TambrelManager() = default;

  static void recordEvent(const std::string& eventname, const std::string& segmntkey, const std::string& segmentval);
  // The activity the game runs in, as the engine's phone player publishes it.
  static JavaObject GetActivity();

  // Back to the uninitialised class (tests).
  static void ResetForTests();

 private:
  static void EnsureInitialised();
  static inline JavaObject _plugin;
  static inline bool initialised = false;
};
