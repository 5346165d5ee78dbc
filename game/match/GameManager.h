#pragma once
// Carries the menu's choices (teams, badges, formation) into the match. One instance
// lives for the whole run; a duplicate removes only its own component.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class Sprite;

class GameManager : public Component, public Singleton<GameManager> {
 public:
  std::string TeamAName;
  std::string TeamBName;
  int Formation = 0;
  const Sprite* TeamASprite = nullptr;
  const Sprite* TeamBSprite = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
};
