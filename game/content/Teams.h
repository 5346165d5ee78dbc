#pragma once
// The teams of the menu: names and kit colours (the kit textures and badges are generated
// from these). A new team is one more line of kTeams; the count, the command line's range
// and the documents' numbers follow from it.
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace teams {
// Colours are red, green and blue in 0..1. The name is a view, so it must point at text that
// outlives the table, as a literal does.
struct Team {
  std::string_view name;
  Vec3 shirt;
  Vec3 shorts;
  Vec3 keeper;  // the goalkeeper's shirt
};

inline constexpr auto kTeams = std::to_array<Team>({
    {"Riverside", {0.85f, 0.10f, 0.12f}, {1.0f, 1.0f, 1.0f}, {0.15f, 0.75f, 0.25f}},
    {"Northgate", {0.10f, 0.25f, 0.80f}, {1.0f, 1.0f, 1.0f}, {0.95f, 0.80f, 0.10f}},
    {"Harbour City", {0.55f, 0.80f, 0.95f}, {0.10f, 0.12f, 0.30f}, {0.20f, 0.20f, 0.20f}},
    {"Redhill", {0.60f, 0.05f, 0.20f}, {0.95f, 0.85f, 0.30f}, {0.10f, 0.50f, 0.90f}},
    {"Lakeside", {0.95f, 0.55f, 0.10f}, {0.05f, 0.05f, 0.05f}, {0.35f, 0.10f, 0.55f}},
    {"Ironbridge", {0.25f, 0.25f, 0.28f}, {0.85f, 0.15f, 0.15f}, {0.95f, 0.95f, 0.30f}},
    {"Westfield", {0.98f, 0.98f, 0.98f}, {0.05f, 0.05f, 0.20f}, {0.95f, 0.40f, 0.70f}},
    {"Summerport", {0.98f, 0.85f, 0.10f}, {0.05f, 0.35f, 0.15f}, {0.20f, 0.20f, 0.90f}},
    {"Oakvale", {0.10f, 0.50f, 0.20f}, {1.0f, 1.0f, 1.0f}, {0.90f, 0.30f, 0.05f}},
    {"Eastbay", {0.40f, 0.15f, 0.60f}, {0.95f, 0.95f, 0.95f}, {0.10f, 0.80f, 0.70f}},
    {"Stonebridge", {0.05f, 0.05f, 0.08f}, {0.95f, 0.75f, 0.15f}, {0.90f, 0.10f, 0.10f}},
});
inline constexpr int kCount = static_cast<int>(kTeams.size());
inline constexpr int kDefaultA = 0;
inline constexpr int kDefaultB = 6;
}  // namespace teams
