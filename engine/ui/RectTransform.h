#pragma once
// Where a widget sits, in units of the 1920x1080 reference canvas (y down): anchors
// as fractions of the parent's rectangle, the pivot's offset from them, the size, and
// the pivot as a fraction of the widget's own rectangle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 position{0.0f};  // pivot offset from the anchor point
  Vec2 size{100.0f, 100.0f};  // added to the anchors' span (so a stretched widget uses it as margins)
  Vec2 pivot{0.5f, 0.5f};
  // Pointers that land on this widget stop here (panels over the scene).
  bool blocksPointer = false;

  // A widget of fixed size at one anchor; the pivot defaults to the anchor.
  void Place(Vec2 anchor, Vec2 pos, Vec2 sz) {
    anchorMin = anchorMax = pivot = anchor;
    position = pos;
    size = sz;
  }
  void Place(Vec2 anchor, Vec2 pos, Vec2 sz, Vec2 piv) {
    Place(anchor, pos, sz);
    pivot = piv;
  }
  // Fills the parent, less `inset` on every side.
  void Stretch(float inset = 0.0f) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    position = Vec2(0.0f);
    size = Vec2(-2.0f * inset);
  }
  UiRect Resolve(const UiRect& parent) const {
    const Vec2 a0{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    const Vec2 a1{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    const Vec2 sz = (a1 - a0) + size;
    const Vec2 pivotAt = a0 + (a1 - a0) * pivot + position;
    return {pivotAt.x - pivot.x * sz.x, pivotAt.y - pivot.y * sz.y, sz.x, sz.y};
  }
};
