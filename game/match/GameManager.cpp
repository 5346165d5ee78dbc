#include "game/match/GameManager.h"

// The menu loaded again brings its own copy; the first one keeps serving.
void GameManager::OnCreate() { Claim(this, Duplicate::DestroyComponent); }

// Only at shutdown: the first instance lives as long as the application.
void GameManager::OnDestroy() { Release(this); }
