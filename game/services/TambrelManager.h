#pragma once
// The analytics plugin bridge: static operations only.
#include <string>

class TambrelManager {
 public:
  static void RecordEvent(const std::string& eventName, const std::string& key, const std::string& value) {}
};
