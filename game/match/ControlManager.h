#pragma once
// The match flow and the controls: kick-off sequence, clock, half and full time,
// the in-match buttons and the choice of the user's footballer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Font;
class FloatingJoystick;
class FootBallScript;
class Image;
class PlayerScript;
class SoundManager;
class Sprite;
class Text;

class ControlManager : public Component {
 public:
  ControlManager();

  // Scene values and shared state, in the scene data's order. References do not own.
 private:
  FloatingJoystick* joystick = nullptr;

 public:
  float horizontal = 0.0f;
  float vertical = 0.0f;
  PlayerScript* currPlayer = nullptr;
  std::vector<PlayerScript*> allplayers;
  Node* josttick_obj = nullptr;
  Node* shootButton_obj = nullptr;
  Node* Sprintbutton_obj = nullptr;
  Node* passbutton_obj = nullptr;
  Node* SelectButton_obj = nullptr;
  Node* chaseButton_Obj = nullptr;
  Node* throwInButton_Obj = nullptr;
  bool firstpass = false;

 private:
  FootBallScript* football = nullptr;

 public:
  Node* currplayerIndi = nullptr;
  Text* timeText = nullptr;
  Text* yourScoreText = nullptr;
  Text* oppScoreText = nullptr;
  Text* ResultText = nullptr;
  Node* HalftimeObj = nullptr;
  Text* TeamAName = nullptr;
  Text* TeamBName = nullptr;
  Image* TeamAImage = nullptr;
  Image* TeamBImage = nullptr;
  SoundManager* soundmanager = nullptr;
  Node* cinemaView = nullptr;
  Node* FlashObj = nullptr;
  float MatchLength = 5400.0f;

 private:
  int32_t curLanguage = 0;

 public:
  std::vector<Text*> languagetoconvert;
  Text* ExtraCOnvText1 = nullptr;
  Text* ExtraCOnvText2 = nullptr;
  std::vector<const Font*> fonts;

 private:
  bool skinpressed = false;
  PlayerScript* temppp = nullptr;

 public:
  Node* pausePanelObj = nullptr;

 private:
  int32_t playerreachcount = 0;
  bool resetStatus = false;
  bool canReady = false;
  bool forceReady = false;

 public:
  float MatchTime = 0.0f;
  bool updateTime = false;  // the match clock runs
  bool halftime = false;
  bool fulltimedone = false;
  bool halfTimeDone = false;
  Node* ResultPAge = nullptr;
  Image* statusImage = nullptr;
  const Sprite* winSprite = nullptr;
  const Sprite* lossSprite = nullptr;
  const Sprite* TieSprite = nullptr;
  Node* AdsPanel = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnDestroy() override;

  // Match flow.
  void StartCinematic();
  void SkipButton();
  void ReadyToPlay();
  void FirstPassedByPlayer();
  void ALLReached();
  void CanReadyCHeck();
  void ResetMatch();
  void UpdateMatchTime(float t);
  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void Home();

  // Controls.
  void KickHold();
  void kick();
  void PassHold();
  void Pass();
  void SprintHold();
  void SprintRelease();
  void ThrowInHold();
  void ThrowInRelease();
  void ChaseHold();
  void ChaseRelease();
  void SelectcloseOne();
  void SelectCLoseOnAuto();
  void ChangeCurrPlayer(PlayerScript* cp);
  void AttackModeUI();
  void DefendModeUI();
  void ThrowinMode();
  void CornerMode();
  // The user's throw has left the hands: its button goes.
  void ThrowInTaken();

 private:
  void SkipStart();
  // The last reset has placed the ball and every footballer may take it again.
  bool RestartSettled() const;
  void StartAfterSkip();
  void firstwhistle();
  void ONHalfModeUI();
  void ONFullModeUI();
  void ShowADs();
  void SetLanguage();

  // Clock steps.
  void HalfTime();
  void FullTime();
  void ShowResult(int goalsA, int goalsB);
  void ShowPanelWithAd(Node* panel, const char* what);

  // Null-safe helpers around the scene values.
  void Show(Node* n, bool shown, const char* what);
  void SetButtons(bool shoot, bool sprint, bool pass, bool select, bool chase, bool throwIn);
  void SetText(Text* t, const std::string& s, const char* what);
  void PlayClip(int clip);
  // One log line per missing thing for the life of the component.
  void Warn(const std::string& what);

  std::vector<std::string> warned_;
  std::vector<std::string> pendingWarnings_;  // found during creation, written at first frame
  bool subscribed_ = false;
};
