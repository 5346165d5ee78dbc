#pragma once
// The menu: the main menu, the team and formation choice, the settings (graphics
// quality, sound, language) and the language panel. A fresh instance comes with every
// load of the menu scene.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/model/Match.h"

class Font;
class Image;
class Material;
class Node;
class Sprite;
class Text;
class Texture;

// Instance(): the loaded menu's.
class UIManager : public Component, public Singleton<UIManager> {
 public:
  UIManager();

  // Scene values, in the order of the menu's design.
  Node* teams = nullptr;
  Node* squad = nullptr;
  Node* menuPlayerObj = nullptr;
  Node* mainMenuPanel = nullptr;
  Node* teamsformPanel = nullptr;
  std::array<Node*, 2> button{};
  Image* TeamA_Image = nullptr;
  Image* TeamB_Image = nullptr;
  std::vector<const Sprite*> TeamLogoSprites;
  Material* m_RendererA = nullptr;
  Material* m_RendererB = nullptr;
  std::vector<const Texture*> m_MainTexture;
  std::vector<std::string> TeamNames;
  std::vector<Text*> languagetoconvert;
  std::array<const Font*, 3> fonts{};
  Node* AdsPanel = nullptr;
  Image* GraphicImage = nullptr;
  Image* SoundImage = nullptr;
  std::vector<const Sprite*> GraphicSprite;
  std::vector<const Sprite*> SoundSprite;
  std::vector<Node*> langSettingmain;
  Node* lang_panel = nullptr;
  // The team names under the badges, and the five formation buttons in the order of the
  // formation strings (marked when chosen); optional.
  Text* TeamA_Name = nullptr;
  Text* TeamB_Name = nullptr;
  std::array<Image*, match::kFormationCount> formationMarks{};

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override { Release(this); }

  // Bound to the menu's controls.
  void EnterButton();
  void BackButton();
  void Team_FormationSwitcher(int i);
  void ButtonTeamAChoose(int i);
  void ButtonTeamBChoose(int i);
  void Formations(const std::string& i);
  void Go();
  void QuitButton();
  void Leaderboard();
  void Achievement();

  // Settings.
  void GraphicCheck();
  void GraphicButton();
  void CheckSound();
  void SoundButton();
  void languageButton();
  void languangeCLoseButton();
  void SetLanguage();
  void LanguageButton(int i);

  // For tests and tools.
  int TeamACountValue() const { return TeamACount; }
  int TeamBCountValue() const { return TeamBCount; }
  int CurrentLanguage() const { return curLanguage; }
  int GraphicCount() const { return graphicCount; }

  static constexpr const auto& kFormationStrings = match::kFormationNames;
  static constexpr int kTeamCount = 11;
  // How long the squad board takes to move into a new shape.
  static constexpr float kFormationFade = 0.6f;

 private:
  void SetTeamAB();
  void ShowADs();
  void changeallsettingtext();
  // Shows team a on side A (or B): badge, kit, name, and the choice in GameManager.
  void ApplyTeam(bool sideA, int team);
  void StepTeam(bool teamA, int i);
  void Relabel(int language);
  void MarkFormation(int formation);
  // The stored language when it is 0, 1 or 2; otherwise English, with one log line.
  int StoredLanguage();
  // Activation that tolerates a scene without the object (one log line per field).
  void Show(Node* n, bool on, const char* field);
  void Warn(const std::string& what);

  std::vector<std::string> warned_;

  int TeamACount = 0;
  int TeamBCount = 0;
  int curLanguage = 0;
  int graphicCount = 0;
};
