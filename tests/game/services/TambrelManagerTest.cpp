// The analytics bridge on a fake Java bridge: silent off the phone, the plugin's three
// calls in order on it, and a plugin that fails never stopping the game.
#include <string>
#include <vector>

#include "game/services/ServiceSettings.h"
#include "tests/game/services/ServicesFixture.h"

namespace {
using TambrelManagerTest = ServicesFixture;
using Calls = std::vector<std::string>;

// Held as std::string so that the expected call texts can be joined with +.
const std::string kClass = std::string(service_settings::kAnalyticsClass);
const std::string kAppId = std::string(service_settings::kAnalyticsAppId);

// SetUp leaves android false, so both events must leave neither a bridge call nor a log line.
TEST_F(TambrelManagerTest, OffThePhoneNothingIsCalledOrLogged) {
  TambrelManager::recordEvent("Game_Open", "storename", "shop");
  TambrelManager::recordEvent("GamePlay", "Mode", "Normal");
  EXPECT_TRUE(bridge->calls.empty());
  EXPECT_TRUE(Log::Captured().empty());
}

// The first event triggers the whole start and the second adds a single recordEvent call. The
// activity's class handle goes back before mInit, the plugin's own after it.
TEST_F(TambrelManagerTest, OnThePhoneThePluginStartsOnceThenRecords) {
  bridge->android = true;
  TambrelManager::recordEvent("Game_Open", "storename", "shop");
  TambrelManager::recordEvent("GamePlay", "Mode", "Normal");
  // Objects are numbered as the bridge hands them out: 1 the plugin class, 2 the plugin,
  // 3 the player class, 4 the activity.
  EXPECT_EQ(bridge->calls, (Calls{"FindClass " + kClass, "instance", "FindClass org.libsdl.app.SDLActivity",
                                  "GetStaticObjectField mSingleton", "ReleaseClass #3", "mInit #4 " + kAppId,
                                  "ReleaseClass #1", "recordEvent Game_Open storename shop",
                                  "recordEvent GamePlay Mode Normal"}));
  EXPECT_EQ(Log::Captured(), (Calls{"QuentaAndroid: Constructor Called", "QuentaAndroid: recordEvent Called",
                                    "QuentaAndroid: recordEvent Called"}));
  EXPECT_EQ(kAppId.size(), 8u);
}

TEST_F(TambrelManagerTest, AFailingPluginIsCaughtAtTheBridge) {
  struct Case {
    const char* failing;
    // In order of release. When "instance" fails the activity class has not been looked up yet, so
    // #1 is the only handle to give back.
    Calls released;        // class handles given back
    // A failed start keeps both events from the plugin, while a failing recordEvent is still tried
    // for the second event, hence 2.
    int events;            // "recordEvent" calls that reached the plugin
    // Matched as part of a line. The last case names Game_Open, so a line about GamePlay does not
    // count towards the one expected.
    const char* logHas;    // the one line about the failure
  } cases[] = {
      {"instance", {"ReleaseClass #1"}, 0, "Analytics plugin could not start: instance failed"},
      {"mSingleton", {"ReleaseClass #3", "ReleaseClass #1"}, 0, "Analytics plugin could not start: mSingleton failed"},
      {"mInit", {"ReleaseClass #3", "ReleaseClass #1"}, 0, "Analytics plugin could not start: mInit failed"},
      {"recordEvent", {"ReleaseClass #3", "ReleaseClass #1"}, 2, "Analytics event Game_Open was not recorded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    // The plugin starts once per process state, so without this reset later cases would not go
    // through the start again.
    TambrelManager::ResetForTests();
    auto fresh = std::make_unique<FakePlatformBridge>();
    // Taken before the move empties fresh. The new bridge does not carry over the android = false
    // that SetUp gave the old one.
    bridge = fresh.get();
    services::SetBridge(std::move(fresh));
    bridge->failing = {c.failing};
    Log::ClearCapture();
    EXPECT_NO_THROW(TambrelManager::recordEvent("Game_Open", "storename", "shop"));
    EXPECT_NO_THROW(TambrelManager::recordEvent("GamePlay", "Mode", "Normal"));
    Calls released, events;
    for (const auto& call : bridge->calls) {
      // rfind with position 0 matches at the start of the text only, so this is a prefix test.
      if (call.rfind("ReleaseClass", 0) == 0) released.push_back(call);
      if (call.rfind("recordEvent", 0) == 0) events.push_back(call);
    }
    EXPECT_EQ(released, c.released);
    EXPECT_EQ(static_cast<int>(events.size()), c.events);
    int failureLines = 0;
    for (const auto& line : Log::Captured()) failureLines += line.find(c.logHas) != std::string::npos ? 1 : 0;
    EXPECT_EQ(failureLines, 1) << "one line for the failure";
    // These counts hold in every case: a failed start is not tried again by the second event, yet
    // both events are still logged.
    EXPECT_EQ(Log::Count("QuentaAndroid: Constructor Called"), 1);
    EXPECT_EQ(Log::Count("QuentaAndroid: recordEvent Called"), 2);
  }
}

TEST_F(TambrelManagerTest, APluginClassThatCannotBeOpenedLeavesAnalyticsOff) {
  bridge->android = true;
  // Here the class lookup itself fails, so no handle exists and the expected calls hold no
  // ReleaseClass.
  bridge->failing = {kClass};
  EXPECT_NO_THROW(TambrelManager::recordEvent("Game_Open", "storename", "shop"));
  EXPECT_EQ(bridge->calls, (Calls{"FindClass " + kClass}));
  EXPECT_EQ(Log::Count("Analytics plugin could not start: " + kClass + " failed"), 1);
}
}  // namespace
