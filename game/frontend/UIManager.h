#pragma once
// The menu: team and formation choice, settings, language panel.
#include "engine/core/Component.h"

class UIManager : public Component {
 public:
  void GraphicCheck() {}
  void CheckSound() {}
  void SetLanguage() {}
  void languageButton() {}
};
