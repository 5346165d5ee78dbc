#pragma once
// The desktop services' own screens, drawn in the game window over every scene: the
// full-screen advertisement card (the game's tips and controls, closed after a few seconds
// or skipped), the banner strip, the leaderboard of this machine's profiles and the
// achievement list. Lives on a node that survives scene loads; installs itself as the
// drawing side of the desktop advertising service and of the local game services.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdService.h"
#include "engine/core/Singleton.h"
#include "game/services/MultiplayerManager.h"

class Text;
class Image;
class GetPlayerProfile;
class Sprite;

class ServiceScreens : public Component, public Singleton<ServiceScreens> {
 public:
  // Seconds before the card's close button appears: interstitial, rewarded.
  static constexpr float kInterstitialSeconds = 3.0f;
  static constexpr float kRewardedSeconds = 5.0f;
  static constexpr int kBoardRows = 8;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Each screen can be opened on its own (pictures and tests use these directly).
  void ShowCard(const std::string& placementId, bool rewarded);
  void ShowBannerStrip(bool visible, BannerPosition position);
  void OpenLeaderboard();
  void OpenAchievements();
  void CloseBoards();
  // The card's two buttons: closed when allowed (finished) or skipped.
  void CloseCard();
  void SkipCard();

  bool CardShowing() const;
  bool CloseAllowed() const;
  bool BannerShowing() const;
  bool LeaderboardShowing() const;
  bool AchievementsShowing() const;

  // The text of a row of the leaderboard or the achievement list, fields joined by " | "
  // (tests read what the screens say).
  std::string BoardRow(int row) const;
  std::string AchievementRow(int row) const;
  std::string CardText() const;

 private:
  void Build();
  void EndCard(AdResult result);
  void KeepBindings();
  void Localise(Text* title, int word, const char* english);

  Node* card_ = nullptr;
  Text* cardTitle_ = nullptr;
  Text* cardLead_ = nullptr;
  Text* cardTip_ = nullptr;
  std::array<Text*, 10> cardControls_{};
  Text* cardCountdown_ = nullptr;
  Node* closeButton_ = nullptr;
  Node* skipButton_ = nullptr;
  Text* skipLabel_ = nullptr;
  std::string cardPlacement_;
  float cardWait_ = 0.0f;
  int tipIndex_ = 0;

  Node* banner_ = nullptr;
  Text* bannerText_ = nullptr;

  Node* board_ = nullptr;
  Text* boardTitle_ = nullptr;
  Text* boardWho_ = nullptr;
  Text* boardEmpty_ = nullptr;
  std::array<Node*, kBoardRows> boardRows_{};
  std::array<std::array<Text*, 3>, kBoardRows> boardCells_{};

  Node* achievements_ = nullptr;
  Text* achTitle_ = nullptr;
  std::array<Image*, MultiplayerManager::kAchievements.size()> achIcons_{};
  std::array<std::array<Text*, 3>, MultiplayerManager::kAchievements.size()> achCells_{};
};

namespace service_screens {
// A profile widget (picture, name, wins) under `parent`, fed with the signed-in local
// profile while someone is signed in and hidden otherwise. Place it with its RectTransform.
GetPlayerProfile* BuildProfileWidget(Node* parent);
// The achievement names and descriptions shown on the list, by the table's order.
struct AchievementText {
  const char* name;
  const char* description;
};
const std::array<AchievementText, MultiplayerManager::kAchievements.size()>& AchievementTexts();
// The picture of a profile that has none of its own.
const Sprite& DefaultProfilePicture();
// Adds the screens to the menu's picture views: "leaderboard", "achievements",
// "interstitial" (the card over the selection panel), "profile" (the main menu signed in)
// and "banner".
void RegisterMenuViews();
}  // namespace service_screens
