/*
 * Appends shapes to one shared vertex and index list. Each builder takes the current vertex count
 * as the base for its indices, so calls can be mixed in any order. Boxes and bands are broken down
 * into AddQuad calls, which settle the winding. AddBox also records bounds and a vertex count,
 * from which Renderer::Upload tells whether the mesh is boxes alone.
 */
#include "engine/render/MeshData.h"

// Leaves `lines` as it was.
void MeshData::Clear() {
  vertices.clear();
  indices.clear();
  boxes.clear();
  boxVertices = 0;
}

Bounds MeshData::Extent() const {
  if (vertices.empty()) return {};
  // Starts from a real vertex, not zero, so a mesh away from the origin doesn't stretch to include
  // it.
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

void MeshData::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, const Vec4& color) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  // In this left-handed frame a triangle whose cross product points away from the viewer
  // is counter-clockwise on screen, which GL takes as the front.
  const bool flip = glm::dot(glm::cross(b - a, c - a), normal) > 0.0f;
  vertices.push_back({a, normal, color, Vec2(0.0f)});
  vertices.push_back({flip ? c : b, normal, color, Vec2(0.0f)});
  vertices.push_back({flip ? b : c, normal, color, Vec2(0.0f)});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal,
                       const Vec4& color) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  // Only a, b and c are tested, which is enough for a planar convex quad. Flipping swaps b and d,
  // reversing the order round the edge while both triangles keep the diagonal a-c.
  const bool flip = glm::dot(glm::cross(b - a, c - a), normal) > 0.0f;
  vertices.push_back({a, normal, color, Vec2(0.0f)});
  vertices.push_back({flip ? d : b, normal, color, Vec2(0.0f)});
  vertices.push_back({c, normal, color, Vec2(0.0f)});
  vertices.push_back({flip ? b : d, normal, color, Vec2(0.0f)});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshData::AddBox(const Vec3& center, const Vec3& size, const Vec4& color, const Mat4& transform) {
  const Vec3 h = size * 0.5f;
  auto P = [&](float x, float y, float z) { return Vec3(transform * Vec4(center + Vec3(x, y, z) * h, 1.0f)); };
  // With w = 0 the transform's translation doesn't reach the normal.
  auto N = [&](float x, float y, float z) { return glm::normalize(Vec3(transform * Vec4(x, y, z, 0.0f))); };
  const size_t first = vertices.size();
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = s;
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      // Corners run round the face in units of half the size: for axis 0 and s = 1 they are
      // (1,-1,-1), (1,1,-1), (1,1,1), (1,-1,1).
      const Vec3 c0 = n - u - v, c1 = n + u - v, c2 = n + u + v, c3 = n - u + v;
      AddQuad(P(c0.x, c0.y, c0.z), P(c1.x, c1.y, c1.z), P(c2.x, c2.y, c2.z), P(c3.x, c3.y, c3.z), N(n.x, n.y, n.z),
              color);
    }
  // Taken from the transformed vertices, so a rotated box gets the larger axis-aligned box round
  // it.
  Bounds b{vertices[first].position, vertices[first].position};
  for (size_t i = first; i < vertices.size(); ++i) {
    b.min = glm::min(b.min, vertices[i].position);
    b.max = glm::max(b.max, vertices[i].position);
  }
  boxes.push_back(b);
  // 24 for each box. Once another builder adds vertices, this falls short of vertices.size() and
  // Upload uses the whole extent instead.
  boxVertices += vertices.size() - first;
}

void MeshData::AddBand(const std::vector<Vec2>& points, float width, float height, const Vec4& color) {
  const float h = width * 0.5f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i], b = points[i + 1];
    const Vec2 d = b - a;
    const float len = glm::length(d);
    // Repeated points have no direction, and dividing by their length would give NaN.
    if (len < 1e-6f) continue;
    // From (0,0) to (4,0) with width 2, side is (0,1) and ext is (1,0): the quad covers x -1 to 5,
    // z -1 to 1.
    const Vec2 side = Vec2(-d.y, d.x) / len * h;
    // Extend each piece by half a width so joints of curves and corners close up.
    const Vec2 ext = d / len * h;
    const Vec2 a2 = a - ext, b2 = b + ext;
    AddQuad({a2.x - side.x, height, a2.y - side.y}, {b2.x - side.x, height, b2.y - side.y},
            {b2.x + side.x, height, b2.y + side.y}, {a2.x + side.x, height, a2.y + side.y}, math::kUp, color);
  }
}

// Adds index pairs, not triples, and doesn't set `lines`; the caller does.
void MeshData::AddLine(const Vec3& a, const Vec3& b, const Vec4& color) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({a, math::kUp, color, Vec2(0.0f)});
  vertices.push_back({b, math::kUp, color, Vec2(0.0f)});
  indices.insert(indices.end(), {base, base + 1});
}

void MeshData::Append(const MeshData& other) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  // Shifted past the vertices already here: with 4 present, index 0 becomes 4.
  for (uint32_t i : other.indices) indices.push_back(base + i);
  boxes.insert(boxes.end(), other.boxes.begin(), other.boxes.end());
  boxVertices += other.boxVertices;
}
