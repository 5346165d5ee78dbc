/*
 * Keeps the list of enabled canvases and works out where their widgets lie in reference units.
 * CollectVisible walks down from each canvas, handing every node its parent's resolved rectangle,
 * while RectOf climbs from one node to its canvas and resolves back down the same path.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

void Collect(Node* n, const UiRect& parent, std::vector<UiItem>& out) {
  // Returning here drops the whole subtree, not just this node.
  if (!n->ActiveSelf() || n->IsDestroyPending()) return;
  const auto* rt = n->GetComponent<RectTransform>();
  // A node without a RectTransform passes its parent's rectangle on unchanged.
  const UiRect r = rt ? rt->Resolve(parent) : parent;
  out.push_back({n, r});
  for (int i = 0; i < n->ChildCount(); ++i) Collect(n->GetChild(i), r, out);
}
}  // namespace

float ui::CanvasScale(float w, float h) {
  if (w <= 0.0f || h <= 0.0f) return 1.0f;
  // The smaller ratio wins: 2560x1080 gives min(1.33, 1) = 1, so CanvasSize returns 2560x1080.
  return std::min(w / kReferenceWidth, h / kReferenceHeight);
}

Vec2 ui::CanvasSize(float w, float h) {
  const float s = CanvasScale(w, h);
  if (w <= 0.0f || h <= 0.0f) return {kReferenceWidth, kReferenceHeight};
  return {w / s, h / s};
}

void Canvas::OnEnable() {
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
  // Sorted only on enabling, so a later change of sortOrder waits for the next enable.
  std::stable_sort(r.begin(), r.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::Enabled() { return Registry(); }

void ui::CollectVisible(Vec2 canvasSize, std::vector<UiItem>& out) {
  out.clear();
  const UiRect screen{0.0f, 0.0f, canvasSize.x, canvasSize.y};
  for (Canvas* c : Canvas::Enabled()) {
    Node* n = c->GetNode();
    if (!n || !n->ActiveInHierarchy()) continue;
    Collect(n, screen, out);
  }
}

bool ui::RectOf(const Node* node, Vec2 canvasSize, UiRect& out) {
  std::vector<const Node*> chain;
  const Node* canvasNode = nullptr;
  for (const Node* n = node; n; n = n->Parent()) {
    chain.push_back(n);
    if (auto* c = n->GetComponent<Canvas>(); c && c->IsEnabled()) {
      canvasNode = n;
      break;
    }
  }
  if (!canvasNode) return false;
  UiRect r{0.0f, 0.0f, canvasSize.x, canvasSize.y};
  // The chain runs from node to canvas, so it is read backwards to resolve parents first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (auto* rt = (*it)->GetComponent<RectTransform>()) r = rt->Resolve(r);
  out = r;
  return true;
}
