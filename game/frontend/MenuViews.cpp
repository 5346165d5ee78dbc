#include "game/frontend/MenuViews.h"

#include <utility>

#include "game/frontend/UIManager.h"

namespace menuviews {
namespace {
std::vector<std::pair<std::string, Opener>>& Views() {
  static std::vector<std::pair<std::string, Opener>> views = {
      {"main", [](UIManager&) {}},
      {"teams", [](UIManager& m) { m.EnterButton(); m.Team_FormationSwitcher(0); }},
      {"formation", [](UIManager& m) { m.EnterButton(); m.Team_FormationSwitcher(1); }},
      {"language", [](UIManager& m) { m.languageButton(); }},
  };
  return views;
}
}  // namespace

void Register(const std::string& name, Opener open) {
  for (auto& [n, o] : Views())
    if (n == name) {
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
