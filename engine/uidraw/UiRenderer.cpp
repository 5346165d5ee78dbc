/*
 * Draws the widget tree, focus frame, joystick and overlays as one stream of coloured quads.
 * Render lays the tree out in reference units, and the draw methods scale it to pixels and append
 * to vertices_ through Quad, which groups neighbours with the same texture and mode into batches.
 * Flush then uploads everything at once and issues one draw call per batch, so call order is layer
 * order. Sprite and atlas textures are made on first use and renewed when their source changes. GL
 * objects are created by the first Render with a valid size, and Release drops them.
 */
#include "engine/uidraw/UiRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/GL.h"
#include "engine/render/Shader.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/MiniMap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace {
// Positions arrive in pixels with y down and leave in clip space with y up: on a 1920x1080 screen
// (0, 0) becomes (-1, 1) and (960, 540) becomes (0, 0).
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// One program per kind of quad (MODE 0 RGBA texture, 1 coverage in red, 2 plain colour):
// software GL pays for a branch on a uniform, and a plain rectangle needs no texture read.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if MODE == 2
  fragColor = vColor;
#elif MODE == 1
  fragColor = vec4(1.0, 1.0, 1.0, texture(uTex, vUv).r) * vColor;
#else
  fragColor = texture(uTex, vUv) * vColor;
#endif
}
)";
// Must equal the MODE number of the plain colour branch, since a mode is also the index into
// shader_.
constexpr int kSolid = 2;

unsigned MakeTexture(int w, int h, const unsigned char* rgba, bool coverage) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed; with the default alignment of 4, a one-byte-per-pixel image whose
  // width is not a multiple of 4 would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (coverage)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, rgba);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // No mipmaps are uploaded, and the default minifying filter needs them, so the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// A soft-edged white disc or ring, for dots, knobs and the radar.
std::vector<unsigned char> CirclePixels(int n, bool ring) {
  // Every texel stays white and only alpha varies, so filtering at the edge brings in no dark
  // fringe and the vertex colour tints it freely.
  std::vector<unsigned char> px(static_cast<size_t>(n * n * 4), 255);
  // For n = 64 the centre is 31.5 and the radius 30.5. Alpha falls from 1 to 0 between distances
  // 30 and 31, and a ring's inner edge lies near 22.8.
  const float c = (static_cast<float>(n) - 1.0f) * 0.5f, r = c - 1.0f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
      float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      if (ring) a = std::min(a, std::clamp(d - (r - n * 0.12f) + 0.5f, 0.0f, 1.0f));
      px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<unsigned char>(a * 255.0f);
    }
  return px;
}
}  // namespace

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;  // GL objects go with the context; Release() frees them early

// shader_ doubles as the sign that GL objects exist, so a second call does nothing and a later
// Render builds them afresh. It needs the GL context to be current.
void UiRenderer::Release() {
  if (!shader_) return;
  for (int m = 0; m < kModes; ++m) shader_[m].Release();
  for (auto& [s, t] : sprites_) glDeleteTextures(1, &t.id);
  for (auto& [a, t] : atlases_) glDeleteTextures(1, &t.id);
  for (unsigned* t : {&white_, &disc_, &ring_}) glDeleteTextures(1, t);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  sprites_.clear();
  atlases_.clear();
  shader_.reset();
}

// Builds the programs, the vertex layout and the three built-in textures once. A failed build is
// remembered, so it is not tried and logged again every frame.
bool UiRenderer::EnsureGl() {
  if (shader_) return true;
  if (glFailed_) return false;
  auto s = std::make_unique<Shader[]>(kModes);
  for (int m = 0; m < kModes; ++m)
    if (!s[m].Load("ui", kVertex, "#define MODE " + std::to_string(m) + "\n" + kFragment)) {
      Log::Debug("UI: the widget shader did not build; the UI is not drawn");
      for (int k = 0; k < kModes; ++k) s[k].Release();
      glFailed_ = true;
      return false;
    }
  shader_ = std::move(s);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // Each vertex is eight floats: position at 0, texture coordinates at 2, colour at 4. The
  // attribute numbers match the locations in kVertex, so a change to Vertex must be made in both
  // places.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false);
  disc_ = MakeTexture(64, 64, CirclePixels(64, false).data(), false);
  ring_ = MakeTexture(64, 64, CirclePixels(64, true).data(), false);
  return true;
}

void UiRenderer::Quad(unsigned tex, int mode, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, const Vec4& c) {
  if (c.a <= 0.0f) return;
  // Only the last batch may grow, because joining an earlier one would change what covers what.
  // Quads with textures A, A, B, A in one mode therefore make three batches.
  if (batches_.empty() || batches_.back().texture != tex || batches_.back().mode != mode)
    batches_.push_back({tex, mode, static_cast<int>(vertices_.size()), 0});
  // Two triangles share the diagonal from top left to bottom right. There is no index buffer, so
  // both corners are repeated, and Flush counts six vertices per quad.
  const Vertex q[6] = {{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, {x1, y0, u1, v0, c.r, c.g, c.b, c.a},
                       {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y0, u0, v0, c.r, c.g, c.b, c.a},
                       {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y1, u0, v1, c.r, c.g, c.b, c.a}};
  vertices_.insert(vertices_.end(), q, q + 6);
  batches_.back().count += 6;
}

// The solid program reads no texture; white_ only gives all rectangles the same batch key, so that
// neighbours merge.
void UiRenderer::Rect(const UiRect& r, const Vec4& c) { Quad(white_, kSolid, r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1, c); }

void UiRenderer::Disc(Vec2 p, float radius, const Vec4& c, bool ring) {
  Quad(ring ? ring_ : disc_, 0, p.x - radius, p.y - radius, p.x + radius, p.y + radius, 0, 0, 1, 1, c);
}

// Returns 0 when there is nothing valid to upload, which DrawItem takes as a plain rectangle. The
// size is tested before Pixels(), which may run the sprite's painter.
unsigned UiRenderer::SpriteTexture(const Sprite* s) {
  if (!s || s->width <= 0 || s->height <= 0 ||
      s->Pixels().size() < static_cast<size_t>(s->width) * static_cast<size_t>(s->height) * 4)
    return 0;
  Tex& t = sprites_[s];
  // The cache is keyed by address, so the serial tells a new sprite from a freed one at the same
  // place. Pixels edited under an unchanged serial and size are not uploaded again.
  if (t.id == 0 || t.w != s->width || t.h != s->height || t.version != s->serial) {
    if (t.id) glDeleteTextures(1, &t.id);
    t.id = MakeTexture(s->width, s->height, s->Pixels().data(), false);
    t.w = s->width;
    t.h = s->height;
    t.version = s->serial;
  }
  return t.id;
}

const UiRenderer::Tex& UiRenderer::AtlasTexture(text::GlyphAtlas* a) {
  Tex& t = atlases_[a];
  if (t.id == 0 || t.version != a->Version()) {
    // A grown atlas needs new texture storage; at the same size the pixels are replaced in place
    // and the id stays.
    if (t.id == 0 || t.w != a->Width() || t.h != a->Height()) {
      if (t.id) glDeleteTextures(1, &t.id);
      t.id = MakeTexture(a->Width(), a->Height(), a->Pixels().data(), true);
    } else {
      glBindTexture(GL_TEXTURE_2D, t.id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, a->Width(), a->Height(), GL_RED, GL_UNSIGNED_BYTE, a->Pixels().data());
    }
    t.w = a->Width();
    t.h = a->Height();
    t.version = a->Version();
  }
  return t;
}

void UiRenderer::DrawText(const Font* font, const std::string& s, float px, const UiRect& r, int align,
                          const Vec4& c) {
  if (!font) return;
  // The font's own scale comes first, so the cutoff below judges the size really drawn.
  px *= font->sizeScale;
  if (s.empty() || px <= 0.5f) return;
  const text::ShapedRun& run = text::TextShaper::Get().Shape(*font, s, px);
  if (!run.ok || !run.atlas) return;
  // The run was shaped at a bucket size, and k brings its measures to the size asked for.
  const float k = run.scale;
  const float w = run.width * k;
  const float x = align == 0 ? r.x : align == 2 ? r.x + r.w - w : r.x + (r.w - w) * 0.5f;
  // Centres the span from ascent to descent: in a rectangle at y 100, 40 high, a scaled ascent of
  // 20 and descent of 6 put the baseline at 127, and the text covers 107 to 133.
  const float baseline = r.y + r.h * 0.5f + (run.ascent - run.descent) * k * 0.5f;
  // Glyphs may have grown the atlas: upload first, then read its size.
  std::vector<text::PlacedGlyph> glyphs = run.glyphs;
  const Tex& t = AtlasTexture(run.atlas);
  // Glyphs keep their place in texels, so dividing by the present size stays right after the atlas
  // has grown.
  const float iw = 1.0f / static_cast<float>(std::max(1, t.w)), ih = 1.0f / static_cast<float>(std::max(1, t.h));
  // A soft dark shadow under every label keeps it readable over a bright scene.
  const float off = std::max(1.0f, px * 0.05f);
  // The shadow's alpha follows the label's, so both fade together.
  const Vec4 shadow{0.0f, 0.0f, 0.0f, 0.6f * c.a};
  for (const auto& g : glyphs)
    Quad(t.id, 1, x + g.x0 * k + off, baseline + g.y0 * k + off, x + g.x1 * k + off, baseline + g.y1 * k + off,
         g.u0 * iw, g.v0 * ih, g.u1 * iw, g.v1 * ih, shadow);
  // A second pass, so that no glyph's shadow falls on the letter before it. Both passes share one
  // texture and mode and fit in one batch.
  for (const auto& g : glyphs)
    Quad(t.id, 1, x + g.x0 * k, baseline + g.y0 * k, x + g.x1 * k, baseline + g.y1 * k, g.u0 * iw, g.v0 * ih,
         g.u1 * iw, g.v1 * ih, c);
}

// Draws the node's enabled parts from back to front: image, slider, map, then text, so a label
// lies over its own button's picture.
void UiRenderer::DrawItem(const UiItem& item) {
  Node* n = item.node;
  UiRect r{item.rect.x * scale_, item.rect.y * scale_, item.rect.w * scale_, item.rect.h * scale_};
  const Button* button = n->GetComponent<Button>();
  const bool pressed = button && (button->IsPressed() || PlayerInput::Get().HeldByKey(n));
  if (pressed) {  // pressed look: a little smaller and darker
    // A pressed 200x100 button loses 4 pixels on each side and becomes 192x92, still about the
    // same centre.
    const float d = std::min(r.w, r.h) * 0.04f;
    r = {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
  }
  const Vec4 shade = pressed ? Vec4(0.7f, 0.7f, 0.7f, 1.0f) : Vec4(1.0f);
  if (const auto* img = n->GetComponent<Image>(); img && img->IsEnabled()) {
    // An image without usable pixels becomes a rectangle in its own colour, so a plain panel needs
    // no sprite.
    if (unsigned tex = SpriteTexture(img->sprite))
      Quad(tex, 0, r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1, img->color * img->sprite->tint * shade);
    else
      Rect(r, img->color * shade);
  }
  if (const auto* sl = n->GetComponent<Slider>(); sl && sl->IsEnabled()) {
    Rect(r, {0.0f, 0.0f, 0.0f, 0.6f});
    const float span = sl->maxValue - sl->minValue;
    // An empty or reversed range shows an empty bar instead of dividing by zero.
    const float f = span > 0.0f ? std::clamp((sl->Value() - sl->minValue) / span, 0.0f, 1.0f) : 0.0f;
    // The border is 15% of the height up to a cap: at scale 1 a bar 20 high gets 3 pixels and one
    // 60 high gets 5. A thin bar thus keeps 70% of its height for the fill.
    const float in = std::min(r.h * 0.15f, 4.0f * scale_ + 1.0f);
    // The fill turns from green to red as the value rises.
    const Vec4 fill = glm::mix(Vec4(0.2f, 0.9f, 0.3f, 1.0f), Vec4(1.0f, 0.2f, 0.1f, 1.0f), f);
    Rect({r.x + in, r.y + in, (r.w - 2 * in) * f, r.h - 2 * in}, fill);
  }
  if (const auto* mm = n->GetComponent<MiniMap>(); mm && mm->IsEnabled()) {
    Rect(r, mm->background);
    // At least one pixel, so the lines survive in a small window.
    const float lw = std::max(1.0f, 2.0f * scale_);
    Rect({r.x, r.y, r.w, lw}, mm->lines);
    Rect({r.x, r.y + r.h - lw, r.w, lw}, mm->lines);
    Rect({r.x, r.y, lw, r.h}, mm->lines);
    Rect({r.x + r.w - lw, r.y, lw, r.h}, mm->lines);
    // The dividing line cuts world z in half, so it stands upright while z runs across and lies
    // flat when the view has turned the map.
    if (mm->ZAcrossNow()) Rect({r.x + r.w * 0.5f - lw * 0.5f, r.y, lw, r.h}, mm->lines);
    else Rect({r.x, r.y + r.h * 0.5f - lw * 0.5f, r.w, lw}, mm->lines);
    for (const auto& m : mm->markers) {
      Node* target = m.node.Get();
      if (!target || !target->ActiveInHierarchy() || (m.shown && !m.shown())) continue;
      const Vec2 f = mm->MapPoint(target->Position());
      // A marker at the edge stays wholly inside the frame.
      const float rad = m.size * 0.5f * scale_;
      // On a map at x 10, 200 wide, a marker of radius 5 stays between 15 and 205. The inner max
      // keeps the upper bound from dropping below the lower one, which std::clamp does not allow,
      // when the marker is wider than the map.
      const float x = std::clamp(r.x + f.x * r.w, r.x + rad, std::max(r.x + rad, r.x + r.w - rad));
      const float y = std::clamp(r.y + f.y * r.h, r.y + rad, std::max(r.y + rad, r.y + r.h - rad));
      Disc({x, y}, rad, m.color, m.ring);
    }
  }
  if (const auto* t = n->GetComponent<Text>(); t && t->IsEnabled()) {
    // DrawText takes 0 for left, 1 for centre and 2 for right.
    const int align = t->align == Text::Align::Left ? 0 : t->align == Text::Align::Right ? 2 : 1;
    DrawText(t->font, t->text, t->fontSize * scale_, r, align, t->color);
  }
}

// Looks the focused node up in this frame's items_, so it must follow CollectVisible; a focused
// node that is not laid out gets no frame.
void UiRenderer::DrawFocus() {
  PlayerInput& input = PlayerInput::Get();
  if (!input.Navigation() || !input.FocusVisible()) return;
  Node* f = input.Focused();
  if (!f) return;
  for (const UiItem& it : items_) {
    if (it.node != f) continue;
    // The frame starts 5 units outside the widget and is 6 thick, so at scale 1 it overlaps the
    // widget's edge by one pixel.
    const float t = std::max(2.0f, 6.0f * scale_), o = 5.0f * scale_;
    const UiRect r{it.rect.x * scale_ - o, it.rect.y * scale_ - o, it.rect.w * scale_ + 2 * o, it.rect.h * scale_ + 2 * o};
    const Vec4 c{1.0f, 0.85f, 0.15f, 1.0f};
    Rect({r.x, r.y, r.w, t}, c);
    Rect({r.x, r.y + r.h - t, r.w, t}, c);
    Rect({r.x, r.y, t, r.h}, c);
    Rect({r.x + r.w - t, r.y, t, r.h}, c);
    return;
  }
}

void UiRenderer::DrawJoystick() {
  FloatingJoystick* s = FloatingJoystick::Current();
  if (!s || !s->IsActiveAndEnabled() || Canvas::Enabled().empty()) return;
  const float rad = s->radius * scale_;
  if (!s->held) return;
  const Vec2 o = s->origin * scale_;
  Disc(o, rad, {1.0f, 1.0f, 1.0f, 0.35f}, true);
  Disc(o, rad, {0.0f, 0.0f, 0.0f, 0.15f}, false);
  // Vertical is positive upwards while screen y grows downwards, hence the minus. SetInput keeps
  // the value within the unit circle, so the knob's centre never leaves the ring.
  const Vec2 knob = o + Vec2(s->Horizontal(), -s->Vertical()) * rad;
  Disc(knob, rad * 0.45f, {1.0f, 1.0f, 1.0f, 0.6f}, false);
}

void UiRenderer::DrawOverlays() {
  if (ui::Overlays::showFrameRate) {
    const std::string line = ui::FormatFrameRate(timer_.Milliseconds());
    const UiRect box{8.0f * scale_, 4.0f * scale_, 360.0f * scale_, 40.0f * scale_};
    Rect(box, {0.0f, 0.0f, 0.0f, 0.5f});
    DrawText(&overlayFont_, line, 26.0f * scale_, {box.x + 10 * scale_, box.y, box.w, box.h}, 0, {1.0f, 1.0f, 0.6f, 1.0f});
  }
  if (ui::Overlays::showHelp) {
    const auto& lines = ui::Overlays::helpLines;
    const float lh = 44.0f * scale_;
    // The extra one and a half rows make margins of 0.75 row above and below: three lines take 4.5
    // rows, or 198 units.
    const float w = 1100.0f * scale_, h = (static_cast<float>(lines.size()) + 1.5f) * lh;
    const UiRect box{(static_cast<float>(width_) - w) * 0.5f, (static_cast<float>(height_) - h) * 0.5f, w, h};
    Rect(box, {0.02f, 0.05f, 0.12f, 0.88f});
    for (size_t i = 0; i < lines.size(); ++i) {
      // A copy, because localiseHelp rewrites the line, and the stored one must stay as written
      // for the next frame or language.
      std::string line = lines[i];
      const Font* font = &overlayFont_;
      if (ui::Overlays::localiseHelp) ui::Overlays::localiseHelp(line, font);
      DrawText(font ? font : &overlayFont_, line, 28.0f * scale_,
               {box.x + 40 * scale_, box.y + lh * (0.75f + static_cast<float>(i)), w, lh}, 0, Vec4(1.0f));
    }
  }
}

// Sends the frame's batches to GL. The depth, culling and blending switches are put back
// afterwards; the blend function and viewport stay as set here.
void UiRenderer::Flush() {
  lastQuads_ = static_cast<int>(vertices_.size() / 6);
  lastDraws_ = static_cast<int>(batches_.size());
  if (vertices_.empty()) return;
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha is added with weight one so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where the colour weights would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width_, height_);
  // Uniforms belong to a program, so each of the three needs the screen size.
  for (int m = 0; m < kModes; ++m) {
    shader_[m].Use();
    glUniform2f(shader_[m].Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    shader_[m].Set("uTex", 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // No batch has mode -1, so the first one always selects its program, whichever the loop above
  // left in use.
  int mode = -1;
  for (const Batch& b : batches_) {
    if (b.mode != mode) {
      shader_[b.mode].Use();
      mode = b.mode;
    }
    if (b.mode != kSolid) glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  glBindVertexArray(0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
}

void UiRenderer::Render() {
  if (source_) {
    const auto [w, h] = source_();
    width_ = w;
    height_ = h;
  }
  // Timed before the early return, so frames that draw nothing still count in the average.
  timer_.Add(Time::DrawInterval());
  if (width_ <= 0 || height_ <= 0 || !EnsureGl()) return;
  vertices_.clear();
  batches_.clear();
  // Every draw method below multiplies by scale_, so it must be set first.
  scale_ = ui::CanvasScale(static_cast<float>(width_), static_cast<float>(height_));
  ui::CollectVisible(ui::CanvasSize(static_cast<float>(width_), static_cast<float>(height_)), items_);
  // Later calls cover earlier ones: widgets, focus frame, joystick, then overlays on top.
  for (const UiItem& it : items_) DrawItem(it);
  DrawFocus();
  DrawJoystick();
  DrawOverlays();
  Flush();
}
