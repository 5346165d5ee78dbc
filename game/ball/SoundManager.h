#pragma once
// Plays the match's one-shot sounds by clip number.
#include "engine/core/Component.h"

class SoundManager : public Component {
 public:
  void PlayOnShot(int audio);
};
