#pragma once
// Carries the menu's choices (teams, badges, formation) into the match. One instance
// lives for the whole run; a duplicate removes only its own component.
#include <string>

#include "engine/core/Component.h"

class Sprite;

class GameManager : public Component {
 public:
  static GameManager* Instance() { return sInstance; }

  std::string TeamAName;
  std::string TeamBName;
  int Formation = 0;
  const Sprite* TeamASprite = nullptr;
  const Sprite* TeamBSprite = nullptr;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  static inline bool created = false;
  static inline GameManager* sInstance = nullptr;
};
