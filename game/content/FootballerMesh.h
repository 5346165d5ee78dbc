#pragma once
// The low-poly footballer (one box per body part, each riding on a bone of the humanoid
// skeleton) and the panelled ball.
#include <array>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/Renderer.h"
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
  Vec3 Colour(Paint p) const;
};

// Appends one instance per part, given the model node's world matrix and the animator's
// model-space bone matrices (fewer matrices than bones: the parts of missing bones are left out).
void AppendInstances(const Mat4& modelToWorld, const std::vector<Mat4>& bones, const Kit& kit,
                     std::vector<Instance>& out);

// The unit box every part is drawn with.
MeshData UnitBox();
// A unit-radius ball: white with dark pentagon patches.
MeshData Ball();
}  // namespace footballer
