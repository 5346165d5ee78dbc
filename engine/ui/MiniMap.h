#pragma once
// A small map of a ground area seen from above: coloured dots for named nodes.
// Names are looked up once, at the first frame.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"

class MiniMap : public Component {
 public:
  struct Marker {
    std::string nodeName;
    Vec4 color{1.0f};
    float size = 10.0f;   // reference units
    bool ring = false;    // drawn as an outline around the spot
    Ref<Node> node;
    // When set, the marker is drawn only while this says so (e.g. a marker parked at the
    // origin while it stands for nobody).
    std::function<bool()> shown;
  };
  // The ground area (world x and z) the map shows.
  Vec2 worldMin{-1.0f, -1.0f};
  Vec2 worldMax{1.0f, 1.0f};
  // Long side of the area across the screen: world z runs left to right, world x top to bottom.
  bool zAcross = true;
  // When set, the map turns with this viewer (a camera, looked up by name at the first
  // frame): what lies to its right is to the right of the map and what lies ahead of it
  // is at the top, in quarter turns so the ground area keeps its rectangle.
  std::string viewName;
  Ref<Node> view;
  Vec4 background{0.05f, 0.35f, 0.10f, 0.75f};
  Vec4 lines{1.0f, 1.0f, 1.0f, 0.6f};
  std::vector<Marker> markers;

  void Add(std::string name, Vec4 color, float size, bool ring = false) {
    markers.push_back({std::move(name), color, size, ring, {}, {}});
  }
  void OnStart() override {
    for (Marker& m : markers)
      if (!m.node) m.node = Node::Find(m.nodeName);
    if (!view && !viewName.empty()) view = Node::Find(viewName);
  }
  // Where a world point lands, as a fraction (0..1) of the map's rectangle.
  Vec2 MapPoint(const Vec3& world) const {
    const Vec2 span = worldMax - worldMin;
    const float fx = span.x != 0.0f ? (world.x - worldMin.x) / span.x : 0.5f;
    const float fz = span.y != 0.0f ? (world.z - worldMin.y) / span.y : 0.5f;
    Vec2 f = zAcross ? Vec2(fz, fx) : Vec2(fx, 1.0f - fz);
    if (const Node* v = view.Get()) {
      // The viewer's right and ahead on the ground, snapped to the nearest world axis.
      const Vec3 right = v->Right(), ahead = v->Forward();
      const bool zRight = std::abs(right.z) >= std::abs(right.x);
      const float across = zRight ? (right.z >= 0.0f ? fz : 1.0f - fz) : (right.x >= 0.0f ? fx : 1.0f - fx);
      const float aheadOn = zRight ? ahead.x : ahead.z;
      const float along = zRight ? fx : fz;
      f = Vec2(across, aheadOn >= 0.0f ? 1.0f - along : along);
    }
    return glm::clamp(f, Vec2(0.0f), Vec2(1.0f));
  }
  // Whether world z runs across the map as it is drawn now.
  bool ZAcrossNow() const {
    if (const Node* v = view.Get()) {
      const Vec3 right = v->Right();
      return std::abs(right.z) >= std::abs(right.x);
    }
    return zAcross;
  }
};
