/*
 * Signs the player in to the game service and passes on the win count and achievements held in the
 * preferences. Authentication answers through a callback to checkbuttononSign, which records the
 * state in isSignIn and, on success, sends both updates. A successful sign-in also sets the Login
 * preference, and OnStart signs in unasked only when that is 1.
 */
#include "game/services/MultiplayerManager.h"

#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/services/GameServices.h"
#include "game/services/TambrelManager.h"

void MultiplayerManager::OnCreate() {
  if (!Claim(this)) return;
  RecordEvent("Game_Open", "storename", storename);
}

void MultiplayerManager::OnDestroy() {
  // The live instance goes only when the application (or a test's world) ends: the next
  // run starts signed out with a client still to build.
  if (Instance() == this) {
    isSignIn = false;
    clientReady = false;
  }
  Release(this);
}

void MultiplayerManager::OnStart() {
  if (Instance() != this) return;
  if (Prefs::GetInt("Login") != 1) return;
  // Already signed in during this run: only the scores and achievements need sending again.
  if (isSignIn)
    checkbuttononSign(true);
  else
    AuthenticateMultiplayerServices();
}

void MultiplayerManager::AuthenticateMultiplayerServices() {
  GameServicesClient& client = services::Games();
  if (!clientReady) {
    client.Initialize(GameServicesConfig{});
    client.SetDebugLog(true);
    client.Activate();
    clientReady = true;
  }
  // The answer may come after this manager is gone; then nobody hears it.
  Ref<MultiplayerManager> self(this);
  client.Authenticate([self](bool) {
    // The callback's own flag is ignored; the client is asked for its state instead.
    if (MultiplayerManager* m = self.Get()) m->checkbuttononSign(services::Games().IsAuthenticated());
  });
}

void MultiplayerManager::checkbuttononSign(bool signInstatus) {
  if (!signInstatus) {
    isSignIn = false;
    return;
  }
  Prefs::SetInt("Login", 1);
  isSignIn = true;
  LeaderboardUpdate();
  AchievementUpdate();
}

void MultiplayerManager::LeaderboardUpdate() {
  if (!isSignIn) return;
  const int64_t wins = static_cast<int64_t>(Prefs::GetInt("WinCount"));
  services::Games().ReportScore(wins, leaderboardID, [](bool) {});
}

void MultiplayerManager::AchievementUpdate() {
  if (!isSignIn) return;
  // Each counter is compared with its own threshold, so 12 wins report the 10-win entry and not
  // the 50-win one; entries already met are reported again at each call.
  for (const Achievement& a : kAchievements)
    if (Prefs::GetInt(std::string(a.key)) >= a.threshold)
      services::Games().ReportProgress(std::string(a.id), 100.0, [](bool) {});
}

void MultiplayerManager::LeaderBoardUIOpen() {
  // Sign-in is only started here; the screen is asked for without checking the answer.
  if (!isSignIn) AuthenticateMultiplayerServices();
  services::Games().ShowLeaderboardUI();
}

void MultiplayerManager::AchievementUIOpen() {
  if (!isSignIn) AuthenticateMultiplayerServices();
  services::Games().ShowAchievementsUI();
}

void MultiplayerManager::RecordEvent(const std::string& event_name, const std::string& segent_key,
                                     const std::string& segent_value) {
  TambrelManager::recordEvent(event_name, segent_key, segent_value);
}
