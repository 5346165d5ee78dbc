#pragma once
// The root of a widget tree. The tree is laid out in the 1920x1080 reference canvas,
// scaled uniformly so the whole reference fits the screen; the extra length of a wider
// or taller screen goes to the canvas, so edge-anchored widgets stay at the edges.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace ui {
inline constexpr float kReferenceWidth = 1920.0f;
inline constexpr float kReferenceHeight = 1080.0f;
// Screen units per reference unit (pixels or points, whichever the screen is given in).
float CanvasScale(float screenWidth, float screenHeight);
// The canvas in reference units for that screen.
Vec2 CanvasSize(float screenWidth, float screenHeight);
}  // namespace ui

class Canvas : public Component {
 public:
  // Canvases draw in their order of enabling; a higher sort order draws later.
  int sortOrder = 0;
  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<Canvas*>& Enabled();
};

// A visible widget's node and where it is, in tree (draw) order.
struct UiItem {
  Node* node = nullptr;
  UiRect rect;
};
namespace ui {
// Every active node under every enabled canvas, laid out in reference units.
void CollectVisible(Vec2 canvasSize, std::vector<UiItem>& out);
// The rectangle of one node (its canvas ancestor decides the space); false when the
// node is not under an enabled canvas.
bool RectOf(const Node* node, Vec2 canvasSize, UiRect& out);
}  // namespace ui
