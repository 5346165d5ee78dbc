#pragma once
// Turns the window's SDL events into the game's controls: the floating joystick (touch,
// mouse, arrows/WASD, the pad's left stick), the on-screen buttons (touch and mouse on
// their rectangles, keys and pad buttons bound to them by name) and the named inputs.
// Keys and pad buttons act only on buttons on show, so the player can only do what the
// screen offers.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/input/InputTape.h"
#include "engine/ui/Canvas.h"

union SDL_Event;
class Button;
class FloatingJoystick;

struct ControlBinding {
  std::string label;            // the help card's line, e.g. "Space  shoot"
  std::vector<int> keys;        // SDL scancodes
  std::vector<int> padButtons;  // SDL game-controller buttons
  std::string buttonNode;       // the on-screen button it stands for (acts only while shown)
  // When set, the control is driven through this named input instead of pressing the
  // button itself, so a listener of both never hears one key twice.
  std::string namedInput;
  bool onFocusLost = false;     // clicked when the window loses focus (pause)
  // A key or pad button already held when the button comes on show takes effect then
  // (sprint: a person holds it through the kick-off and expects to run).
  bool whileHeld = false;
};

class PlayerInput final : public System {
 public:
  // The one instance; it joins the frame on first use.
  static PlayerInput& Get();

  void HandleEvent(const SDL_Event& e);
  // Size of the screen in the units of mouse coordinates (window points).
  void SetScreenSize(float width, float height);
  Vec2 CanvasSize() const { return ui::CanvasSize(screen_.x, screen_.y); }
  void SetBindings(std::vector<ControlBinding> bindings);
  const std::vector<ControlBinding>& Bindings() const { return bindings_; }
  // Without a window, read SDL's event queue at input time (tests, tools).
  void SetPumpEvents(bool on) { pumpEvents_ = on; }
  // Off: the window's events no longer reach the controls (a run played by a script or
  // a recording); the frame-time and help overlays still answer their keys.
  void SetLive(bool on) { live_ = on; }
  bool Live() const { return live_; }
  // While InputTape has a tape recording, every event the controls handle (and every
  // change of the screen size) goes on it: channel 'w' when it came from the window
  // before the frame's input roll-over, 'p' when this system pumped it. Replay plays
  // such a tape's events back at the same points of their frames instead of live ones
  // (null: live again).
  void Replay(const InputTape* tape);
  Vec2 ScreenSize() const { return screen_; }
  // An event as a line of text and back; an empty line for events the controls ignore.
  static std::string EventText(const SDL_Event& e);
  // False for anything EventText does not write: unknown words, numbers out of their
  // range or not finite.
  static bool EventFromText(const std::string& text, SDL_Event& e);
  // A recorded screen size ("size W H").
  static bool SizeFromText(const std::string& text, Vec2& size);
  // Whether a line of the window's channels of a recording reads as a size or an event.
  static bool RecordedLineValid(const std::string& text);
  // Forgets held keys, pointers, the pad's stick, the bindings and the overlays without
  // releasing anything, and takes the first settings again (live included). Open pads stay open.
  void Reset() override;

  // Buttons held through a key or pad button right now (for the pressed look).
  bool HeldByKey(const Node* buttonNode) const;

  // Menus: arrows, the d-pad and the pad's stick move a focus between the buttons on
  // show, Enter, Space and pad A press the focused one, and the mouse hovering over a
  // button focuses it. Off for play (the arrows steer then). Turning it on (again) puts
  // the focus back on the view's first button, shown at once after a key or the pad.
  void SetNavigation(bool on);
  // Moves the focus to a button on show (shown); anything else is ignored.
  void SetFocus(Node* button);
  // The buttons the focus can reach now, in drawing order: on show, focusable, not covered.
  std::vector<Node*> Focusable();
  bool Navigation() const { return navigation_; }
  // The focused button's node, or null; never a button that is not on show.
  Node* Focused();
  // Whether the focus should be drawn: it came from keys, the pad or the hovering mouse.
  bool FocusVisible() const { return focusVisible_; }
  int OpenPads() const { return static_cast<int>(pads_.size()); }
  // What the player last pressed with: the screen (finger or mouse), keys, or a pad.
  enum class Device { Pointer, Keys, Pad };
  Device LastDevice() const { return lastDevice_; }

  void PollInput() override;
  int Order() const override { return -50; }

  // Stick dead zone of the pad, as a fraction of full travel.
  static constexpr float kDefaultDeadZone = 0.2f;
  float padDeadZone = kDefaultDeadZone;

 private:
  struct Pointer {
    enum Kind { Stick, Press, Blocked } kind = Blocked;
    Ref<Button> button;
    Ref<Node> buttonNode;
    Ref<FloatingJoystick> stick;
  };
  struct Held {
    int binding = -1;
    Ref<Button> button;
    Ref<Node> buttonNode;
    bool named = false;
  };
  friend class ReplayFeeder;
  void Handle(const SDL_Event& e);
  // Handle, by kind of event.
  void HandleFinger(const SDL_Event& e);
  void HandleMouseButton(const SDL_Event& e);
  void HandleMouseMotion(const SDL_Event& e);
  void HandleKey(const SDL_Event& e);
  void ToggleOverlays(int scancode);  // F3, H or F1, Z
  void HandlePadButton(const SDL_Event& e);
  void HandlePadAxis(const SDL_Event& e);
  void StickFlick();  // the pad's stick moving the focus in menus
  void PadAdded(int deviceIndex);
  void PadRemoved(int instanceId);
  void HandleWindow(const SDL_Event& e);
  void Feed(char channel);
  void PointerDown(int64_t id, Vec2 at);
  void PointerMove(int64_t id, Vec2 at);
  void PointerUp(int64_t id, Vec2 at);
  bool BindingDown(int64_t source, int binding);
  // Offers a pressed key or pad button to its bindings; one whose button is hidden and
  // that asks for it waits in waiting_. Returns whether a binding took it.
  bool PressBindings(int64_t source, int code, bool isPad, bool whileHeldOnly);
  void TakeWaitingHolds();
  bool OnShow(Node* buttonNode);
  // Whether a binding of this key (or pad button) has its button on show.
  bool BoundOnShow(int code, bool isPad);
  void BindingUp(int64_t source);
  void KeyAxes(int scancode, bool down);
  void ApplyAxes();
  void FocusLost();
  void ReleaseAll();
  // Focus navigation.
  bool NavigationKey(int scancode, bool down);
  bool NavigationPad(int padButton, bool down, int64_t source);
  void Move(Vec2 direction);
  void Step(int direction);
  void PressFocused(int64_t source);
  void ReleaseFocused(int64_t source);
  void Hover(Vec2 at);
  Vec2 MouseToCanvas(float x, float y) const;

  static constexpr Vec2 kDefaultScreen{1920.0f, 1080.0f};
  Vec2 screen_ = kDefaultScreen;
  std::vector<ControlBinding> bindings_;
  std::unordered_map<int64_t, Pointer> pointers_;
  std::unordered_map<int64_t, Held> held_;
  std::vector<int> axisKeys_;  // arrows and WASD held, in press order
  // Keys and pad buttons held down while their while-held binding's button was hidden:
  // source -> (key scancode or pad button, is a pad button).
  std::unordered_map<int64_t, std::pair<int, bool>> waiting_;
  Vec2 pad_{0.0f};
  std::unordered_map<int, void*> pads_;  // instance id -> SDL_GameController*
  std::vector<UiItem> items_;
  bool pumpEvents_ = false;
  bool pumping_ = false;
  Device lastDevice_ = Device::Pointer;
  bool navigation_ = false;
  bool focusVisible_ = false;
  Ref<Node> focus_;
  Ref<Node> focusPressed_;  // pressed by a key or pad button, clicked when it comes up
  int64_t focusSource_ = 0;
  int stickX_ = 0, stickY_ = 0;  // the pad stick's last direction in menus (-1, 0, 1)
  bool live_ = true;
  const InputTape* replay_ = nullptr;
  std::vector<InputTape::Reader> readers_;  // 'w' and 'p'
};
