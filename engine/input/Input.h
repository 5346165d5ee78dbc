#pragma once
// Named virtual buttons. Keyboard, gamepad, on-screen controls and the test bot all press
// the same names; a press and a release inside one frame are both seen in the next frame.
#include <string>
#include <string_view>
#include <vector>

class Input {
 public:
  static void Press(std::string_view button);
  static void Release(std::string_view button);
  // Held now.
  static bool GetButton(std::string_view button);
  // Pressed / released since the previous frame began.
  static bool GetButtonDown(std::string_view button);
  static bool GetButtonUp(std::string_view button);
  // Called once at the start of every frame by the frame loop.
  static void BeginFrame();
  static void Reset();

 private:
  struct State {
    std::string name;
    bool held = false;
    bool pendingDown = false, pendingUp = false;
    bool down = false, up = false;
  };
  static State& Get(std::string_view button);
  static inline std::vector<State> buttons_;
};
