#include "game/match/ControlManager.h"

// The match flow and controls come with the whole-match work.
void ControlManager::ResetMatch() {}
void ControlManager::StartCinematic() {}
void ControlManager::ALLReached() {}
void ControlManager::ChangeCurrPlayer(PlayerScript*) {}
void ControlManager::SelectcloseOne() {}
void ControlManager::SelectCLoseOnAuto() {}
void ControlManager::AttackModeUI() {}
void ControlManager::DefendModeUI() {}
void ControlManager::ThrowinMode() {}
void ControlManager::CornerMode() {}
