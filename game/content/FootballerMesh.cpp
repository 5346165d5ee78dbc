/*
 * Describes the footballer as a table of boxes and turns it, for one pose, into instances placed
 * by the bone matrices. Shirt and shorts of a textured kit go to lists of their own, drawn with
 * box meshes whose uv are worked out here from vertex position and normal. The ball is built
 * separately, by subdividing an icosahedron and colouring its triangles.
 */
#include "game/content/FootballerMesh.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <utility>

namespace footballer {
const std::vector<Part>& Parts() {
  using namespace humanoid;
  // Limb boxes have negative y centres because the limbs hang down from their joints. Neighbours
  // overlap a little to leave no gap: the upper arm's sleeve spans 0.01 to -0.21 and its skin
  // -0.18 to -0.32, which is where the lower arm's bone begins.
  static const std::vector<Part> parts = {
      {Hips, {0, -0.03f, 0}, {0.34f, 0.20f, 0.21f}, Paint::Shorts},
      {Spine, {0, 0.10f, 0}, {0.33f, 0.22f, 0.20f}, Paint::Shirt},
      {Chest, {0, 0.16f, 0}, {0.42f, 0.36f, 0.24f}, Paint::Shirt},
      {Neck, {0, 0.05f, 0}, {0.10f, 0.12f, 0.10f}, Paint::Skin},
      {Head, {0, 0.12f, 0.01f}, {0.21f, 0.25f, 0.23f}, Paint::Skin},
      {Head, {0, 0.245f, -0.01f}, {0.23f, 0.06f, 0.25f}, Paint::Hair},
      {LeftUpperArm, {0, -0.10f, 0}, {0.12f, 0.22f, 0.12f}, Paint::Shirt},
      {LeftUpperArm, {0, -0.25f, 0}, {0.10f, 0.14f, 0.10f}, Paint::Skin},
      {LeftLowerArm, {0, -0.14f, 0}, {0.09f, 0.30f, 0.09f}, Paint::Skin},
      {LeftHand, {0, -0.05f, 0}, {0.08f, 0.11f, 0.08f}, Paint::Gloves},
      {RightUpperArm, {0, -0.10f, 0}, {0.12f, 0.22f, 0.12f}, Paint::Shirt},
      {RightUpperArm, {0, -0.25f, 0}, {0.10f, 0.14f, 0.10f}, Paint::Skin},
      {RightLowerArm, {0, -0.14f, 0}, {0.09f, 0.30f, 0.09f}, Paint::Skin},
      {RightHand, {0, -0.05f, 0}, {0.08f, 0.11f, 0.08f}, Paint::Gloves},
      {LeftUpperLeg, {0, -0.11f, 0}, {0.17f, 0.24f, 0.17f}, Paint::Shorts},
      {LeftUpperLeg, {0, -0.34f, 0}, {0.14f, 0.22f, 0.14f}, Paint::Skin},
      {LeftLowerLeg, {0, -0.22f, 0}, {0.12f, 0.43f, 0.12f}, Paint::Socks},
      {LeftFoot, {0, -0.035f, 0.06f}, {0.11f, 0.08f, 0.25f}, Paint::Boots},
      {RightUpperLeg, {0, -0.11f, 0}, {0.17f, 0.24f, 0.17f}, Paint::Shorts},
      {RightUpperLeg, {0, -0.34f, 0}, {0.14f, 0.22f, 0.14f}, Paint::Skin},
      {RightLowerLeg, {0, -0.22f, 0}, {0.12f, 0.43f, 0.12f}, Paint::Socks},
      {RightFoot, {0, -0.035f, 0.06f}, {0.11f, 0.08f, 0.25f}, Paint::Boots},
  };
  return parts;
}

Vec3 Kit::Colour(Paint p) const {
  switch (p) {
    case Paint::Shirt: return shirt;
    case Paint::Shorts: return shorts;
    case Paint::Socks: return socks;
    case Paint::Skin: return skin;
    case Paint::Hair: return hair;
    case Paint::Boots: return boots;
    case Paint::Gloves: return gloves;
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return shirt;
}

void AppendInstances(const Mat4& modelToWorld, const std::vector<Mat4>& bones, const Kit& kit,
                     std::vector<Instance>& out) {
  for (const Part& p : Parts()) {
    if (p.bone < 0 || static_cast<size_t>(p.bone) >= bones.size()) continue;
    Mat4 m = modelToWorld * bones[static_cast<size_t>(p.bone)];
    // The move has to come before the scale in this order, which applies the scale to the box
    // first. Swapped, the centre would be multiplied by the size too: the hair's 0.245 would
    // shrink to about 0.015.
    m = glm::translate(m, p.center);
    m = glm::scale(m, p.size);
    out.push_back({m, Vec4(kit.Colour(p.paint), 1.0f)});
  }
}

void AppendInstances(const Mat4& modelToWorld, const std::vector<Mat4>& bones, const Kit& kit,
                     std::vector<Instance>& out, KitParts& textured) {
  // Without a texture, all parts go to `out` by colour and `textured` is left untouched. Both
  // lists are only appended to, so clearing them is up to the caller.
  if (!kit.texture) {
    AppendInstances(modelToWorld, bones, kit, out);
    return;
  }
  for (const Part& p : Parts()) {
    if (p.bone < 0 || static_cast<size_t>(p.bone) >= bones.size()) continue;
    Mat4 m = modelToWorld * bones[static_cast<size_t>(p.bone)];
    m = glm::translate(m, p.center);
    m = glm::scale(m, p.size);
    std::vector<Instance>* to = &out;
    Vec4 tint(kit.Colour(p.paint), 1.0f);
    if (p.paint == Paint::Shirt) {
      const bool arm = p.bone == humanoid::LeftUpperArm || p.bone == humanoid::RightUpperArm;
      to = arm ? &textured.sleeves : &textured.torso;
      // White instead of the kit colour, because the colour of these parts is to come from the
      // texture.
      tint = Vec4(1.0f);
    } else if (p.paint == Paint::Shorts) {
      to = &textured.shorts;
      tint = Vec4(1.0f);
    }
    to->push_back({m, tint});
  }
}

namespace {
// A unit box whose vertices take their uv from where they sit on it.
MeshData MappedBox(Vec2 (*map)(const Vec3& p, const Vec3& n)) {
  MeshData m = UnitBox();
  // The maps count on positions from -0.5 to 0.5 on each axis. They are plain function pointers,
  // so a lambda passed here cannot capture anything.
  for (Vertex& v : m.vertices) v.uv = map(v.position, v.normal);
  return m;
}
constexpr float kShirtBottom = 0.75f;  // the kit texture's shirt/shorts split
}  // namespace

MeshData TorsoBox() {
  // The model faces +z. Seen from the front, +x is on the viewer's left.
  return MappedBox([](const Vec3& p, const Vec3& n) {
    // The top edge gives 0.005 and the bottom edge 0.74, which stays just short of the split at
    // 0.75.
    const float v = (0.5f - p.y) * kShirtBottom * 0.98f + 0.005f;
    // The front takes the left half of the texture and the back the right half. On both, u grows
    // from the viewer's left to right: in front x = 0.5 gives 0, at the back x = -0.5 gives 0.5.
    if (n.z > 0.5f) return Vec2((0.5f - p.x) * 0.5f, v);
    if (n.z < -0.5f) return Vec2(0.5f + (p.x + 0.5f) * 0.5f, v);
    // The top and bottom faces each stretch a single texture row, at 0.01 or 0.74.
    if (n.y > 0.5f || n.y < -0.5f) return Vec2(0.25f + p.x * 0.4f, n.y > 0.5f ? 0.01f : kShirtBottom - 0.01f);
    return Vec2(0.02f + (p.z + 0.5f) * 0.04f, v);
  });
}
MeshData SleeveBox() {
  return MappedBox([](const Vec3& p, const Vec3& n) {
    // On the side faces x is constant, so z has to run across them instead.
    const float across = std::abs(n.x) > 0.5f ? p.z : p.x;
    return Vec2(0.1f + (across + 0.5f) * 0.12f, 0.02f + (0.5f - p.y) * 0.3f);
  });
}
MeshData ShortsBox() {
  return MappedBox([](const Vec3& p, const Vec3& n) {
    // Runs from 0.76 at the waist to 0.99 at the hem, below the shirt's share.
    const float v = kShirtBottom + 0.01f + (0.5f - p.y) * 0.23f;
    // Each side face repeats one texture column near the left or right edge.
    if (std::abs(n.x) > 0.5f) return Vec2(n.x > 0.0f ? 0.02f : 0.98f, v);
    return Vec2(0.1f + (p.x + 0.5f) * 0.8f, v);
  });
}

MeshData UnitBox() {
  MeshData m;
  m.AddBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  return m;
}

MeshData Ball() {
  // An icosahedron split twice; faces near the twelve original corners are the dark patches.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vec3> corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                               {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  // Unit length is needed for the dot products below to be cosines of angles.
  for (Vec3& c : corners) c = glm::normalize(c);
  using Tri = std::array<Vec3, 3>;
  std::vector<Tri> tris;
  const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                        {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (const auto& k : f) tris.push_back({corners[static_cast<size_t>(k[0])], corners[static_cast<size_t>(k[1])], corners[static_cast<size_t>(k[2])]});
  for (int level = 0; level < 2; ++level) {
    std::vector<Tri> next;
    for (const Tri& tr : tris) {
      // Edge midpoints are pushed out to the sphere, and each triangle becomes four with the same
      // winding: 20, then 80, then 320.
      const Vec3 ab = glm::normalize(tr[0] + tr[1]), bc = glm::normalize(tr[1] + tr[2]), ca = glm::normalize(tr[2] + tr[0]);
      next.push_back({tr[0], ab, ca});
      next.push_back({ab, tr[1], bc});
      next.push_back({ca, bc, tr[2]});
      next.push_back({ab, bc, ca});
    }
    tris = std::move(next);
  }
  MeshData m;
  const Vec4 white{0.97f, 0.97f, 0.97f, 1}, dark{0.08f, 0.08f, 0.1f, 1};
  for (const Tri& tr : tris) {
    const Vec3 c = glm::normalize(tr[0] + tr[1] + tr[2]);
    bool patch = false;
    // A cosine of 0.93 is about 21.6 degrees. The corners lie about 63.4 degrees apart, so a
    // triangle matches at most one and the patches stay separate.
    for (const Vec3& k : corners) patch = patch || glm::dot(c, k) > 0.93f;
    m.AddTriangle(tr[0], tr[1], tr[2], c, patch ? dark : white);
  }
  return m;
}
}  // namespace footballer
