/*
 * Turns SDL events into stick movement, button presses and focus moves. Live events enter at
 * HandleEvent, which notes them on the tape being recorded and passes them to Handle; in a replay
 * Feed parses the noted lines and calls the same Handle, so both take one path. Channel 'p'
 * carries what PollInput pumped itself and 'w' what was handed in from outside, so that a replay
 * feeds each at its own point of the frame. Held keys and pad buttons are tracked by source
 * number, fingers and the mouse by pointer id. Held records store an index into the bindings, so
 * everything is released before the bindings change.
 */
#include "engine/input/PlayerInput.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Overlays.h"
#include "engine/ui/Widgets.h"

namespace {
// Finger ids have their sign bit masked off in HandleFinger, so none can equal this.
constexpr int64_t kMousePointer = -1;
// Sources of held bindings: keys and pad buttons live in separate ranges.
int64_t KeySource(int scancode) { return 1'000'000 + scancode; }
// A block of 1000 numbers per pad: button 3 of pad 2 is 2,002,003. PadRemoved finds a pad's holds
// by this block.
int64_t PadSource(int which, int button) { return 2'000'000 + static_cast<int64_t>(which) * 1000 + button; }

// Null counts as not usable, so the result of GetComponent can be passed straight in.
bool Usable(const Button* b) {
  if (!b || !b->interactable || !b->IsEnabled()) return false;
  const Node* n = b->GetNode();
  return n && n->ActiveInHierarchy();
}

// Arrow keys and WASD: right/left/down/up as (x, y) with y up.
bool AxisOf(int sc, Vec2& dir) {
  switch (sc) {
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: dir = {1, 0}; return true;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: dir = {-1, 0}; return true;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_W: dir = {0, 1}; return true;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: dir = {0, -1}; return true;
    default: return false;
  }
}
}  // namespace

// Plays a tape's window events back where the window's own pump would have handled
// them: after it, before the frame's input roll-over.
class ReplayFeeder final : public System {
 public:
  void PollInput() override { PlayerInput::Get().Feed('w'); }
  // Ahead of the -100 of the system that rolls the edges over, so a named press fed here shows as
  // down in the same frame.
  int Order() const override { return -150; }
};

// The first call also registers both systems with the World, which is given plain pointers; the
// objects are static so that they outlive that use.
PlayerInput& PlayerInput::Get() {
  static PlayerInput input;
  static ReplayFeeder feeder;
  static bool added = false;
  if (!added) {
    World::Get().AddSystem(&input);
    World::Get().AddSystem(&feeder);
    added = true;
  }
  return input;
}

void PlayerInput::SetScreenSize(float w, float h) {
  // Not live, the screen is the recording's (or nobody's).
  if (!live_ || w <= 0.0f || h <= 0.0f || Vec2(w, h) == screen_) return;
  screen_ = {w, h};
  char text[64];
  // Nine significant digits bring a float back exactly, so the replayed size equals the recorded
  // one.
  std::snprintf(text, sizeof text, "size %.9g %.9g", static_cast<double>(w), static_cast<double>(h));
  InputTape::Note(pumping_ ? 'p' : 'w', text);
}

// The tape is not copied and has to stay alive until the replay is ended with null, which also
// makes the input live again. Feed counts on the order of the readers: 'w' first, 'p' second.
void PlayerInput::Replay(const InputTape* tape) {
  replay_ = tape;
  readers_.clear();
  if (tape) readers_ = {InputTape::Reader(tape, 'w'), InputTape::Reader(tape, 'p')};
  live_ = tape == nullptr;
}

void PlayerInput::Feed(char channel) {
  if (!replay_) return;
  InputTape::Reader& r = readers_[channel == 'w' ? 0 : 1];
  const long long frame = InputTape::Frame();
  // Takes everything due up to this frame, so several events of one frame are handled together and
  // in their recorded order.
  while (const InputTape::Entry* e = r.Next(frame)) {
    Vec2 size;
    SDL_Event ev;
    if (SizeFromText(e->text, size)) {
      screen_ = size;
    } else if (EventFromText(e->text, ev)) {
      // Straight to Handle: HandleEvent would drop the event, because the input is not live during
      // a replay.
      Handle(ev);
    } else {
      Log::Debug("Input: a recorded event that does not parse: " + e->text);
    }
  }
}

// Writes the fields the handlers read, in the word order EventFromText expects: pressing A gives
// "key down 4 0". An empty result means the event is not recorded. Key modifiers are left out,
// since Alt+Enter is filtered before this is called.
std::string PlayerInput::EventText(const SDL_Event& e) {
  char t[160];
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      std::snprintf(t, sizeof t, "key %s %d %d", e.type == SDL_KEYDOWN ? "down" : "up", static_cast<int>(e.key.keysym.scancode),
                    static_cast<int>(e.key.repeat));
      return t;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      std::snprintf(t, sizeof t, "mbutton %s %u %d %d %d", e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up",
                    static_cast<unsigned>(e.button.which), static_cast<int>(e.button.button), e.button.x, e.button.y);
      return t;
    case SDL_MOUSEMOTION:
      std::snprintf(t, sizeof t, "mmotion %u %d %d", static_cast<unsigned>(e.motion.which), e.motion.x, e.motion.y);
      return t;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      std::snprintf(t, sizeof t, "finger %s %lld %lld %.9g %.9g",
                    e.type == SDL_FINGERDOWN ? "down" : e.type == SDL_FINGERUP ? "up" : "motion",
                    static_cast<long long>(e.tfinger.touchId), static_cast<long long>(e.tfinger.fingerId),
                    static_cast<double>(e.tfinger.x), static_cast<double>(e.tfinger.y));
      return t;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      std::snprintf(t, sizeof t, "pad %s %d %d", e.type == SDL_CONTROLLERBUTTONDOWN ? "down" : "up",
                    static_cast<int>(e.cbutton.which), static_cast<int>(e.cbutton.button));
      return t;
    case SDL_CONTROLLERAXISMOTION:
      std::snprintf(t, sizeof t, "axis %d %d %d", static_cast<int>(e.caxis.which), static_cast<int>(e.caxis.axis),
                    static_cast<int>(e.caxis.value));
      return t;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      std::snprintf(t, sizeof t, "paddevice %s %d", e.type == SDL_CONTROLLERDEVICEADDED ? "added" : "removed",
                    static_cast<int>(e.cdevice.which));
      return t;
    case SDL_WINDOWEVENT:
      // Other window events do nothing in HandleWindow, so they stay off the tape.
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return {};
      std::snprintf(t, sizeof t, "window %d %d %d", static_cast<int>(e.window.event), e.window.data1, e.window.data2);
      return t;
    default: return {};
  }
}

namespace {
// The words of a recorded line, each number read whole and checked against its range:
// a recording is a file from anywhere.
class Words {
 public:
  // Splits at every single space, so "a  b" gives three words with an empty one in the middle, and
  // an empty text gives one empty word. A stray space thus changes the count and the line is
  // refused. The words are views into the text, which must outlive this object.
  explicit Words(std::string_view text) {
    size_t pos = 0;
    while (pos <= text.size()) {
      const size_t sp = text.find(' ', pos);
      const size_t end = sp == std::string_view::npos ? text.size() : sp;
      words_.push_back(text.substr(pos, end - pos));
      pos = end + 1;
    }
  }
  size_t Size() const { return words_.size(); }
  // Past the end gives an empty word, so a caller may read words before it has checked the count.
  std::string_view operator[](size_t i) const { return i < words_.size() ? words_[i] : std::string_view(); }
  // The word must be a number from end to end and within lo and hi, both included. On failure
  // `out` may already have been changed.
  bool Int(size_t i, long long lo, long long hi, long long& out) const {
    const std::string_view w = (*this)[i];
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return !w.empty() && ec == std::errc() && end == w.data() + w.size() && out >= lo && out <= hi;
  }
  bool Float(size_t i, float lo, float hi, float& out) const {
    const std::string_view w = (*this)[i];
    if (w.empty() || w.size() > 40) return false;
    // strtod needs a terminating NUL, which a view into the line does not have.
    const std::string copy(w);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // Infinities and NaN parse as numbers, so they are turned away here; `out` is written only
    // after every check.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v) || v < lo || v > hi) return false;
    out = static_cast<float>(v);
    return true;
  }

 private:
  std::vector<std::string_view> words_;
};

constexpr long long kIntMin = std::numeric_limits<int32_t>::min(), kIntMax = std::numeric_limits<int32_t>::max();
}  // namespace

// Each side must lie between 1 and a million, which keeps zero and negative sizes out of the
// canvas arithmetic. `size` is untouched on failure.
bool PlayerInput::SizeFromText(const std::string& text, Vec2& size) {
  const Words w(text);
  float x = 0.0f, y = 0.0f;
  if (w.Size() != 3 || w[0] != "size" || !w.Float(1, 1.0f, 1e6f, x) || !w.Float(2, 1.0f, 1e6f, y)) return false;
  size = {x, y};
  return true;
}

// Each form needs its exact word count and every number within the range of its SDL field, so the
// casts below cannot cut a value short. The event is cleared first, so fields the line does not
// carry are zero, even when the result is false.
bool PlayerInput::EventFromText(const std::string& text, SDL_Event& e) {
  e = SDL_Event{};
  const Words w(text);
  const std::string_view k = w[0], how = w[1];
  long long a = 0, b = 0, c = 0, d = 0;
  float x = 0.0f, y = 0.0f;
  const bool downUp = how == "down" || how == "up";
  if (k == "key" && w.Size() == 4 && downUp && w.Int(2, 0, SDL_NUM_SCANCODES - 1, a) && w.Int(3, 0, 255, b)) {
    e.type = how == "down" ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(a);
    e.key.repeat = static_cast<Uint8>(b);
    return true;
  }
  // `which` spans all 32 bits, because SDL marks mouse events made from touches with the highest
  // value and HandleMouseButton has to recognise it.
  if (k == "mbutton" && w.Size() == 6 && downUp && w.Int(2, 0, 0xffffffffLL, a) && w.Int(3, 0, 255, b) &&
      w.Int(4, kIntMin, kIntMax, c) && w.Int(5, kIntMin, kIntMax, d)) {
    e.type = how == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = static_cast<Uint32>(a);
    e.button.button = static_cast<Uint8>(b);
    e.button.x = static_cast<Sint32>(c);
    e.button.y = static_cast<Sint32>(d);
    return true;
  }
  if (k == "mmotion" && w.Size() == 4 && w.Int(1, 0, 0xffffffffLL, a) && w.Int(2, kIntMin, kIntMax, b) &&
      w.Int(3, kIntMin, kIntMax, c)) {
    e.type = SDL_MOUSEMOTION;
    e.motion.which = static_cast<Uint32>(a);
    e.motion.x = static_cast<Sint32>(b);
    e.motion.y = static_cast<Sint32>(c);
    return true;
  }
  // Touch and finger ids are signed 64-bit numbers, and SDL's id for touches made from the mouse
  // is negative, so the full range is accepted.
  constexpr long long kLlMin = std::numeric_limits<long long>::min(), kLlMax = std::numeric_limits<long long>::max();
  // Touch positions are fractions of the screen; a finger dragged off it goes a little past.
  if (k == "finger" && w.Size() == 6 && (downUp || how == "motion") && w.Int(2, kLlMin, kLlMax, a) &&
      w.Int(3, kLlMin, kLlMax, b) && w.Float(4, -16.0f, 16.0f, x) && w.Float(5, -16.0f, 16.0f, y)) {
    e.type = how == "down" ? SDL_FINGERDOWN : how == "up" ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.touchId = static_cast<SDL_TouchID>(a);
    e.tfinger.fingerId = static_cast<SDL_FingerID>(b);
    e.tfinger.x = x;
    e.tfinger.y = y;
    return true;
  }
  if (k == "pad" && w.Size() == 4 && downUp && w.Int(2, kIntMin, kIntMax, a) && w.Int(3, 0, 255, b)) {
    e.type = how == "down" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = static_cast<SDL_JoystickID>(a);
    e.cbutton.button = static_cast<Uint8>(b);
    return true;
  }
  if (k == "axis" && w.Size() == 4 && w.Int(1, kIntMin, kIntMax, a) && w.Int(2, 0, 255, b) && w.Int(3, -32768, 32767, c)) {
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = static_cast<SDL_JoystickID>(a);
    e.caxis.axis = static_cast<Uint8>(b);
    e.caxis.value = static_cast<Sint16>(c);
    return true;
  }
  if (k == "paddevice" && w.Size() == 3 && (how == "added" || how == "removed") && w.Int(2, kIntMin, kIntMax, a)) {
    e.type = how == "added" ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = static_cast<Sint32>(a);
    return true;
  }
  if (k == "window" && w.Size() == 4 && w.Int(1, 0, 255, a) && w.Int(2, kIntMin, kIntMax, b) && w.Int(3, kIntMin, kIntMax, c)) {
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(a);
    e.window.data1 = static_cast<Sint32>(b);
    e.window.data2 = static_cast<Sint32>(c);
    return true;
  }
  return false;
}

// Uses the same two parsers as Feed, so a line that passes here is one Feed will act on, and
// nothing is handled yet.
bool PlayerInput::RecordedLineValid(const std::string& text) {
  Vec2 size;
  SDL_Event e;
  return SizeFromText(text, size) || EventFromText(text, e);
}

void PlayerInput::SetBindings(std::vector<ControlBinding> bindings) {
  // Navigation stays as it is: a screen that adds its keys over a menu (the advertisement
  // card, the leaderboard) must not leave the menu deaf to the arrows.
  ReleaseAll();
  // Only after ReleaseAll: held records point into the old list by index, and a later release
  // would otherwise reach the wrong binding.
  bindings_ = std::move(bindings);
  ui::Overlays::helpLines.clear();
  ui::Overlays::helpLines.push_back("Arrows / WASD / left stick / drag left side   move");
  for (const auto& b : bindings_)
    if (!b.label.empty()) ui::Overlays::helpLines.push_back(b.label);
  ui::Overlays::helpLines.push_back("F11 / Alt+Enter   full screen");
  ui::Overlays::helpLines.push_back("F3   frame time      H / F1   this help      Z   closer view");
}

// Forgets the holds without calling Release on buttons or named inputs, unlike ReleaseAll.
// Controllers already opened stay in pads_, so they need no new device event.
void PlayerInput::Reset() {
  focus_ = nullptr;
  focusPressed_ = nullptr;
  focusVisible_ = false;
  stickX_ = stickY_ = 0;
  navigation_ = false;
  lastDevice_ = Device::Pointer;
  pointers_.clear();
  held_.clear();
  waiting_.clear();
  axisKeys_.clear();
  pad_ = Vec2(0.0f);
  bindings_.clear();
  items_.clear();
  screen_ = kDefaultScreen;
  pumpEvents_ = false;
  pumping_ = false;
  live_ = true;
  replay_ = nullptr;
  readers_.clear();
  // No tape stays recording or playing into the next run.
  InputTape::Record(nullptr);
  InputTape::Play(nullptr);
  padDeadZone = kDefaultDeadZone;
  ui::Overlays::Reset();
}

// The test of `n` matters because a hold whose node is gone, or that never had one, also gives
// null.
bool PlayerInput::HeldByKey(const Node* n) const {
  for (const auto& [src, h] : held_)
    if (h.buttonNode.Get() == n && n) return true;
  return false;
}

void PlayerInput::PollInput() {
  if (replay_) {
    Feed('p');
  } else if (pumpEvents_) {
    // Tells HandleEvent and SetScreenSize that they run inside this loop, so their lines go to
    // channel 'p'.
    pumping_ = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    pumping_ = false;
  }
  // Runs every frame, live or replayed, so that a key already down takes a whileHeld button in the
  // frame it comes on show.
  TakeWaitingHolds();
}

void PlayerInput::TakeWaitingHolds() {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    const auto [code, isPad] = it->second;
    // When the key must go on waiting, PressBindings writes its entry again. The entry already
    // exists, so nothing is inserted and the iterator stays good.
    it = PressBindings(it->first, code, isPad, true) ? waiting_.erase(it) : std::next(it);
  }
}

// Returns true once a binding has taken the press. If two bindings share a key and the first one's
// button is hidden, the second gets it. If none takes it and a whileHeld binding was among them,
// the source is put in waiting_. The retries from there pass whileHeldOnly, so that ordinary
// bindings answer a fresh press and not a key held from before.
bool PlayerInput::PressBindings(int64_t source, int code, bool isPad, bool whileHeldOnly) {
  // The first binding of the key whose button is on show takes it.
  bool waits = false;
  for (int i = 0; i < static_cast<int>(bindings_.size()); ++i) {
    const ControlBinding& b = bindings_[static_cast<size_t>(i)];
    if (whileHeldOnly && !b.whileHeld) continue;
    const auto& codes = isPad ? b.padButtons : b.keys;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) continue;
    if (BindingDown(source, i)) return true;
    waits = waits || b.whileHeld;
  }
  if (waits) waiting_[source] = {code, isPad};
  return false;
}

// Mouse positions come in window units and the UI is laid out in canvas units: at a scale of 2,
// (300, 100) becomes (150, 50).
Vec2 PlayerInput::MouseToCanvas(float x, float y) const {
  const float s = ui::CanvasScale(screen_.x, screen_.y);
  return {x / s, y / s};
}

void PlayerInput::HandleEvent(const SDL_Event& e) {
  // Alt+Enter is the window's full-screen key: it must not also pass (nor be recorded as Enter).
  if (e.type == SDL_KEYDOWN && (e.key.keysym.mod & KMOD_ALT) != 0 &&
      (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER))
    return;
  // During a replay the person watching can still switch the overlays, but nothing else they do
  // may reach the recorded game.
  if (!live_) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      const int sc = e.key.keysym.scancode;
      if (sc == SDL_SCANCODE_F3) ui::Overlays::showFrameRate = !ui::Overlays::showFrameRate;
      if (sc == SDL_SCANCODE_H || sc == SDL_SCANCODE_F1) ui::Overlays::showHelp = !ui::Overlays::showHelp;
      if (sc == SDL_SCANCODE_Z) ui::Overlays::closeView = !ui::Overlays::closeView;
    }
    return;
  }
  if (InputTape::Recording()) {
    std::string text = EventText(e);
    // An event without a text form is one that Handle ignores too, so leaving it off the tape
    // loses nothing.
    if (!text.empty()) InputTape::Note(pumping_ ? 'p' : 'w', std::move(text));
  }
  Handle(e);
}

void PlayerInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return HandleFinger(e);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return HandleMouseButton(e);
    case SDL_MOUSEMOTION: return HandleMouseMotion(e);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return HandleKey(e);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return HandlePadButton(e);
    case SDL_CONTROLLERAXISMOTION: return HandlePadAxis(e);
    case SDL_CONTROLLERDEVICEADDED: return PadAdded(e.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED: return PadRemoved(e.cdevice.which);
    case SDL_WINDOWEVENT: return HandleWindow(e);
    default: return;
  }
}

void PlayerInput::HandleFinger(const SDL_Event& e) {
  if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse is handled as itself
  if (e.type == SDL_FINGERDOWN) lastDevice_ = Device::Pointer;
  const Vec2 canvas = CanvasSize();
  // Finger positions are fractions of the screen: 0.25 across a canvas 800 wide is 200.
  const Vec2 at{e.tfinger.x * canvas.x, e.tfinger.y * canvas.y};
  const auto id = static_cast<int64_t>(e.tfinger.fingerId) & 0x7fffffffffffLL;
  if (e.type == SDL_FINGERDOWN) PointerDown(id, at);
  else if (e.type == SDL_FINGERMOTION) PointerMove(id, at);
  else PointerUp(id, at);
}

void PlayerInput::HandleMouseButton(const SDL_Event& e) {
  // SDL can also report a touch as a mouse event; HandleFinger already has it, and taking both
  // would press twice.
  if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
  const Vec2 at = MouseToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    lastDevice_ = Device::Pointer;
    PointerDown(kMousePointer, at);
  } else {
    PointerUp(kMousePointer, at);
  }
}

void PlayerInput::HandleMouseMotion(const SDL_Event& e) {
  if (e.motion.which == SDL_TOUCH_MOUSEID) return;
  const Vec2 at = MouseToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
  if (navigation_) Hover(at);
  PointerMove(kMousePointer, at);
}

void PlayerInput::HandleKey(const SDL_Event& e) {
  const int sc = e.key.keysym.scancode;
  if (e.type == SDL_KEYUP) {
    // A key held down before a panel turned the focus on still lets go of what it held.
    KeyAxes(sc, false);
    // A key let go before its button came on show must not press it later.
    waiting_.erase(KeySource(sc));
    BindingUp(KeySource(sc));
    if (navigation_) NavigationKey(sc, false);
    return;
  }
  // A key held down sends repeats; one press must count once.
  if (e.key.repeat) return;
  lastDevice_ = Device::Keys;
  ToggleOverlays(sc);
  // Navigation has first claim on the key. What it does not use falls through to movement and the
  // bindings.
  if (navigation_ && NavigationKey(sc, true)) return;
  KeyAxes(sc, true);
  PressBindings(KeySource(sc), sc, false, false);
}

void PlayerInput::ToggleOverlays(int scancode) {
  if (scancode == SDL_SCANCODE_F3) ui::Overlays::showFrameRate = !ui::Overlays::showFrameRate;
  if (scancode == SDL_SCANCODE_H || scancode == SDL_SCANCODE_F1) ui::Overlays::showHelp = !ui::Overlays::showHelp;
  if (scancode == SDL_SCANCODE_Z) ui::Overlays::closeView = !ui::Overlays::closeView;
}

void PlayerInput::HandlePadButton(const SDL_Event& e) {
  const int which = e.cbutton.which, button = e.cbutton.button;
  const int64_t source = PadSource(which, button);
  if (e.type == SDL_CONTROLLERBUTTONUP) {
    waiting_.erase(source);
    BindingUp(source);
    if (navigation_) NavigationPad(button, false, source);
    return;
  }
  lastDevice_ = Device::Pad;
  // As with keys, a button the navigation does not use goes on to the bindings.
  if (navigation_ && NavigationPad(button, true, source)) return;
  PressBindings(source, button, true, false);
}

void PlayerInput::HandlePadAxis(const SDL_Event& e) {
  // The raw range is lopsided: -32768 / 32767 is just below -1, hence the clamp.
  const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
  if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad_.x = v;
  else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad_.y = -v;  // SDL's y grows downwards
  else return;
  // A resting stick drifts a little, and that must not count as the player taking up the pad.
  if (std::abs(v) > padDeadZone) lastDevice_ = Device::Pad;
  if (navigation_) StickFlick();
  else ApplyAxes();
}

void PlayerInput::StickFlick() {
  // The stick flicks the focus: one move each time it leaves the middle.
  auto dir = [](float a, int was) { return a > 0.6f ? 1 : a < -0.6f ? -1 : std::abs(a) < 0.3f ? 0 : was; };
  // The gap between the two limits prevents repeated moves: at 0.7 the direction becomes 1 and the
  // focus moves, at 0.4 it stays 1, and only below 0.3 is it 0 again and ready for another flick.
  const int x = dir(pad_.x, stickX_), y = dir(pad_.y, stickY_);
  if (x != stickX_ && x != 0) {
    Node* f = Focused();
    Button* b = f ? f->GetComponent<Button>() : nullptr;
    // On a button with onStep, sideways changes its value and does not move the focus.
    if (b && b->onStep) Step(x);
    else Move({static_cast<float>(x), 0.0f});
  }
  // Negated because pad_ has y up and Move has y down.
  if (y != stickY_ && y != 0) Move({0.0f, static_cast<float>(-y)});
  stickX_ = x;
  stickY_ = y;
}

void PlayerInput::PadAdded(int deviceIndex) {
  // A replay has no pads of its own to open: the recorded presses carry what they did.
  if (replay_) return;
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Debug(std::string("Input: cannot open game controller ") + std::to_string(deviceIndex) + ": " + SDL_GetError());
    return;
  }
  // The device index is good only for opening; later button, axis and removal events carry the
  // instance id.
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // Opening a controller that is already open adds a reference to it, so the second one is given
  // back.
  if (pads_.count(id)) SDL_GameControllerClose(pad);
  else pads_[id] = pad;
  Log::Debug(std::string("Input: game controller connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
}

void PlayerInput::PadRemoved(int id) {
  if (auto it = pads_.find(id); it != pads_.end()) {
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    pads_.erase(it);
  }
  // A pad pulled out mid-press lets go of everything it held.
  auto fromPad = [id](int64_t source) { return source >= PadSource(id, 0) && source < PadSource(id, 1000); };
  // Collected first, because BindingUp erases from held_ and would upset the loop over it. For pad
  // 3 the sources run from 2,003,000 to 2,003,999.
  std::vector<int64_t> drop;
  for (const auto& [src, h] : held_)
    if (fromPad(src)) drop.push_back(src);
  for (int64_t s : drop) BindingUp(s);
  std::erase_if(waiting_, [&fromPad](const auto& w) { return fromPad(w.first); });
  // One stick position is kept for all pads, so it is centred here or the player would keep
  // running.
  pad_ = Vec2(0.0f);
  ApplyAxes();
}

// The size is set directly, without a "size" line, because HandleEvent has already noted the
// window event itself. Sizes of zero or less are ignored.
void PlayerInput::HandleWindow(const SDL_Event& e) {
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusLost();
  else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0)
    screen_ = {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)};
}

void PlayerInput::PointerDown(int64_t id, Vec2 at) {
  if (pointers_.count(id)) PointerUp(id, at);  // a lost up event: start over
  ui::CollectVisible(CanvasSize(), items_);
  Pointer p;
  bool decided = false;
  // From the last drawn to the first, so the topmost item under the finger decides. A button that
  // cannot be used still stops the pointer if its RectTransform blocks; otherwise the search goes
  // on below it.
  for (auto it = items_.rbegin(); it != items_.rend() && !decided; ++it) {
    if (!it->rect.Contains(at)) continue;
    if (auto* b = it->node->GetComponent<Button>(); Usable(b)) {
      p.kind = Pointer::Press;
      p.button = b;
      p.buttonNode = it->node;
      b->Press();
      decided = true;
    } else if (auto* rt = it->node->GetComponent<RectTransform>(); rt && rt->blocksPointer) {
      p.kind = Pointer::Blocked;
      decided = true;
    }
  }
  if (!decided) {
    FloatingJoystick* stick = FloatingJoystick::Current();
    bool stickFree = stick && stick->IsActiveAndEnabled();
    for (const auto& [pid, other] : pointers_)
      if (other.kind == Pointer::Stick) stickFree = false;
    // The stick takes one pointer at a time, and only where no item caught it, in the left part of
    // the canvas: a zoneWidth of 0.5 on a canvas 1000 wide reaches to 500.
    if (stickFree && at.x <= CanvasSize().x * stick->zoneWidth) {
      p.kind = Pointer::Stick;
      p.stick = stick;
      stick->held = true;
      // The stick centres where the finger lands, so touching down does not move anything yet.
      stick->origin = at;
      stick->SetInput(0.0f, 0.0f);
    }
  }
  pointers_[id] = p;
}

void PlayerInput::PointerMove(int64_t id, Vec2 at) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || it->second.kind != Pointer::Stick) return;
  FloatingJoystick* stick = it->second.stick.Get();
  if (!stick) return;
  const float r = stick->radius > 0.0f ? stick->radius : 120.0f;
  // With a radius of 120, a finger 60 to the right and 30 above the origin gives (0.5, -0.25),
  // which is passed on as (0.5, 0.25).
  const Vec2 d = (at - stick->origin) / r;
  stick->SetInput(d.x, -d.y);  // screen y grows downwards, the stick's up is +vertical
}

void PlayerInput::PointerUp(int64_t id, Vec2 at) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied and erased before anything is called: a click handler may change the bindings, which
  // clears pointers_, and ApplyAxes below would still see this finger on the stick and do nothing.
  const Pointer p = it->second;
  pointers_.erase(it);
  if (p.kind == Pointer::Stick) {
    if (FloatingJoystick* stick = p.stick.Get()) {
      stick->held = false;
      stick->ClearInput();
    }
    // Keys or a pad stick still held take over from the finger at once.
    ApplyAxes();
  } else if (p.kind == Pointer::Press) {
    Button* b = p.button.Get();
    if (!b) return;
    b->Release();
    UiRect r;
    Node* n = p.buttonNode.Get();
    // Clicks only if the finger lifts inside the button, so sliding off it cancels. The node is
    // checked after Release, which may have hidden it.
    if (!b->onClick.empty() && n && n->ActiveInHierarchy() && ui::RectOf(n, CanvasSize(), r) && r.Contains(at)) b->Click();
  }
}

// Asks whether a key or pad button has a binding whose button could be pressed now, without
// pressing it. Bindings that name no button are left out.
bool PlayerInput::BoundOnShow(int code, bool isPad) {
  for (const ControlBinding& b : bindings_) {
    const auto& codes = isPad ? b.padButtons : b.keys;
    if (b.buttonNode.empty() || std::find(codes.begin(), codes.end(), code) == codes.end()) continue;
    if (OnShow(Node::Find(b.buttonNode))) return true;
  }
  return false;
}

bool PlayerInput::OnShow(Node* n) {
  Button* b = n ? n->GetComponent<Button>() : nullptr;
  if (!Usable(b)) return false;
  // A panel drawn over the button hides it from keys as it does from fingers.
  ui::CollectVisible(CanvasSize(), items_);
  size_t at = items_.size();
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].node == n) at = i;
  if (at == items_.size()) return true;  // not on a canvas: nothing can cover it
  const UiRect r = items_[at].rect;
  // Later items are drawn on top. The button's own children do not count as covering it, but any
  // blocking item that overlaps even part of it does. Edges that merely touch are no overlap,
  // since the comparisons are strict.
  for (size_t i = at + 1; i < items_.size(); ++i) {
    const auto* rt = items_[i].node->GetComponent<RectTransform>();
    if (!rt || !rt->blocksPointer || items_[i].node->IsChildOf(n)) continue;
    const UiRect& o = items_[i].rect;
    if (o.x < r.x + r.w && r.x < o.x + o.w && o.y < r.y + r.h && r.y < o.y + o.h) return false;
  }
  return true;
}

bool PlayerInput::BindingDown(int64_t source, int index) {
  // A source already held is not pressed a second time, and the caller may treat it as taken.
  if (held_.count(source)) return true;
  const ControlBinding& bind = bindings_[static_cast<size_t>(index)];
  if (bind.keys.empty() && bind.padButtons.empty()) return false;
  Node* n = bind.buttonNode.empty() ? nullptr : Node::Find(bind.buttonNode);
  Button* b = n ? n->GetComponent<Button>() : nullptr;
  if (!bind.buttonNode.empty() && !OnShow(n)) return false;  // not on show: the key does nothing
  Held h;
  h.binding = index;
  h.buttonNode = n;
  // A named input has precedence: the button itself is then neither pressed nor clicked, although
  // its node is still noted for HeldByKey.
  if (!bind.namedInput.empty()) {
    Input::Press(bind.namedInput);
    h.named = true;
  } else if (b) {
    b->Press();
    h.button = b;
  }
  held_[source] = h;
  return true;
}

void PlayerInput::BindingUp(int64_t source) {
  auto it = held_.find(source);
  if (it == held_.end()) return;
  // Copied and erased first, since a handler called below may change held_ or replace the
  // bindings.
  const Held h = it->second;
  held_.erase(it);
  const ControlBinding& bind = bindings_[static_cast<size_t>(h.binding)];
  if (h.named) {
    Input::Release(bind.namedInput);
  } else if (Button* b = h.button.Get()) {
    b->Release();
    Node* n = h.buttonNode.Get();
    // As with a finger, the click comes on letting go, and not if the node has been hidden
    // meanwhile.
    if (!b->onClick.empty() && n && n->ActiveInHierarchy()) b->Click();
  }
}

void PlayerInput::KeyAxes(int sc, bool down) {
  Vec2 dir;
  if (!AxisOf(sc, dir)) return;
  // Removed before it is added, so a key is in the list at most once and one release is enough.
  std::erase(axisKeys_, sc);
  if (down) axisKeys_.push_back(sc);
  ApplyAxes();
}

// Sets the stick from what is held now, in the order finger, keys, pad. With nothing held it sets
// the stick to zero, so it has to be called after each change to the keys or the pad, and after a
// finger leaves the stick.
void PlayerInput::ApplyAxes() {
  FloatingJoystick* stick = FloatingJoystick::Current();
  if (!stick) return;
  for (const auto& [id, p] : pointers_)
    if (p.kind == Pointer::Stick) return;  // a finger on the stick wins
  Vec2 keys{0.0f};
  for (int sc : axisKeys_) {
    Vec2 d;
    if (AxisOf(sc, d)) keys += d;
  }
  // D and the right arrow together add up to 2 and are cut to 1; left and right cancel out, and
  // then the pad's stick is read.
  keys = glm::clamp(keys, Vec2(-1.0f), Vec2(1.0f));
  if (keys != Vec2(0.0f)) {
    stick->SetInput(keys.x, keys.y);
    return;
  }
  Vec2 pad = pad_;
  // The length is rescaled so that movement starts from zero at the rim of the dead zone: with a
  // dead zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 in the same direction.
  const float len = glm::length(pad);
  if (len < padDeadZone) pad = Vec2(0.0f);
  else pad *= (len - padDeadZone) / (1.0f - padDeadZone) / len;
  stick->SetInput(pad.x, pad.y);
}

// Lets go of everything without a click, so a button held while the screen changes does not fire.
void PlayerInput::ReleaseAll() {
  std::vector<int64_t> sources;
  for (const auto& [s, h] : held_) sources.push_back(s);
  // Release may run code that changes held_, so the loop goes over a copy of the sources and looks
  // each one up again.
  for (int64_t s : sources) {
    auto it = held_.find(s);
    if (it == held_.end()) continue;
    const Held h = it->second;
    held_.erase(it);
    if (h.named && h.binding >= 0 && h.binding < static_cast<int>(bindings_.size()))
      Input::Release(bindings_[static_cast<size_t>(h.binding)].namedInput);
    else if (Button* b = h.button.Get())
      b->Release();
  }
  for (auto& [id, p] : pointers_) {
    if (p.kind == Pointer::Press) {
      if (Button* b = p.button.Get()) b->Release();
    } else if (p.kind == Pointer::Stick) {
      if (FloatingJoystick* s = p.stick.Get()) {
        s->held = false;
        s->ClearInput();
      }
    }
  }
  pointers_.clear();
  waiting_.clear();
  axisKeys_.clear();
  pad_ = Vec2(0.0f);
  // Comes after pointers_ is emptied, as a finger left on the stick would make it return early and
  // keep the old movement.
  ApplyAxes();
}

void PlayerInput::FocusLost() {
  ReleaseAll();  // nothing stays held while the window is away
  for (const ControlBinding& bind : bindings_) {
    if (!bind.onFocusLost || bind.buttonNode.empty()) continue;
    Node* n = Node::Find(bind.buttonNode);
    Button* b = n ? n->GetComponent<Button>() : nullptr;
    // False for a null node or one without a Button, so `b` can be used from here on.
    if (!OnShow(n)) continue;
    b->Press();
    b->Release();
    b->Click();
  }
}

// ---- focus navigation ----
void PlayerInput::SetNavigation(bool on) {
  // Turning it on or off starts afresh: an earlier focus or a half-finished press does not carry
  // over into the new view.
  navigation_ = on;
  focus_ = nullptr;
  focusPressed_ = nullptr;
  // A view opened by a key or the pad shows its focus at once, so the next Enter presses
  // the button the player sees marked; the mouse and fingers point for themselves.
  focusVisible_ = on && lastDevice_ != Device::Pointer;
  stickX_ = stickY_ = 0;
}

void PlayerInput::SetFocus(Node* button) {
  const std::vector<Node*> all = Focusable();
  // A button that is hidden, disabled, covered or not focusable is refused, and the focus stays
  // where it was.
  if (std::find(all.begin(), all.end(), button) == all.end()) return;
  focus_ = button;
  focusVisible_ = true;
}

// Returns the buttons in drawing order. It refills items_, the list that pointer presses, OnShow
// and Hover also use, so a reference into that list must not be kept across a call.
std::vector<Node*> PlayerInput::Focusable() {
  ui::CollectVisible(CanvasSize(), items_);
  std::vector<Node*> out;
  for (size_t i = 0; i < items_.size(); ++i) {
    Node* n = items_[i].node;
    const Button* b = n->GetComponent<Button>();
    if (!Usable(b) || !b->focusable) continue;
    // A panel drawn over it hides it from the focus as from fingers.
    const UiRect& r = items_[i].rect;
    bool covered = false;
    for (size_t j = i + 1; j < items_.size() && !covered; ++j) {
      const auto* rt = items_[j].node->GetComponent<RectTransform>();
      if (!rt || !rt->blocksPointer || items_[j].node->IsChildOf(n)) continue;
      const UiRect& o = items_[j].rect;
      covered = o.x < r.x + r.w && r.x < o.x + o.w && o.y < r.y + r.h && r.y < o.y + o.h;
    }
    if (!covered) out.push_back(n);
  }
  return out;
}

// More than a getter: when the old focus can no longer be used it picks a new one, or clears it.
// The pick is the first button marked focusFirst, else the first in drawing order, and null if
// there is none or the focus is not to be shown.
Node* PlayerInput::Focused() {
  Node* f = focus_.Get();
  if (!f && !focusVisible_) return nullptr;
  const std::vector<Node*> all = Focusable();
  if (f && std::find(all.begin(), all.end(), f) != all.end()) return f;
  // The focused button went (its view closed): the new view's first button takes it,
  // unless the mouse or a finger closed it (the pointer shows where it is itself).
  focus_ = nullptr;
  if (lastDevice_ == Device::Pointer) focusVisible_ = false;
  if (!focusVisible_ || all.empty()) return nullptr;
  Node* pick = all.front();
  for (Node* n : all)
    if (n->GetComponent<Button>()->focusFirst) {
      pick = n;
      break;
    }
  focus_ = pick;
  return pick;
}

void PlayerInput::Move(Vec2 dir) {
  Node* from = Focused();
  if (!from) {
    // The first key only shows where the focus is.
    focusVisible_ = true;
    // Called for its effect: with focusVisible_ now set, it picks the first button to mark.
    Focused();
    return;
  }
  focusVisible_ = true;
  const std::vector<Node*> all = Focusable();
  UiRect here;
  if (!ui::RectOf(from, CanvasSize(), here)) return;
  // First the buttons in line with this one (their sides overlap across the move): the
  // nearest of them, as the eye reads a row or a column. Only when none is in line, the
  // nearest ahead with the offset across weighed more than the way along.
  const bool horizontal = std::abs(dir.x) > 0.5f;
  auto overlaps = [&](const UiRect& r) {
    return horizontal ? r.y < here.y + here.h && here.y < r.y + r.h : r.x < here.x + here.w && here.x < r.x + r.w;
  };
  Node* best = nullptr;
  bool bestInLine = false;
  float bestScore = 0.0f;
  for (Node* n : all) {
    UiRect r;
    if (n == from || !ui::RectOf(n, CanvasSize(), r)) continue;
    const Vec2 d = r.Center() - here.Center();
    const float along = glm::dot(d, dir);
    // The button's centre has to lie more than one unit ahead in the direction of the move, which
    // also drops those behind.
    if (along <= 1.0f) continue;
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    const bool inLine = overlaps(r);
    // In line, 200 along and 10 across scores 200.1; out of line, 50 along and 40 across scores
    // 2500 + 6400 = 8900. The two scales differ, so the test below compares scores within one
    // group and lets a button in line beat one that is not.
    const float score = inLine ? along + 0.01f * across : along * along + 4.0f * across * across;
    if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore))
      best = n, bestScore = score, bestInLine = inLine;
  }
  // With nothing ahead the focus stays; it does not wrap round.
  if (best) focus_ = best;
}

void PlayerInput::Step(int direction) {
  focusVisible_ = true;
  Node* f = Focused();
  Button* b = f ? f->GetComponent<Button>() : nullptr;
  if (b && b->onStep) b->onStep(direction);
}

void PlayerInput::PressFocused(int64_t source) {
  // Read before it is set: Focused needs the flag on to pick a button, while the return below
  // needs to know whether the player had already seen the mark.
  const bool shown = focusVisible_;
  focusVisible_ = true;
  Node* f = Focused();
  if (!f || !shown) return;  // a first press only shows the focus
  Button* b = f->GetComponent<Button>();
  b->Press();
  focusPressed_ = f;
  // Remembered so that the key or pad button that made the press is the one that ends it.
  focusSource_ = source;
}

void PlayerInput::ReleaseFocused(int64_t source) {
  Node* n = focusPressed_.Get();
  if (!n || source != focusSource_) return;
  // Cleared before the click, whose handler may open another view and start a new focus.
  focusPressed_ = nullptr;
  Button* b = n->GetComponent<Button>();
  if (!b) return;
  b->Release();
  if (n->ActiveInHierarchy()) b->Click();
}

void PlayerInput::Hover(Vec2 at) {
  ui::CollectVisible(CanvasSize(), items_);
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->rect.Contains(at)) continue;
    const Button* b = it->node->GetComponent<Button>();
    if (Usable(b) && b->focusable) {
      focus_ = it->node;
      focusVisible_ = true;
      return;
    }
    // A blocking panel ends the search, so a button beneath it is not highlighted; other items are
    // looked through.
    if (const auto* rt = it->node->GetComponent<RectTransform>(); rt && rt->blocksPointer) break;
  }
  // Off every button: nothing is highlighted until a key asks again.
  focus_ = nullptr;
  focusVisible_ = false;
}

// True means the key is used up and HandleKey stops there; false passes it on to movement and the
// bindings. Releases of the arrows are used up too, though they do nothing.
bool PlayerInput::NavigationKey(int sc, bool down) {
  switch (sc) {
    case SDL_SCANCODE_UP: if (down) Move({0.0f, -1.0f}); return true;
    case SDL_SCANCODE_DOWN: if (down) Move({0.0f, 1.0f}); return true;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT: {
      if (!down) return true;
      const int dir = sc == SDL_SCANCODE_RIGHT ? 1 : -1;
      // Asked only while the focus is shown, so that the first arrow press marks a button through
      // Move and does not change its value.
      Node* f = focusVisible_ ? Focused() : nullptr;
      Button* b = f ? f->GetComponent<Button>() : nullptr;
      if (b && b->onStep) Step(dir);
      else Move({static_cast<float>(dir), 0.0f});
      return true;
    }
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
      // With no focus shown yet, a button bound to the key takes it (Enter resumes a panel
      // opened with the mouse); otherwise the press shows or presses the focus.
      if (down && !focusVisible_ && BoundOnShow(sc, false)) return false;
      // A press passed to a binding above left no focus press with this source, so its release
      // does nothing in ReleaseFocused; BindingUp has already ended it.
      if (down) PressFocused(KeySource(sc));
      else ReleaseFocused(KeySource(sc));
      return true;
    default: return false;
  }
}

// The pad's counterpart of NavigationKey: the D-pad moves or steps, A presses the focus, and other
// buttons return false for the bindings. The source tells pads apart, so A on one pad cannot end a
// press made on another.
bool PlayerInput::NavigationPad(int button, bool down, int64_t source) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: if (down) Move({0.0f, -1.0f}); return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: if (down) Move({0.0f, 1.0f}); return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
      if (!down) return true;
      const int dir = button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? 1 : -1;
      Node* f = focusVisible_ ? Focused() : nullptr;
      Button* b = f ? f->GetComponent<Button>() : nullptr;
      if (b && b->onStep) Step(dir);
      else Move({static_cast<float>(dir), 0.0f});
      return true;
    }
    case SDL_CONTROLLER_BUTTON_A:
      if (down && !focusVisible_ && BoundOnShow(button, true)) return false;
      if (down) PressFocused(source);
      else ReleaseFocused(source);
      return true;
    default: return false;
  }
}
