#pragma once
// Tests that play through SDL's own event queue: the events a person's keys, mouse, fingers and
// pad would send, read by the game at the next frame's input time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Sound.h"
#include "engine/input/PlayerInput.h"
#include "tests/support/TestSupport.h"

namespace sdl_events {

inline void Key(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}
// Motion, or a left-button press or release, at window pixel (x, y).
inline void Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}
// A finger at normalised screen coordinates.
inline void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}
// A pad button press or release, or a stick axis moved to `value`, on pad 0.
inline void Pad(Uint32 type, int buttonOrAxis, int value = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_CONTROLLERAXISMOTION) {
    e.caxis.axis = static_cast<Uint8>(buttonOrAxis);
    e.caxis.value = static_cast<Sint16>(value);
  } else {
    e.cbutton.button = static_cast<Uint8>(buttonOrAxis);
  }
  SDL_PushEvent(&e);
}

}  // namespace sdl_events

// SDL's event queue without a window, silent sound, and the input reading that queue each frame.
class SdlEventTest : public EngineTest {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    EngineTest::SetUp();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (!Sound::IsInitialised()) Sound::Init(Sound::Backend::Silent);
    PlayerInput::Get().SetPumpEvents(true);
  }
  void TearDown() override {
    PlayerInput::Get().SetPumpEvents(false);
    PlayerInput::Get().Reset();
    EngineTest::TearDown();
  }
};
