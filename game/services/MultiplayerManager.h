#pragma once
// Game services: sign-in, the leaderboard of wins, the five achievements from the match
// counters, the service's own screens, and the analytics events.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/services/ServiceSettings.h"

class MultiplayerManager : public Component, public Singleton<MultiplayerManager> {
 public:
  struct Achievement {
    std::string_view key;  // preference counter
    int threshold;
    std::string_view id;
  };
  // In the order they are reported.
  static constexpr std::array<Achievement, 5> kAchievements{{
      {"TotalGoal", 1, "ach5d81e5a179ecc"},
      {"TotalGoal", 5, "ach5d81e5eb8fd69"},
      {"LossCount", 10, "ach5d81e60bf289d"},
      {"WinCount", 10, "ach5d81e627b6917"},
      {"WinCount", 50, "ach5d81e6409eff7"},
  }};

  std::string storename{service_settings::kStoreName};
  static inline bool isSignIn = false;
  std::string leaderboardID{service_settings::kLeaderboardId};

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void AuthenticateMultiplayerServices();
  void checkbuttononSign(bool signInstatus);
  void LeaderboardUpdate();
  void AchievementUpdate();
  void LeaderBoardUIOpen();
  void AchievementUIOpen();
  void RecordEvent(const std::string& event_name, const std::string& segent_key, const std::string& segent_value);

 private:
  // The client is built and initialised once per run, not at every sign-in.
  static inline bool clientReady = false;
};
