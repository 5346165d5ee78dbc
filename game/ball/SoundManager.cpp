/*
 * Plays one clip from a numbered list through the attached source; an out-of-range number or a
 * missing source is only logged.
 */
#include "game/ball/SoundManager.h"

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"

void SoundManager::PlayOnShot(int audio) {
  if (audio < 0 || audio >= static_cast<int>(audioclip.size())) {
    Log::Debug("SoundManager has no clip " + std::to_string(audio));
    return;
  }
  if (!audiosource) {
    Log::Debug("SoundManager has no audio source");
    return;
  }
  audiosource->PlayOnce(audioclip[static_cast<size_t>(audio)]);
}
