#pragma once
// Geometry built on the CPU before upload: flat-shaded triangles (or lines) with a colour
// per vertex. Builders fix the winding from the normal they are given, so callers only say
// which way a face looks.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec4 color;
  Vec2 uv{0.0f};  // where a textured draw samples its texture
};

// An axis-aligned box.
struct Bounds {
  Vec3 min{0.0f}, max{0.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  bool lines = false;  // GL_LINES instead of triangles
  // The boxes AddBox made, and how many vertices they hold: a mesh made of boxes alone
  // casts its shadow box by box (see Renderer).
  std::vector<Bounds> boxes;
  size_t boxVertices = 0;

  void Clear();
  // One triangle facing `normal` (front face toward it).
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, const Vec4& color);
  // A planar quad a-b-c-d (in order round its edge) facing `normal`.
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal, const Vec4& color);
  // A box of `size` centred on `center`, axis-aligned, then moved by `transform`.
  void AddBox(const Vec3& center, const Vec3& size, const Vec4& color, const Mat4& transform = Mat4(1.0f));
  // A flat band on the plane y = `height` along the polyline (x, z) points, `width` wide.
  void AddBand(const std::vector<Vec2>& points, float width, float height, const Vec4& color);
  // Line meshes only.
  void AddLine(const Vec3& a, const Vec3& b, const Vec4& color);
  void Append(const MeshData& other);
  int TriangleCount() const { return lines ? 0 : static_cast<int>(indices.size() / 3); }
  // Round every vertex (all zero when there are none).
  Bounds Extent() const;
};
