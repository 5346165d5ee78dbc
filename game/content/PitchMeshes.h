#pragma once
// Procedural geometry of the stadium: the mown pitch and its markings, the goals and their
// nets, the advertising boards, the stands and the crowd that fills them.
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace pitchmesh {
// Grass inside the boards in mown stripes, with a concourse beyond.
MeshData Ground();
// Every line of the pitch as flat white bands just above the grass.
MeshData Markings();
// The markings' centre lines (not the spots) as one-pixel lines, white at `alpha`: far off
// a marking is thinner than a pixel and its band breaks up on screen; its line does not.
MeshData MarkingCentreLines(float alpha);
// Both goal frames (posts, crossbar, back frame), white.
MeshData GoalFrames();
// Both nets as a line grid.
MeshData Nets();
MeshData Boards();
// The terraces (concrete steps with rows of seats) on all four sides: the near one, under
// the match camera, low and open at the back; two dug-outs by the near touchline.
MeshData Stands();
// Where the spectators sit, one upright figure each (its tint its colour); `everyOther`
// thins the crowd by half. CrowdPictures() paints the same seats.
std::vector<Instance> Crowd(bool everyOther);
// The same crowd as pictures: one upright quad per row of each stand, the row's spectators
// painted on it and cut out round them (drawn lit with it as texture), four triangles a row
// instead of four a spectator. `halfMesh` has every other row. Made once.
struct CrowdRows {
  // Texels of one seat in the picture (1.6 m across, 2 m high); row k of the meshes is the
  // picture's k-th band of cells, seat i its i-th cell.
  static constexpr int kCellW = 8, kCellH = 12;
  Texture picture;
  MeshData mesh, halfMesh;
};
const CrowdRows& CrowdPictures();
// A flat ring on the ground, for the current-footballer marker.
MeshData Ring(float inner, float outer, const Vec4& color);
}  // namespace pitchmesh
