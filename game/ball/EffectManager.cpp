#include "game/ball/EffectManager.h"

void EffectManager::ShowGoalEffect(Vec3) {}
