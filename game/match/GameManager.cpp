#include "game/match/GameManager.h"

void GameManager::OnCreate() {
  if (created) {
    Destroy(this);  // the menu was loaded again with its own copy; keep the first
    return;
  }
  sInstance = this;
  GetNode()->KeepAcrossLoads();
  created = true;
}

void GameManager::OnDestroy() {
  // Only at shutdown: the first instance lives as long as the application.
  if (sInstance == this) {
    sInstance = nullptr;
    created = false;
  }
}
