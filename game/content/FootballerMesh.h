#pragma once
// The low-poly footballer (one box per body part, each riding on a bone of the humanoid
// skeleton) and the panelled ball.
#include <array>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/content/FootballerSkeleton.h"

namespace footballer {
// Which kit colour a part takes.
enum class Paint { Shirt, Shorts, Socks, Skin, Hair, Boots, Gloves };

struct Part {
  int bone;
  Vec3 center;  // in the bone's frame, skeleton units (the model node scales them)
  Vec3 size;
  Paint paint;
};

const std::vector<Part>& Parts();

struct Kit {
  Vec3 shirt, shorts, socks, skin, hair, boots, gloves;
  // The kit texture (a material's main texture): when set, the shirt and the shorts are
  // drawn from it instead of from their colours.
  const Texture* texture = nullptr;
  Vec3 Colour(Paint p) const;
};

// The textured parts of one kit, each list drawn with its own box mesh and the kit texture.
struct KitParts {
  std::vector<Instance> torso, sleeves, shorts;
  void Clear() { torso.clear(), sleeves.clear(), shorts.clear(); }
};

// Appends one instance per part, given the model node's world matrix and the animator's
// model-space bone matrices (fewer matrices than bones: the parts of missing bones are left out).
void AppendInstances(const Mat4& modelToWorld, const std::vector<Mat4>& bones, const Kit& kit,
                     std::vector<Instance>& out);
// The same, with the shirt and shorts going to `textured` when the kit has a texture.
void AppendInstances(const Mat4& modelToWorld, const std::vector<Mat4>& bones, const Kit& kit,
                     std::vector<Instance>& out, KitParts& textured);

// The unit box every part is drawn with.
MeshData UnitBox();
// Unit boxes mapped onto the kit texture: the torso (front and back of the shirt), a
// sleeve (the front pattern) and the shorts.
MeshData TorsoBox();
MeshData SleeveBox();
MeshData ShortsBox();
// A unit-radius ball: white with dark pentagon patches.
MeshData Ball();
}  // namespace footballer
