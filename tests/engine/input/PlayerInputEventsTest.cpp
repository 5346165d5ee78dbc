// The window's events as the controls read them: keys and pad buttons press and let go of
// their bound button, a held key's repeats are not new presses, a pad pulled out lets go
// only of what it held, and the overlay keys toggle once per press.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/PlayerInput.h"
#include "engine/ui/Overlays.h"
#include "engine/ui/Widgets.h"
#include "tests/support/TestSupport.h"

namespace {
// Builds the event by hand with all other fields zero. As in SDL, a nonzero repeat marks a
// key-down that the keyboard repeats while the key is held.
SDL_Event Key(bool down, SDL_Scancode sc, int repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}
SDL_Event PadButton(bool down, int pad, int button) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}
// The pad is named by the same kind of id that button events carry in `which`, so a removal can be
// matched to the presses of that pad.
SDL_Event PadRemoved(int pad) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = pad;
  return e;
}

using PlayerInputEvents = EngineTest;

TEST_F(PlayerInputEvents, KeysAndPadButtonsDriveTheirButtonOnce) {
  using Device = PlayerInput::Device;
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    // What must hold after the last event: the button's state, the number of callbacks, the
    // frame-time overlay and the device used last.
    bool held;
    int presses, releases;
    bool frameRate;
    Device device;
  };
  const int kA = SDL_CONTROLLER_BUTTON_A;
  const Case cases[] = {
      {"a key press holds the button", {Key(true, SDL_SCANCODE_SPACE)}, true, 1, 0, false, Device::Keys},
      {"a repeat alone is no press", {Key(true, SDL_SCANCODE_SPACE, 1)}, false, 0, 0, false, Device::Pointer},
      {"a repeat while held is no second press",
       {Key(true, SDL_SCANCODE_SPACE), Key(true, SDL_SCANCODE_SPACE, 1)}, true, 1, 0, false, Device::Keys},
      {"a key up marked as a repeat still lets go",
       {Key(true, SDL_SCANCODE_SPACE), Key(false, SDL_SCANCODE_SPACE, 1)}, false, 1, 1, false, Device::Keys},
      {"a pad button presses and lets go", {PadButton(true, 1, kA), PadButton(false, 1, kA)}, false, 1, 1, false,
       Device::Pad},
      {"another pad pulled out keeps the press", {PadButton(true, 1, kA), PadRemoved(2)}, true, 1, 0, false, Device::Pad},
      {"the pad pulled out lets go", {PadButton(true, 1, kA), PadRemoved(1)}, false, 1, 1, false, Device::Pad},
      {"the pad pulled out leaves a key's press", {Key(true, SDL_SCANCODE_SPACE), PadRemoved(1)}, true, 1, 0, false,
       Device::Keys},
      {"F3 shows the frame time", {Key(true, SDL_SCANCODE_F3)}, false, 0, 0, true, Device::Keys},
      {"a repeated F3 leaves it shown", {Key(true, SDL_SCANCODE_F3), Key(true, SDL_SCANCODE_F3, 1)}, false, 0, 0, true,
       Device::Keys},
      {"F3 again hides it", {Key(true, SDL_SCANCODE_F3), Key(false, SDL_SCANCODE_F3), Key(true, SDL_SCANCODE_F3)},
       false, 0, 0, false, Device::Keys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from the same state. The cases rely on it: the lone repeat expects Pointer
    // although the case before ended on Keys, and each F3 case expects the overlay to start
    // hidden.
    Application::Reset();
    Node* node = nullptr;
    Scenes::BuildNow([&](Scene& s) { node = s.CreateNode("Fire"); });
    auto* button = node->AddComponent<Button>();
    int presses = 0, releases = 0;
    button->onPress.push_back([&] { ++presses; });
    button->onRelease.push_back([&] { ++releases; });
    PlayerInput& input = PlayerInput::Get();
    // The binding refers to its button by the node name "Fire", the name given to the node above,
    // and ties both the space key and pad button A to it.
    input.SetBindings({{"Space  fire", {SDL_SCANCODE_SPACE}, {kA}, "Fire", "", false}});
    // Events go straight to the handler, so no real keyboard or pad is needed.
    for (const SDL_Event& e : c.events) input.HandleEvent(e);
    // Despite its name, HeldByKey must also be true for a press that came from a pad.
    EXPECT_EQ(input.HeldByKey(node), c.held);
    EXPECT_EQ(button->IsPressed(), c.held);
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(releases, c.releases);
    EXPECT_EQ(ui::Overlays::showFrameRate, c.frameRate);
    // An ignored event does not change the device: a lone repeat leaves Pointer, and a pad's
    // removal leaves Pad or Keys as it was.
    EXPECT_EQ(input.LastDevice(), c.device);
  }
}
}  // namespace
