/*
 * Maps how focus moves between the buttons on show by pressing every direction from each one, then
 * searches that map breadth first. Reach uses it to walk to a target with presses alone, while
 * CheckView requires a path between every pair of buttons. Nodes are keyed by name, so buttons
 * sharing a name would merge into one.
 */
#include "tests/input/MenuDriver.h"

#include <algorithm>
#include <deque>

namespace menu_driver {
namespace {
std::vector<std::string> OnShow() {
  std::vector<std::string> out;
  for (Node* n : PlayerInput::Get().Focusable()) out.push_back(n->name);
  return out;
}

// Focus `from`, press `dir`, see where the focus went.
std::string After(Device d, const std::string& from, Dir dir) {
  // Focus is set directly, so each measured move starts from a known button whatever the previous
  // press did.
  PlayerInput::Get().SetFocus(Node::Find(from));
  Move(d, dir);
  return Focus();
}

using Graph = std::map<std::string, std::map<Dir, std::string>>;

Graph Build(Device d, const std::vector<std::string>& buttons, const std::string& view) {
  Graph g;
  for (const std::string& b : buttons)
    for (Dir dir : kDirs) {
      const std::string to = After(d, b, dir);
      EXPECT_TRUE(std::find(buttons.begin(), buttons.end(), to) != buttons.end())
          << view << ": a move from " << b << " landed on '" << to << "', not a button on show";
      EXPECT_TRUE(PlayerInput::Get().FocusVisible()) << view << ": the focus is not drawn after a move from " << b;
      // Stored even when the checks above fail; a stray landing name has no entry of its own, so
      // searches stop there.
      g[b][dir] = to;
    }
  return g;
}

// The first move of the shortest way from `from` to `to`, or false.
bool FirstStep(const Graph& g, const std::string& from, const std::string& to, Dir& first) {
  std::map<std::string, Dir> via;
  std::set<std::string> seen{from};
  std::deque<std::string> queue{from};
  while (!queue.empty()) {
    const std::string at = queue.front();
    queue.pop_front();
    if (at == to) {
      if (at == from) return false;
      first = via.at(at);
      return true;
    }
    auto it = g.find(at);
    if (it == g.end()) continue;
    for (const auto& [dir, next] : it->second)
      if (seen.insert(next).second) {
        // Each node inherits the first direction of its path: if Right leads from A to B and Down
        // from B to C, C holds Right. The start has no entry, hence the test.
        via[next] = at == from ? dir : via.at(at);
        queue.push_back(next);
      }
  }
  return false;
}
}  // namespace

bool Reach(Device d, const std::string& target) {
  const std::vector<std::string> buttons = OnShow();
  if (std::find(buttons.begin(), buttons.end(), target) == buttons.end()) return false;
  if (Focus().empty()) Move(d, Dir::Down);  // the first press shows the focus
  const std::string start = Focus();
  const Graph g = Build(d, buttons, "reaching " + target);
  // Build leaves the focus wherever its last press landed, so the starting point is restored.
  PlayerInput::Get().SetFocus(Node::Find(start));
  // The route is searched again from the actual focus after every press, and 20 presses is the
  // limit.
  for (int guard = 0; guard < 20 && Focus() != target; ++guard) {
    Dir dir{};
    if (!FirstStep(g, Focus(), target, dir)) return false;
    Move(d, dir);
  }
  return Focus() == target;
}

std::vector<std::string> CheckView(const std::string& view, Device d) {
  SCOPED_TRACE(view + std::string(", ") + Name(d));
  const std::vector<std::string> buttons = OnShow();
  EXPECT_FALSE(buttons.empty()) << view << ": no button to focus";
  const Graph g = Build(d, buttons, view);
  for (const std::string& from : buttons) {
    std::set<std::string> seen{from};
    std::deque<std::string> queue{from};
    while (!queue.empty()) {
      const std::string at = queue.front();
      queue.pop_front();
      auto it = g.find(at);
      if (it == g.end()) continue;
      for (const auto& [dir, next] : it->second)
        if (seen.insert(next).second) queue.push_back(next);
    }
    for (const std::string& to : buttons)
      EXPECT_TRUE(seen.count(to)) << view << " (" << Name(d) << "): " << to << " cannot be reached from " << from;
  }
  return buttons;
}

}  // namespace menu_driver
