/*
 * Keeps an ordered list of named functions that bring a started menu to a given view. Open looks a
 * name up and runs its function on the menu passed in.
 */
#include "game/frontend/MenuViews.h"

#include <utility>

#include "engine/core/Node.h"
#include "game/frontend/UIManager.h"

namespace menuviews {
namespace {
// The selection panel itself: the advertisement that may follow entering it is not part
// of the view.
void Select(UIManager& m, int view) {
  m.EnterButton();
  // EnterButton may have shown the notice and queued ShowADs for a second later; both are undone
  // here.
  m.CancelCalls("ShowADs");
  if (m.AdsPanel) m.AdsPanel->SetActive(false);
  m.Team_FormationSwitcher(view);
}

// Built on first use, so Register works even during another file's static initialisation.
std::vector<std::pair<std::string, Opener>>& Views() {
  static std::vector<std::pair<std::string, Opener>> views = {
      {"main", [](UIManager&) {}},
      {"teams", [](UIManager& m) { Select(m, 0); }},
      {"formation", [](UIManager& m) { Select(m, 1); }},
      {"language", [](UIManager& m) { m.languageButton(); }},
  };
  return views;
}
}  // namespace

void Register(const std::string& name, Opener open) {
  for (auto& [n, o] : Views())
    if (n == name) {
      // A replaced view keeps its place in Names.
      o = std::move(open);
      return;
    }
  Views().emplace_back(name, std::move(open));
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const auto& v : Views()) out.push_back(v.first);
  return out;
}

bool Open(const std::string& name, UIManager& menu) {
  for (const auto& [n, o] : Views())
    if (n == name) {
      o(menu);
      return true;
    }
  return false;
}
}  // namespace menuviews
