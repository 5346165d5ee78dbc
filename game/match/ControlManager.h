#pragma once
// The match flow and the controls: kick-off sequence, clock, half and full time,
// the in-match buttons and the choice of the user's footballer.
#include "engine/core/Component.h"

class PlayerScript;

class ControlManager : public Component {
 public:
  bool updateTime = false;  // the match clock runs
  bool halfTimeDone = false;
  bool firstpass = false;
  PlayerScript* currPlayer = nullptr;
  float horizontal = 0.0f;
  float vertical = 0.0f;
  Node* passbutton_obj = nullptr;

  void ResetMatch();
  void StartCinematic();
  void ALLReached();
  void ChangeCurrPlayer(PlayerScript* cp);
  void SelectcloseOne();
  void SelectCLoseOnAuto();
  void AttackModeUI();
  void DefendModeUI();
  void ThrowinMode();
  void CornerMode();
};
