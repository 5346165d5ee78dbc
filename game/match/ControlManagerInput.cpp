// The user's side of ControlManager: the joystick, the named and on-screen buttons, the
// choice of the current footballer and the button set shown for each situation.
#include <string>

#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/match/ControlManager.h"
#include "game/match/GameBasicInfo.h"
#include "game/model/Match.h"
#include "game/players/PlayerScript.h"

// The marker moves first, then the stick is read, then the buttons. With no current footballer the
// marker goes to the zero position.
void ControlManager::OnUpdate() {
  if (currplayerIndi)
    currplayerIndi->SetPosition(currPlayer ? currPlayer->GetNode()->Position() : Vec3(0.0f));
  else
    Warn("no current-footballer marker (currplayerIndi)");

  // While firstpass is false the stick is not read here and horizontal and vertical keep their
  // last values. The buttons below are read regardless.
  if (firstpass) {
    if (joystick) {
      horizontal = joystick->Horizontal();
      vertical = joystick->Vertical();
    } else {
      Warn("no FloatingJoystick on an object named \"Floating Joystick\": the stick is not read");
    }
  }

  // Each button is a pair: the press prepares and the release acts. Both look up currPlayer at
  // that moment, so after a switch in between the release goes to the new footballer.
  if (Input::GetButtonDown("Jump")) KickHold();
  if (Input::GetButtonUp("Jump")) kick();
  if (Input::GetButtonDown("Pass")) PassHold();
  if (Input::GetButtonUp("Pass")) Pass();
  if (Input::GetButtonDown("Fire3")) SprintHold();
  if (Input::GetButtonUp("Fire3")) SprintRelease();
}

// ---- forwarding to the current footballer ----
void ControlManager::KickHold() {
  if (currPlayer) currPlayer->Preparekick();
}
void ControlManager::kick() {
  if (currPlayer) currPlayer->Kick();
}
void ControlManager::PassHold() {
  if (currPlayer) currPlayer->PreparePass();
}
void ControlManager::Pass() {
  if (currPlayer) currPlayer->Pass();
}
void ControlManager::SprintHold() {
  if (currPlayer) currPlayer->SprintDown();
}
void ControlManager::SprintRelease() {
  if (currPlayer) currPlayer->SprintUp();
}
void ControlManager::ThrowInHold() {
  if (currPlayer) currPlayer->PrepareThrowin();
}
void ControlManager::ThrowInRelease() {
  if (currPlayer) currPlayer->ThrowIn();
}

void ControlManager::ChaseHold() {
  if (!currPlayer) return;
  if (currPlayer->navAgent)
    currPlayer->navAgent->SetEnabled(true);
  else
    Warn("footballer '" + currPlayer->GetNode()->name + "' has no navigation agent to chase with");
  // The chase flag is set even when there is no agent to enable, and ChaseRelease clears both the
  // same way.
  currPlayer->chase = true;
}

void ControlManager::ChaseRelease() {
  if (!currPlayer) return;
  if (currPlayer->navAgent)
    currPlayer->navAgent->SetEnabled(false);
  else
    Warn("footballer '" + currPlayer->GetNode()->name + "' has no navigation agent to chase with");
  currPlayer->chase = false;
}

// ---- the current footballer ----
void ControlManager::SelectcloseOne() {
  if (!currPlayer) return;
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) {
    Warn("no match hub (GameBasicInfo): the current footballer cannot be switched");
    return;
  }
  // The hub answers with the footballer nearest the ball, or the second nearest when that one is
  // already in control. Null keeps the current one.
  if (PlayerScript* cp = hub->returnCLosePlayer(currPlayer)) ChangeCurrPlayer(cp);
}

void ControlManager::SelectCLoseOnAuto() {
  if (!currPlayer) return;
  GameBasicInfo* hub = GameBasicInfo::Instance();
  if (!hub) {
    Warn("no match hub (GameBasicInfo): the current footballer cannot be switched");
    return;
  }
  // The hub ignores the argument here, so it may answer with the current footballer, who is then
  // reset and put in control again.
  if (PlayerScript* cp = hub->returnCLosePlayerAUto(currPlayer)) ChangeCurrPlayer(cp);
}

void ControlManager::ChangeCurrPlayer(PlayerScript* cp) {
  if (!cp) {
    Warn("ChangeCurrPlayer was given no footballer: ignored");
    return;
  }
  if (cp->Team != match::kTeamA) return;  // team-2 footballers taking the ball call this too
  // The reset covers the whole list, the new footballer included if listed, so it has to come
  // before IncontrolCall or it would reset the one just put in control.
  for (size_t k = 0; k < allplayers.size(); ++k) {
    if (allplayers[k])
      allplayers[k]->ResetPlayerData();
    else
      Warn("allplayers entry " + std::to_string(k) + " is missing");
  }
  // Assigned before IncontrolCall so that whatever reads currPlayer during that call finds the new
  // footballer.
  currPlayer = cp;
  cp->IncontrolCall();
}

// ---- button sets ----
void ControlManager::AttackModeUI() { SetButtons(true, true, true, true, false, false); }
// The flags run shoot, sprint, pass, select, chase, throw-in, so defending shows sprint, select
// and chase.
void ControlManager::DefendModeUI() { SetButtons(false, true, false, true, true, false); }
void ControlManager::ThrowinMode() { SetButtons(false, false, false, false, false, true); }
void ControlManager::CornerMode() { SetButtons(true, false, false, false, false, false); }
// Hides this one button and leaves the rest as they are, unlike the sets above.
void ControlManager::ThrowInTaken() { Show(throwInButton_Obj, false, "throw-in button (throwInButton_Obj)"); }
