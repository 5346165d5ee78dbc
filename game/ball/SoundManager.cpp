#include "game/ball/SoundManager.h"

void SoundManager::PlayOnShot(int) {}
