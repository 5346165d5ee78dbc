#pragma once
// Draws every enabled canvas over the 3D frame: panels, images, buttons (with a pressed
// look), sliders, text, mini-maps, then the floating joystick and the overlays. All quads
// of a frame go into one vertex buffer; consecutive quads with the same texture are one
// draw call.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/text/Font.h"
#include "engine/text/FontFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Overlays.h"

class Sprite;
class Shader;
namespace text {
class GlyphAtlas;
}

class UiRenderer final : public System {
 public:
  UiRenderer();
  ~UiRenderer() override;
  void Render() override;
  int Order() const override { return 100; }

  // Drawable size in pixels; by default whatever SetViewport gave last.
  void SetViewport(int width, int height) { width_ = width, height_ = height; }
  void SetViewportSource(std::function<std::pair<int, int>()> source) { source_ = std::move(source); }
  // Frees the GL objects (call with the context current, before it goes).
  void Release();
  // Quads and draw calls of the last frame.
  int LastQuads() const { return lastQuads_; }
  int LastDrawCalls() const { return lastDraws_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Batch {
    unsigned texture;
    int mode;  // 0 RGBA, 1 coverage in the red channel, 2 plain colour
    int first, count;
  };
  struct Tex {
    unsigned id = 0;
    uint64_t version = 0;
    int w = 0, h = 0;
  };
  bool EnsureGl();
  void Quad(unsigned tex, int mode, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            const Vec4& c);
  void Rect(const UiRect& r, const Vec4& c);  // in pixels
  void Disc(Vec2 centre, float radius, const Vec4& c, bool ring);
  void DrawText(const Font* font, const std::string& s, float pixelSize, const UiRect& r, int align, const Vec4& c);
  void DrawItem(const UiItem& item);
  void DrawFocus();  // the ring round the button keys and the pad would press
  void DrawJoystick();
  void DrawOverlays();
  unsigned SpriteTexture(const Sprite* s);
  const Tex& AtlasTexture(text::GlyphAtlas* a);
  void Flush();

  static constexpr int kModes = 3;  // RGBA texture, coverage texture, plain colour
  std::unique_ptr<Shader[]> shader_;
  unsigned vao_ = 0, vbo_ = 0, white_ = 0, disc_ = 0, ring_ = 0;
  bool glFailed_ = false;
  std::unordered_map<const Sprite*, Tex> sprites_;
  std::unordered_map<const text::GlyphAtlas*, Tex> atlases_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<UiItem> items_;
  std::function<std::pair<int, int>()> source_;
  int width_ = 0, height_ = 0;
  float scale_ = 1.0f;  // pixels per reference unit this frame
  int lastQuads_ = 0, lastDraws_ = 0;
  ui::FrameTimer timer_;
  Font overlayFont_{"Overlay", font_files::Path(font_files::kDejaVuSans)};
};

namespace ui {
// The game's UI on the open window: this renderer at Order 100 and the player input fed
// by the window's events. Safe to call more than once.
void InstallOnWindow();
// The renderer InstallOnWindow put on the window; null before.
const UiRenderer* WindowRenderer();
}  // namespace ui
