#pragma once
// The desktop game-services client: a local profile named after the user's account (it
// can be renamed), signed in on this machine with no network. The leaderboard holds this
// machine's profiles and their best scores; achievements keep their progress and the
// moment they were unlocked. All of it lives in one file in the user's data folder,
// replaced atomically on every change. The screens are drawn by the game through the
// screen handler.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/GameServices.h"

class LocalGameServices final : public GameServicesClient {
 public:
  enum class Screen { Leaderboard, Achievements };
  struct Entry {
    std::string profile;
    int64_t score = 0;
  };
  struct Progress {
    double percent = 0.0;
    int64_t unlockedAt = 0;  // seconds since 1970, 0 while locked
  };

  // `folder` empty: DefaultFolder().
  explicit LocalGameServices(std::string folder = "");

  // $ELEVENS_DATA_DIR, else $XDG_DATA_HOME/elevens, else $HOME/.local/share/elevens.
  static std::string DefaultFolder();
  // A profile name as it is kept: control characters dropped, spaces trimmed, at most 32
  // bytes cut at a character's boundary. Empty when nothing printable is left.
  static std::string CleanProfileName(const std::string& name);
  // The user's account name, or "Player" when it cannot be found.
  static std::string AccountName();
  std::string FilePath() const;

  const std::string& ProfileName() const { return profile_; }
  // Renames the local profile (its scores and achievements go with it). Control
  // characters are dropped and the name is cut to 32 characters; an empty result is refused.
  bool SetProfileName(const std::string& name);
  // A web address of the profile's picture; empty for none.
  const std::string& PictureUrl() const { return pictureUrl_; }
  void SetPictureUrl(const std::string& url);
  void SignOut() { signedIn_ = false; }
  // Changes stay in memory and the file is left as it is (pictures and demonstrations).
  void SetMemoryOnly(bool on) { memoryOnly_ = on; }
  bool MemoryOnly() const { return memoryOnly_; }

  // Best scores of every profile on one leaderboard, best first (ties by name).
  std::vector<Entry> Leaderboard(const std::string& leaderboardId) const;
  // Progress of the signed-in profile by achievement identifier.
  std::map<std::string, Progress> Achievements() const;

  void SetScreenHandler(std::function<void(Screen)> handler) { screens_ = std::move(handler); }
  // For tests: the wall clock used for unlock times.
  void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
  bool DebugLog() const { return debug_; }
  bool Initialized() const { return initialized_; }

  void Initialize(const GameServicesConfig& config) override;
  void SetDebugLog(bool on) override { debug_ = on; }
  void Activate() override { active_ = true; }
  void Authenticate(std::function<void(bool success)> done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;
  void ShowLeaderboardUI() override;
  void ShowAchievementsUI() override;

 // What a load read (the fuzz target and the damage measurement read it too).
  struct LoadStats {
    int lines = 0, good = 0, bad = 0;
    bool headerOk = false, complete = true;
  };
  // Reads the file's bytes into this client (on top of what it holds); never throws.
  LoadStats Parse(std::string_view bytes);
  // The file as Save writes it.
  std::string Serialize() const;

 private:
  void Load();
  bool Save();
  void Warn(const std::string& message);
  bool ReadLine(std::string_view body);
  // The line without its checksum, when it ends in a good one.
  static std::optional<std::string_view> CheckedBody(std::string_view line);
  std::string folder_;
  std::string profile_;
  std::string pictureUrl_;
  // profile -> leaderboard -> best score; profile -> achievement -> progress.
  std::map<std::string, std::map<std::string, int64_t>> scores_;
  std::map<std::string, std::map<std::string, Progress>> achievements_;
  std::function<void(Screen)> screens_;
  std::function<int64_t()> clock_;
  bool initialized_ = false;
  bool active_ = false;
  bool debug_ = false;
  bool signedIn_ = false;
  bool loaded_ = false;
  bool memoryOnly_ = false;
  // Set when the file exists but cannot be read: saving would destroy it.
  bool readOnly_ = false;
  bool warned_ = false;
  bool scrubbed_ = false;  // a user part was dropped from the stored picture address
};
