/*
 * Turns what the bot does to buttons, the joystick and named inputs into text lines on its tape
 * channel, and reads such lines back. Each wrapper in bot_actions writes its line while a tape is
 * being recorded and then performs the action. NodePath and NodeAtPath convert between a node and
 * a single word without spaces, which lets ParseBotAction split a line at its spaces. A verb or
 * number format changed in the wrappers must change in the parser too.
 */
#include "game/bot/BotActions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/input/InputTape.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Widgets.h"

namespace {
// Names may hold spaces; a path on a tape is one word.
std::string Escaped(const std::string& name) {
  // '%' is escaped as well, so a name that already holds "%20" is written as "%2520" and comes
  // back unchanged.
  std::string out;
  for (char c : name) {
    if (c == '%') out += "%25";
    else if (c == ' ') out += "%20";
    else if (c == '/') out += "%2F";
    else if (c == ':') out += "%3A";
    else out += c;
  }
  return out;
}
std::string Unescaped(const std::string& word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    // A '%' with fewer than two characters after it is no escape and is copied as it stands.
    if (word[i] == '%' && i + 2 < word.size()) {
      const std::string hex = word.substr(i + 1, 2);
      out += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
      i += 2;
    } else {
      out += word[i];
    }
  }
  return out;
}
}  // namespace

std::string NodePath(const Node* node) {
  if (!node) return {};
  std::vector<int> steps;
  const Node* n = node;
  // The climb collects indices from the node up to the root, so they are written in reverse. The
  // root has no index and is known by name alone.
  for (; n->Parent(); n = n->Parent()) steps.push_back(n->SiblingIndex());
  std::string path = Escaped(n->name);
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += "/" + std::to_string(*it);
  return path + ":" + Escaped(node->name);
}

Node* NodeAtPath(const std::string& path) {
  const size_t colon = path.rfind(':');
  const size_t slash = path.find('/');
  const std::string rootName = Unescaped(path.substr(0, std::min(slash, colon)));
  Node* n = Node::Find(rootName);
  // npos is the largest size_t, so the minimum picks whichever separator exists. In
  // "Canvas:Canvas" there is no '/', at becomes 6, the colon's place, and the walk below is
  // skipped.
  size_t at = std::min(slash, colon);
  while (n && at < colon && path[at] == '/') {
    const size_t next = std::min(path.find('/', at + 1), colon);
    const std::string step = path.substr(at + 1, next - at - 1);
    int index = -1;
    // A step must be a number to its last character: "3x" becomes -1, and an empty step leaves
    // index at -1. Both end the walk with null.
    if (std::from_chars(step.data(), step.data() + step.size(), index).ptr != step.data() + step.size()) index = -1;
    n = index >= 0 && index < n->ChildCount() ? n->GetChild(index) : nullptr;
    at = next;
  }
  // Indices alone could lead to a different node after children were added or reordered, so the
  // name after the colon must match too.
  if (!n || colon == std::string::npos || n->name != Unescaped(path.substr(colon + 1))) {
    Log::Debug("TapePlayer: no node at " + path + " (the match differs from the recorded one)");
    return nullptr;
  }
  return n;
}

namespace bot_actions {
namespace {
// Callers note an action before performing it, so the path describes the tree as it was before any
// handler ran.
void Note(const std::string& what, const Node* n) {
  if (InputTape::Recording()) InputTape::Note(kBotChannel, what + " " + NodePath(n));
}
std::string Number(float f) {
  char t[32];
  // Nine significant digits are enough for a float to be read back as exactly the same value.
  std::snprintf(t, sizeof t, "%.9g", static_cast<double>(f));
  return t;
}
}  // namespace

void Press(Button* b) {
  if (!b) return;
  Note("press", b->GetNode());
  b->Press();
}
void Release(Button* b) {
  if (!b) return;
  Note("release", b->GetNode());
  b->Release();
}
void Click(Button* b) {
  if (!b) return;
  Note("click", b->GetNode());
  b->Click();
}
void Stick(FloatingJoystick* stick, float h, float v) {
  if (!stick) return;
  // ParseBotAction accepts only -1 to 1 for both numbers, so h and v must stay in that range for
  // the line to be readable.
  if (InputTape::Recording())
    InputTape::Note(kBotChannel, "stick " + Number(h) + " " + Number(v) + " " + NodePath(stick->GetNode()));
  stick->SetInput(h, v);
}
void ClearStick(FloatingJoystick* stick) {
  if (!stick) return;
  // Clearing a stick at rest changes nothing: not worth a line a frame.
  if (stick->Horizontal() == 0.0f && stick->Vertical() == 0.0f) return;
  Note("clearstick", stick->GetNode());
  stick->ClearInput();
}
void PressNamed(const std::string& name) {
  // A named input has no node, so its name is written raw, without the escaping of a path.
  if (InputTape::Recording()) InputTape::Note(kBotChannel, "named-press " + name);
  Input::Press(name);
}
void ReleaseNamed(const std::string& name) {
  if (InputTape::Recording()) InputTape::Note(kBotChannel, "named-release " + name);
  Input::Release(name);
}
}  // namespace bot_actions

bool ParseBotAction(const std::string& t, BotAction& a) {
  // Fills the action as it reads, so after a false return its fields may be half written and must
  // not be used.
  const size_t sp = t.find(' ');
  a.verb = t.substr(0, sp);
  a.arg = sp == std::string::npos ? "" : t.substr(sp + 1);
  if (a.verb == "press" || a.verb == "release" || a.verb == "click" || a.verb == "clearstick" ||
      a.verb == "named-press" || a.verb == "named-release")
    return !a.arg.empty() && (a.verb.rfind("named-", 0) == 0 || a.arg.find(' ') == std::string::npos);
  if (a.verb != "stick") return false;
  // "stick H V PATH": both finite, on the stick's square.
  const size_t s1 = a.arg.find(' ');
  // For "stick 0.5 -1 Canvas/2:Pad" arg starts at "0.5", s1 is 3 and s2 is 6, giving h 0.5, v -1
  // and the path from index 7. An empty path or a further space is refused.
  const size_t s2 = s1 == std::string::npos ? std::string::npos : a.arg.find(' ', s1 + 1);
  if (s2 == std::string::npos || s2 + 1 >= a.arg.size() || a.arg.find(' ', s2 + 1) != std::string::npos) return false;
  // strtod also reads "inf" and "nan", hence the finite test, and the end pointer rejects trailing
  // characters.
  auto number = [](const std::string& w, float& out) {
    if (w.empty() || w.size() > 40) return false;
    char* end = nullptr;
    const double d = std::strtod(w.c_str(), &end);
    if (end != w.c_str() + w.size() || !std::isfinite(d) || d < -1.0 || d > 1.0) return false;
    out = static_cast<float>(d);
    return true;
  };
  if (!number(a.arg.substr(0, s1), a.h) || !number(a.arg.substr(s1 + 1, s2 - s1 - 1), a.v)) return false;
  // Cut arg down to the path only now, since s1 and s2 are positions in the uncut text.
  a.arg = a.arg.substr(s2 + 1);
  return true;
}

bool BotActionValid(const std::string& text) {
  BotAction a;
  return ParseBotAction(text, a);
}

