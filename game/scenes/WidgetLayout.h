#pragma once
// Small builders the menu, the match HUD and the services' screens share: place a widget on the
// canvas, stretch it over its parent, paint it. Each adds the component when the node lacks it.
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace widgetlayout {

inline RectTransform* Place(Node* n, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
  auto* rt = n->GetComponent<RectTransform>();
  if (!rt) rt = n->AddComponent<RectTransform>();
  rt->Place(anchor, pos, size, pivot);
  return rt;
}
inline RectTransform* Place(Node* n, Vec2 anchor, Vec2 pos, Vec2 size) { return Place(n, anchor, pos, size, anchor); }
inline RectTransform* Fill(Node* n, float inset = 0.0f) {
  auto* rt = n->GetComponent<RectTransform>();
  if (!rt) rt = n->AddComponent<RectTransform>();
  rt->Stretch(inset);
  return rt;
}
inline Image* Paint(Node* n, Vec4 color, const Sprite* sprite = nullptr) {
  auto* img = n->GetComponent<Image>();
  if (!img) img = n->AddComponent<Image>();
  img->color = color;
  img->sprite = sprite;
  return img;
}

}  // namespace widgetlayout
