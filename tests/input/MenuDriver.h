#pragma once
// A person at the keyboard or the pad, as the tests of whole runs and of every view see one:
// presses go through SDL's queue and are read at the next frame's input time. Also the
// graph of moves between the buttons on show, built by pressing the arrows or the d-pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Node.h"
#include "engine/input/PlayerInput.h"

namespace menu_driver {

enum class Device { Keys, Pad };
enum class Dir { Up, Down, Left, Right };
constexpr Dir kDirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};

inline const char* Name(Device d) { return d == Device::Keys ? "keyboard" : "pad"; }

inline void PushKey(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}
inline void PushPad(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = 0;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}
// Down in one frame, up in the next (a press a person makes).
inline void Tap(Device d, int keyOrButton) {
  if (d == Device::Keys) PushKey(static_cast<SDL_Scancode>(keyOrButton), true);
  else PushPad(keyOrButton, true);
  Application::RunFrames(1, Application::kFrameTime);
  if (d == Device::Keys) PushKey(static_cast<SDL_Scancode>(keyOrButton), false);
  else PushPad(keyOrButton, false);
  Application::RunFrames(1, Application::kFrameTime);
}
inline void Move(Device d, Dir dir) {
  static const int keys[] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT};
  static const int pad[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                            SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  Tap(d, (d == Device::Keys ? keys : pad)[static_cast<int>(dir)]);
}
// Enter or pad A; Escape or pad B.
inline void Press(Device d) { Tap(d, d == Device::Keys ? int{SDL_SCANCODE_RETURN} : int{SDL_CONTROLLER_BUTTON_A}); }
inline void Back(Device d) { Tap(d, d == Device::Keys ? int{SDL_SCANCODE_ESCAPE} : int{SDL_CONTROLLER_BUTTON_B}); }

inline std::string Focus() {
  Node* f = PlayerInput::Get().Focused();
  return f ? f->name : "";
}
inline bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }

// Moves the focus to the named button with the arrows (or the d-pad) alone, along the
// shortest way the graph of moves knows; false when it cannot get there.
bool Reach(Device d, const std::string& target);

// Builds the graph of moves of the view on show: from every button, each of the four
// directions, pressed for real. Fails the test (with `view` in the message) when a button on
// show cannot be reached from another, when a move lands on a button not on show, or when the
// focus is not visible after a move. Returns the buttons of the view.
std::vector<std::string> CheckView(const std::string& view, Device d);

}  // namespace menu_driver
