#pragma once
// The named views of the menu that a picture can be taken of (`--menu VIEW`): each opens
// its view on a started menu through the menu's own operations. Other screens (the game
// services') register theirs beside these.
#include <functional>
#include <string>
#include <vector>

class UIManager;

namespace menuviews {
using Opener = std::function<void(UIManager&)>;
// Adds or replaces a view.
void Register(const std::string& name, Opener open);
// "main", "teams", "formation", "language" and whatever was registered, in that order.
std::vector<std::string> Names();
// False (and nothing happens) for an unknown name.
bool Open(const std::string& name, UIManager& menu);
}  // namespace menuviews
