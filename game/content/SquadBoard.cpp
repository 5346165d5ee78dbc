/*
 * Turns the match's slot positions into poses for the eleven figures of the menu's formation
 * board, one clip per formation. Each track is addressed by the name FigureName gives, so the
 * figure nodes must carry those names.
 */
#include <array>

#include "engine/anim/Clip.h"
#include "game/content/MenuModels.h"
#include "game/model/Match.h"
#include "game/model/MatchLayout.h"

namespace squadboard {
namespace {
// The match's slot tables, formation by formation ("442", "325", "433", "352", "424").
constexpr std::array<int, 11> kTables[] = {
    {0, 1, 2, 3, 5, 6, 8, 9, 14, 15, 16},
    {2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16},
    {0, 1, 2, 3, 5, 6, 7, 13, 14, 15, 16},
    {2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16},
    {0, 1, 2, 3, 5, 6, 11, 12, 14, 15, 16},
};
static_assert(std::size(kTables) == match::kFormationCount, "one board per formation");
}  // namespace

std::string FigureName(int id) { return "Figure_" + std::to_string(id); }

// An unknown formation falls back to the first table and an unknown id to its last slot. A slot at
// x 30.5, z -61 lands at (-0.25, 0, 0.5).
Vec3 FigureSpot(int formation, int id) {
  const auto& table = kTables[static_cast<size_t>(formation >= 0 && formation < match::kFormationCount ? formation : 0)];
  const Vec3 s = layout::SlotSpot(table[static_cast<size_t>(id >= 0 && id < 11 ? id : 10)], 0);
  // Side 0 defends the +z goal; turned half a circle, its own goal is at the board's bottom.
  return {-s.x / 122.0f, 0.0f, -s.z / 122.0f};
}

std::vector<NodeClip> FormationClips() {
  std::vector<NodeClip> clips;
  for (int f = 0; f < match::kFormationCount; ++f) {
    NodeClipKeys k;
    k.name = match::kFormationNames[f];
    k.duration = 1.0f;
    k.loop = false;
    for (int id = 0; id < 11; ++id) {
      NodeTrackKeys t;
      t.path = FigureName(id);
      const Vec3 p = FigureSpot(f, id);
      // Equal keys hold the figure still, so movement comes from fading between clips.
      t.position = {{0.0f, p}, {1.0f, p}};
      k.tracks.push_back(std::move(t));
    }
    clips.emplace_back(k);
  }
  return clips;
}
}  // namespace squadboard
