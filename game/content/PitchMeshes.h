#pragma once
// Procedural geometry of the stadium: the mown pitch and its markings, the goals and their
// nets, the advertising boards, the stands and the crowd that fills them.
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"

namespace pitchmesh {
// Grass inside the boards in mown stripes, with a concourse beyond.
MeshData Ground();
// Every line of the pitch as flat white bands just above the grass.
MeshData Markings();
// Both goal frames (posts, crossbar, back frame), white.
MeshData GoalFrames();
// Both nets as a line grid.
MeshData Nets();
MeshData Boards();
// The terraces (concrete steps) on all four sides.
MeshData Stands();
// One spectator: an upright quad, coloured by its instance tint.
MeshData Spectator();
// Where the spectators sit, one instance each; `everyOther` thins the crowd by half.
std::vector<Instance> Crowd(bool everyOther);
// A flat ring on the ground, for the current-footballer marker.
MeshData Ring(float inner, float outer, const Vec4& color);
}  // namespace pitchmesh
