#pragma once
// Plays the match's one-shot sounds by clip number; plays overlap.
#include <vector>

#include "engine/core/Component.h"

class SoundClip;
class SoundSource;

class SoundManager : public Component {
 public:
  SoundSource* audiosource = nullptr;
  std::vector<const SoundClip*> audioclip;

  void PlayOnShot(int audio);
};
