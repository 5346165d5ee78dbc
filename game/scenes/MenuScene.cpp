#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/frontend/UIManager.h"
#include "game/localization/LanguageManager.h"
#include "game/match/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/AdsManager.h"
#include "game/services/MultiplayerManager.h"

namespace scenes {
void BuildMenu(Scene& scene) {
  // The long-lived managers; on a return to the menu their duplicates remove themselves.
  scene.CreateNode("LanguageManager")->AddComponent<LanguageManager>();
  scene.CreateNode("MultiplayerManager")->AddComponent<MultiplayerManager>();
  scene.CreateNode("AdsManager")->AddComponent<AdsManager>()->AdsOff = service_settings::AdsOff();
  scene.CreateNode("GameManager")->AddComponent<GameManager>();
  scene.CreateNode("UIManager")->AddComponent<UIManager>();
}
}  // namespace scenes
