#include "engine/input/Input.h"

#include "engine/core/System.h"
#include "engine/core/World.h"

namespace {
// Rolls the button edges over at the start of each frame.
class InputSystem final : public System {
 public:
  void PollInput() override { Input::BeginFrame(); }
  int Order() const override { return -100; }
  void Reset() override { Input::Reset(); }
  // A press held when the world went (the input bot sprinting at the final whistle) would
  // otherwise still be held in the next match, which then never sees it go down.
  void WorldEmptied() override { Input::Reset(); }
};
void EnsureSystem() {
  static InputSystem system;
  static bool added = false;
  if (!added) {
    World::Get().AddSystem(&system);
    added = true;
  }
}
}  // namespace

Input::State& Input::Get(std::string_view button) {
  EnsureSystem();
  for (auto& b : buttons_)
    if (b.name == button) return b;
  buttons_.push_back({std::string(button)});
  return buttons_.back();
}

void Input::Press(std::string_view button) {
  State& s = Get(button);
  if (s.held) return;
  s.held = true;
  s.pendingDown = true;
}

void Input::Release(std::string_view button) {
  State& s = Get(button);
  if (!s.held) return;
  s.held = false;
  s.pendingUp = true;
}

bool Input::GetButton(std::string_view button) { return Get(button).held; }
bool Input::GetButtonDown(std::string_view button) { return Get(button).down; }
bool Input::GetButtonUp(std::string_view button) { return Get(button).up; }

void Input::BeginFrame() {
  for (auto& b : buttons_) {
    b.down = b.pendingDown;
    b.up = b.pendingUp;
    b.pendingDown = b.pendingUp = false;
  }
}

void Input::Reset() { buttons_.clear(); }
