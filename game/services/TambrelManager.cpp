/*
 * Sends analytics events through a Java plugin that is reached over the platform bridge. The first
 * recordEvent starts the plugin, which is then kept in a static for later events; GetActivity
 * supplies the activity its start needs. Off Android each path returns before any Java call.
 */
#include "game/services/TambrelManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/services/ServiceSettings.h"

void TambrelManager::EnsureInitialised() {
  if (initialised) return;
  // Set before the attempt, so a failed start is not tried again with every event.
  initialised = true;
  PlatformBridge& bridge = services::Bridge();
  if (!bridge.IsAndroid()) return;
  Log::Debug("QuentaAndroid: Constructor Called");
  JavaObject cls;
  try {
    cls = bridge.FindClass(std::string(service_settings::kAnalyticsClass));
    _plugin = bridge.CallStaticObject(cls, "instance");
    // GetActivity may throw; inside this try, that counts as a failed start too.
    bridge.Call(_plugin, "mInit", {GetActivity(), std::string(service_settings::kAnalyticsAppId)});
  } catch (const std::exception& e) {
    // Analytics stays off for this run; the game goes on.
    _plugin = JavaObject{};
    Log::Debug(std::string("Analytics plugin could not start: ") + e.what());
  }
  // Still empty when FindClass itself threw, and then there is nothing to release.
  if (cls) bridge.ReleaseClass(cls);
}

JavaObject TambrelManager::GetActivity() {
  PlatformBridge& bridge = services::Bridge();
  const JavaObject cls = bridge.FindClass(std::string(service_settings::kActivityClass));
  JavaObject activity;
  try {
    activity = bridge.GetStaticObjectField(cls, std::string(service_settings::kActivityField));
  } catch (...) {
    // The class reference is given back on the failing path as well, then the caller handles the
    // error.
    bridge.ReleaseClass(cls);
    throw;
  }
  bridge.ReleaseClass(cls);
  return activity;
}

void TambrelManager::recordEvent(const std::string& eventname, const std::string& segmntkey,
                                 const std::string& segmentval) {
  EnsureInitialised();
  PlatformBridge& bridge = services::Bridge();
  if (!bridge.IsAndroid()) return;
  Log::Debug("QuentaAndroid: recordEvent Called");
  if (!_plugin) return;  // it failed to start, and said so once
  try {
    bridge.Call(_plugin, "recordEvent", {eventname, segmntkey, segmentval});
  } catch (const std::exception& e) {
    Log::Debug("Analytics event " + eventname + " was not recorded: " + e.what());
  }
}

void TambrelManager::ResetForTests() {
  _plugin = JavaObject{};
  initialised = false;
}
