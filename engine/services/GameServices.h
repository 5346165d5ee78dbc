#pragma once
// A game-services client: sign-in of the local user, scores on leaderboards, achievement
// progress, and the client's own leaderboard and achievement screens.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Options the client is built with; the default has none set.
struct GameServicesConfig {};

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual void Initialize(const GameServicesConfig& config) = 0;
  virtual void SetDebugLog(bool on) = 0;
  // Makes this client answer the sign-in, leaderboard and achievement calls.
  virtual void Activate() = 0;
  // Asks the local user to sign in; the callback comes on the main thread, maybe later.
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAchievementsUI() = 0;
};

namespace services {
// The installed client (the local desktop one until another is installed).
GameServicesClient& Games();
// Installs a client; null puts a fresh local client back.
void SetGames(std::unique_ptr<GameServicesClient> client);
}  // namespace services
