/*
 * Numbers voices from 1, so no serial equals kNoVoice.
 */
#include "engine/audio/AudioBackend.h"

AudioBackend::~AudioBackend() = default;

uint64_t AudioBackend::NextVoiceSerial() {
  static uint64_t next = 0;
  return ++next;
}
