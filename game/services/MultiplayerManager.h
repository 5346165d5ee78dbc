#pragma once
// Game services: sign-in, leaderboard, achievements, and the analytics events.
#include <string>

#include "engine/core/Component.h"
#include "game/model/Singleton.h"

class MultiplayerManager : public Component, public LongLivedSingleton<MultiplayerManager> {
 public:
  void OnCreate() override { Claim(this); }
  void OnDestroy() override { Release(this); }
  void LeaderboardUpdate() {}
  void AchievementUpdate() {}
  void LeaderBoardUIOpen() {}
  void AchievementUIOpen() {}
  void RecordEvent(const std::string& event_name, const std::string& segent_key, const std::string& segent_value) {}
};
