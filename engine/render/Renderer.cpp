#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Quality.h"
#include "engine/render/GL.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace {
// The lit shader. TAPS (shadow filter width, 0: unshadowed) and KIND are fixed per
// program: software GL runs a loop over a uniform as a real loop, and each branch on a
// uniform costs it too.
// KIND 0: lit; 1: lit and textured, the texture's pixels under 0.3 alpha left out (cut-outs;
// a low cut, so thin shapes seen from afar, where filtering spreads them, keep their width);
// 2: unlit (vertex colour, textured when uTextured says).
constexpr const char* kLitVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec2 aUV;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
out vec4 vBase;  // the colour in shade (unlit: the colour itself), and its alpha
out vec3 vSun;   // what the sun adds where nothing shadows it
out vec4 vLight;
out vec2 vUV;
void main() {
  vUV = aUV;
  mat4 m = mat4(aM0, aM1, aM2, aM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec4 color = aColor * aTint;
#if KIND == 2
  vBase = color;
  vSun = vec3(0.0);
#else
  // Every mesh is flat-shaded (one normal per face), so light worked out per vertex is
  // the light of each of the face's pixels, without the per-pixel normalize.
  vec3 n = normalize(mat3(m) * aNormal);
  float diffuse = max(dot(n, uToSun), 0.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, 0.5 + 0.5 * n.y) * uAmbient;
  vBase = vec4(color.rgb * ambient, color.a);
  vSun = color.rgb * uSunColor * diffuse;
#endif
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kLitFS = R"(
in vec4 vBase;
in vec3 vSun;
in vec4 vLight;
in vec2 vUV;
uniform sampler2D uMain;
uniform int uTextured;
layout(location = 0) out vec4 fragColor;
)";

// How much sun reaches this pixel (vLight: its place in the sun's clip space), 0 to 1.
constexpr const char* kShadowLookup = R"(
uniform sampler2DShadow uShadow;
uniform float uTexel;
float Lit() {
#if TAPS == 0
  return 1.0;
#else
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if TAPS == 1
  return texture(uShadow, vec3(p.xy, p.z - 0.0015));
#else
  float sum = 0.0;
  float start = -0.5 * float(TAPS - 1);
  for (int i = 0; i < TAPS; ++i)
    for (int j = 0; j < TAPS; ++j)
      sum += texture(uShadow, vec3(p.xy + vec2(start + float(i), start + float(j)) * uTexel, p.z - 0.0015));
  return sum / float(TAPS * TAPS);
#endif
#endif
}
)";

constexpr const char* kLitMain = R"(
void main() {
#if KIND == 2
  vec4 base = vBase;
  if (uTextured != 0) base *= texture(uMain, vUV);
  fragColor = base;
#else
  vec3 c = vBase.rgb + vSun * Lit();
#if KIND == 1
  vec4 picture = texture(uMain, vUV);
  if (picture.a < 0.3) discard;
  c *= picture.rgb;
#endif
  fragColor = vec4(c, vBase.a);
#endif
}
)";

// The ground's shadows: boxes on the ground under which a caster's shadow can fall,
// multiplying what is drawn there by the share of sunlight the shadow map leaves.
// A box is drawn just over the ground's highest surface (aPos) and looks the shadow up
// where the same view ray meets the ground (aGround).
constexpr const char* kGroundShadowVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aGround;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec4 vLight;
void main() {
  vLight = uLightViewProj * vec4(aGround, 1.0);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
constexpr const char* kGroundShadowFS = R"(
in vec4 vLight;
uniform vec3 uShade;  // the ground's colour in shade over its colour in the sun
layout(location = 0) out vec4 fragColor;
)";
constexpr const char* kGroundShadowMain = R"(
void main() { fragColor = vec4(mix(uShade, vec3(1.0), Lit()), 1.0); }
)";

constexpr const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0); }
)";
constexpr const char* kDepthFS = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle over the whole screen; each pixel's view ray picks the sky colour.
constexpr const char* kSkyVS = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
  vDir = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 0.999999, 1.0);
}
)";
constexpr const char* kSkyFS = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 d = normalize(vDir);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, min(1.0, -d.y * 6.0));
#if SUN
  float sun = max(dot(d, uToSun), 0.0);
  c += vec3(1.0, 0.95, 0.8) * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.15);
#endif
  fragColor = vec4(c, 1.0);
}
)";

// Smooths the stair-steps of edges after the scene is drawn (instead of drawing it with
// several samples a pixel, which software GL pays for in every pass and in the resolve):
// where the four neighbours' contrast says there is an edge, the pixel takes the mean of
// two points a little way along it, on both sides. Software GL pays for every read, a
// filtered one most, and this pass covers every pixel: so there are seven plain texel reads
// (the pixel, its four neighbours and the two a further step along the edge's main axis),
// and the two points are blended from them as filtered reads would be (a diagonal
// neighbour taken as the one beside it).
constexpr const char* kEdgeVS = R"(
out vec2 vUV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kEdgeFS = R"(
in vec2 vUV;
uniform sampler2D uScene;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(ivec2 p, ivec2 last) { return texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
  ivec2 last = textureSize(uScene, 0) - 1;
  ivec2 p = ivec2(vUV / uTexel);
  vec3 m = texelFetch(uScene, p, 0).rgb;
  vec3 cn = At(p + ivec2(0, -1), last), cs = At(p + ivec2(0, 1), last);
  vec3 cw = At(p + ivec2(-1, 0), last), ce = At(p + ivec2(1, 0), last);
  float n = Luma(cn), s = Luma(cs), w = Luma(cw), e = Luma(ce);
  float lm = Luma(m);
  float lo = min(lm, min(min(n, s), min(w, e))), hi = max(lm, max(max(n, s), max(w, e)));
  // Across the luma gradient is along the edge; steep edges reach further (4/3 texel).
  vec2 dir = vec2(n - s, e - w);
  float reduce = max((n + s + w + e) * (0.25 * 0.125), 1.0 / 128.0);
  vec2 a = abs(clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0)) * (1.0 / 6.0);
  // The reads at +-a come in pairs on each axis, whichever way the edge leans, so only the
  // pairs' means matter: on the main axis up to two texels out, on the other one.
  bool vertical = a.y >= a.x;
  ivec2 step = vertical ? ivec2(0, 2) : ivec2(2, 0);
  vec3 far = 0.5 * (At(p - step, last) + At(p + step, last));
  vec3 nearMain = vertical ? 0.5 * (cn + cs) : 0.5 * (cw + ce);
  vec3 nearSide = vertical ? 0.5 * (cw + ce) : 0.5 * (cn + cs);
  float main = vertical ? a.y : a.x, side = min(vertical ? a.x : a.y, 1.0);
  vec3 onMain = main <= 1.0 ? mix(m, nearMain, main) : mix(nearMain, far, main - 1.0);
  vec3 along = mix(onMain, nearSide, side);
  // Flat areas keep their own pixel.
  fragColor = vec4(hi - lo < max(1.0 / 24.0, hi * 0.125) ? m : along, 1.0);
}
)";

constexpr const char* kUpscaleFS = R"(
in vec2 vUV;
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUV).rgb, 1.0); }
)";

struct Item {
  const Mesh* mesh;
  int first, count;
  DrawFlags flags;
};

// Colour in a texture when single-sampled (the edge filter reads it), else a buffer.
struct Target {
  GLuint fbo = 0, color = 0, texture = 0, depth = 0;
  int w = 0, h = 0, samples = 0;
  void Free() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (texture) glDeleteTextures(1, &texture);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = {};
  }
  // True when it had to be rebuilt (or already fits).
  bool Ensure(int width, int height, int wantSamples) {
    if (fbo && w == width && h == height && samples == wantSamples) return true;
    Free();
    w = width, h = height, samples = wantSamples;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (samples > 0) {
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    } else {
      glGenTextures(1, &texture);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindTexture(GL_TEXTURE_2D, 0);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      Log::Debug("Renderer: frame target " + std::to_string(w) + "x" + std::to_string(h) + " with " +
                 std::to_string(samples) + " samples is incomplete");
      Free();
    }
    return ok;
  }
};

struct State {
  bool ready = false;
  // The lit shader for each shadow filter width (0: unshadowed, 1 and 2 taps a side) and
  // kind (lit, lit and textured, unlit); `lit` are this frame's three for shadowed
  // surfaces. Unlit is the same program whatever the taps.
  Shader litPrograms[3][3];
  Shader* lit = litPrograms[1];
  Shader depth, edge, upscale;
  Shader sky[2];  // without and with the sun's disc and glow
  Shader groundShadow[2];  // per shadow filter width
  GLuint instanceVbo = 0, skyVao = 0;
  GLuint footprintVao = 0, footprintVbo = 0;
  bool windowDepth = false, windowStencil = false;  // what the window's own framebuffer has
  std::vector<Vec3> footprints;  // this frame's, two triangles each: drawn and ground place
  bool groundShadows = false;    // this frame's ground is shadowed through them
  size_t instanceCapacity = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  Target scene, resolve;
  int maxSamples = 0;

  Vec3 sunDir = glm::normalize(Vec3(0.45f, -0.8f, 0.35f));
  Vec3 sunColor{1.0f, 0.96f, 0.88f};
  float ambient = 0.55f;
  Vec3 shadowCenter{0.0f};
  float shadowRadius = 150.0f;
  Vec3 zenith{0.22f, 0.45f, 0.85f}, horizon{0.72f, 0.83f, 0.95f}, ground{0.30f, 0.32f, 0.30f};
  int forced = -1;

  RenderView view;
  int width = 0, height = 0;
  bool inFrame = false;
  std::vector<Instance> instances;
  std::vector<Item> items;
  Renderer::Stats stats;
  struct Uploaded {
    GLuint id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<const Texture*, Uploaded> textures;
};
State& S() {
  static State s;
  return s;
}

// The GPU copy of a texture, uploaded on first use and when its version moves on.
GLuint TextureId(const Texture* t) {
  if (!t) return 0;
  auto& u = S().textures[t];
  if (u.id && u.version == t->version) return u.id;  // before Valid(): it may paint
  if (t->width <= 0 || t->height <= 0 || (!t->bandPainter && !t->Valid())) return 0;
  if (!u.id) glGenTextures(1, &u.id);
  // Unit 1 is the material's; unit 0 keeps the shadow map bound.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, u.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t->bandPainter && t->rgba.empty()) {
    // Band by band: the whole picture is never held twice.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    std::vector<uint8_t> band;
    for (int y = 0; y < t->height; y += Texture::kBandRows) {
      const int rows = std::min(Texture::kBandRows, t->height - y);
      t->bandPainter(y, rows, band);
      if (band.size() == static_cast<size_t>(t->width) * static_cast<size_t>(rows) * 4u)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t->width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    }
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
  }
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glActiveTexture(GL_TEXTURE0);
  u.version = t->version;
  t->DropPixels();  // software GL keeps its own copy
  return u.id;
}

void EnsureShadowMap(int size) {
  State& s = S();
  if (s.shadowTex && s.shadowSize == size) return;
  if (s.shadowTex) glDeleteTextures(1, &s.shadowTex);
  if (!s.shadowFbo) glGenFramebuffers(1, &s.shadowFbo);
  glGenTextures(1, &s.shadowTex);
  glBindTexture(GL_TEXTURE_2D, s.shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTex, 0);
  // Depth only: ES needs the draw buffer set to none explicitly too.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.shadowSize = size;
}

void BindInstances(const Item& it) {
  glBindBuffer(GL_ARRAY_BUFFER, S().instanceVbo);
  const size_t base = static_cast<size_t>(it.first) * sizeof(Instance);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + sizeof(Vec4) * static_cast<size_t>(c)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(base + offsetof(Instance, tint)));
}

void DrawItem(const Item& it) {
  glBindVertexArray(it.mesh->vao);
  BindInstances(it);
  glDrawElementsInstanced(it.mesh->lines ? GL_LINES : GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr,
                          it.count);
}

Mat4 LightViewProj() {
  const State& s = S();
  const float r = s.shadowRadius;
  const Vec3 eye = s.shadowCenter - s.sunDir * (r * 2.0f);
  const Vec3 up = std::abs(s.sunDir.y) > 0.99f ? Vec3(0, 0, 1) : math::kUp;
  return glm::orthoLH_NO(-r, r, -r, r, 1.0f, r * 4.0f) * glm::lookAtLH(eye, s.shadowCenter, up);
}
// ---- the steps of a frame ----

// All of the frame's instances go up in one buffer.
void UploadInstances(State& s) {
  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  const size_t bytes = s.instances.size() * sizeof(Instance);
  if (bytes > s.instanceCapacity) {
    s.instanceCapacity = std::max(bytes, s.instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity), nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.instances.data());
}

// Depth from the sun of every solid shadow caster; returns the light's view-projection.
Mat4 ShadowPass(State& s, const RenderQuality& q) {
  EnsureShadowMap(q.shadowSize);
  const Mat4 lightVP = LightViewProj();
  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
  glViewport(0, 0, s.shadowSize, s.shadowSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glDisable(GL_CULL_FACE);
  s.depth.Use();
  s.depth.Set("uLightViewProj", lightVP);
  for (const Item& it : s.items)
    if (it.flags.castShadow && !it.mesh->lines && !it.flags.blend) DrawItem(it);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return lightVP;
}

// ---- the ground's shadows ----

struct Rect2 {
  float x0, z0, x1, z1;
  float Area() const { return (x1 - x0) * (z1 - z0); }
};

// Boxes on the ground plane y = `height` round where each caster's parts throw their
// shadow along the sun, widened by `margin`. Neighbours that mostly overlap become one,
// so the pixels under a footballer are looked at about once.
std::vector<Rect2> ShadowBoxes(const State& s, float height, float margin) {
  std::vector<Rect2> boxes;
  const Vec3 d = s.sunDir;
  for (const Item& it : s.items) {
    if (!it.flags.castShadow || it.mesh->lines || it.flags.blend) continue;
    for (int i = it.first; i < it.first + it.count; ++i) {
      const Mat4& m = s.instances[static_cast<size_t>(i)].model;
      for (const Bounds& b : it.mesh->parts) {
        Rect2 r{1e30f, 1e30f, -1e30f, -1e30f};
        for (int c = 0; c < 8; ++c) {
          const Vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z);
          const Vec3 w = Vec3(m * Vec4(corner, 1.0f));
          const Vec3 g = w - d * ((w.y - height) / d.y);
          r = {std::min(r.x0, g.x), std::min(r.z0, g.z), std::max(r.x1, g.x), std::max(r.z1, g.z)};
        }
        r = {r.x0 - margin, r.z0 - margin, r.x1 + margin, r.z1 + margin};
        bool merged = false;
        for (Rect2& o : boxes) {
          const Rect2 u{std::min(o.x0, r.x0), std::min(o.z0, r.z0), std::max(o.x1, r.x1), std::max(o.z1, r.z1)};
          if (u.Area() <= o.Area() + r.Area()) {
            o = u;
            merged = true;
            break;
          }
        }
        if (!merged) boxes.push_back(r);
      }
    }
  }
  return boxes;
}

// Whether this frame's ground items are shadowed through boxes (and makes them): there
// must be a stencil to darken each pixel once, a sun high enough to throw shadows along
// the ground and a camera above it.
bool PlanGroundShadows(State& s, const RenderQuality& q, bool stencil) {
  s.footprints.clear();
  if (!stencil || q.shadowTaps < 1 || s.sunDir.y > -0.1f) return false;
  // The ground's surfaces: the lowest top is where shadows are looked up.
  float top = -1e30f, bottom = 1e30f, lookup = 1e30f;
  for (const Item& it : s.items) {
    if (!it.flags.ground || !it.flags.shadowed || it.flags.blend || it.flags.unlit) continue;
    for (int i = it.first; i < it.first + it.count; ++i) {
      float itemTop = -1e30f;
      for (const Bounds& b : it.mesh->parts)
        for (int c = 0; c < 8; ++c) {
          const Vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z);
          const float y = (s.instances[static_cast<size_t>(i)].model * Vec4(corner, 1.0f)).y;
          itemTop = std::max(itemTop, y), bottom = std::min(bottom, y);
        }
      top = std::max(top, itemTop), lookup = std::min(lookup, itemTop);
    }
  }
  if (top < bottom) return false;  // no ground this frame
  const float height = top + 0.02f;  // where the boxes are drawn
  const Vec3 eye = s.view.eye;
  if (eye.y < height + 0.5f) return false;
  // Each box is widened by the filter's reach and by how far a shadow moves between the
  // lookup height and the other surfaces.
  const float texel = 2.0f * s.shadowRadius / static_cast<float>(q.shadowSize);
  const float drift =
      std::max(top - lookup, lookup - bottom) * glm::length(Vec2(s.sunDir.x, s.sunDir.z)) / -s.sunDir.y;
  const float margin = texel * static_cast<float>(q.shadowTaps + 1) + drift + 0.01f;
  // A ground point g is seen through eye + (g - eye) * k at the drawing height.
  const float k = (eye.y - height) / (eye.y - lookup);
  for (const Rect2& r : ShadowBoxes(s, lookup, margin)) {
    const Vec3 g[4] = {{r.x0, lookup, r.z0}, {r.x1, lookup, r.z0}, {r.x1, lookup, r.z1}, {r.x0, lookup, r.z1}};
    for (int c : {0, 1, 2, 0, 2, 3}) s.footprints.insert(s.footprints.end(), {eye + (g[c] - eye) * k, g[c]});
  }
  return true;
}

// Darkens the ground under the shadow boxes by the shadow map, once a pixel (stencil),
// behind whatever stands on it (depth test), after every solid is drawn.
void DrawGroundShadows(State& s, const RenderQuality& q, const Mat4& viewProj, const Mat4& lightVP, const Vec3& toSun) {
  if (s.footprints.empty()) return;
  const Shader& g = s.groundShadow[q.shadowTaps > 1 ? 1 : 0];
  g.Use();
  g.Set("uViewProj", viewProj);
  g.Set("uLightViewProj", lightVP);
  g.Set("uTexel", 1.0f / static_cast<float>(s.shadowSize));
  // An upward face's colour in shade over in full sun, as the lit shader makes them.
  const Vec3 ambient = (s.zenith * 0.5f + s.horizon * 0.5f) * s.ambient;
  const Vec3 sunlit = ambient + s.sunColor * std::max(toSun.y, 0.0f);
  g.Set("uShade", Vec3(sunlit.r > 0 ? ambient.r / sunlit.r : 1.0f, sunlit.g > 0 ? ambient.g / sunlit.g : 1.0f,
                       sunlit.b > 0 ? ambient.b / sunlit.b : 1.0f));
  glBindVertexArray(s.footprintVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.footprintVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.footprints.size() * sizeof(Vec3)), s.footprints.data(),
               GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 0, 0xff);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.footprints.size() / 2));
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// The lit shader's per-frame values: cameras, sun, sky, shadow filter.
void UseLit(State& s, const RenderQuality& q, const Mat4& viewProj, const Mat4& lightVP, const Vec3& toSun) {
  s.lit = s.litPrograms[q.shadowTaps > 1 ? 2 : 1];
  for (const Shader* l : {&s.lit[2], &s.litPrograms[0][1], &s.litPrograms[0][0], &s.lit[1], &s.lit[0]}) {
    l->Use();
    l->Set("uViewProj", viewProj);
    l->Set("uLightViewProj", lightVP);
    l->Set("uToSun", toSun);
    l->Set("uSunColor", s.sunColor);
    l->Set("uAmbient", s.ambient);
    l->Set("uSkyColor", s.zenith * 0.5f + s.horizon * 0.5f);
    l->Set("uGroundColor", Vec3(0.35f, 0.42f, 0.3f));
    l->Set("uTexel", 1.0f / static_cast<float>(s.shadowSize));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.shadowTex);
}

// Draws the solid or the blended items, switching texture, lighting and culling only
// when an item needs another than the one before it.
struct LitPass {
  State& s;
  const Shader* program;  // UseLit left the shadowed lit program in use
  bool cull = false;
  bool unlitTextured = false;  // the unlit program's uTextured
  GLuint bound = 0;

  explicit LitPass(State& state) : s(state), program(&s.lit[0]) {
    s.lit[2].Use();
    s.lit[2].Set("uTextured", 0);
    s.lit[0].Use();
    glDisable(GL_CULL_FACE);
  }
  // The program in use again, after the ground's shadows and the sky (culling off).
  void Resume() {
    program->Use();
    cull = false;
  }
  void Draw(bool blended) {
    for (const Item& it : s.items) {
      if (it.flags.blend != blended) continue;
      const GLuint tex = TextureId(it.flags.texture);
      const bool shadowed = it.flags.shadowed && !(it.flags.ground && s.groundShadows);
      const Shader* want = it.flags.unlit ? &s.lit[2] : &(shadowed ? s.lit : s.litPrograms[0])[tex != 0 ? 1 : 0];
      if (want != program) {
        program = want;
        program->Use();
      }
      if (tex != bound) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, tex);
        glActiveTexture(GL_TEXTURE0);
        bound = tex;
      }
      if (program == &s.lit[2] && (tex != 0) != unlitTextured) {
        unlitTextured = tex != 0;
        s.lit[2].Set("uTextured", unlitTextured ? 1 : 0);
      }
      if (it.flags.cull != cull) {
        cull = it.flags.cull;
        if (cull)
          glEnable(GL_CULL_FACE);
        else
          glDisable(GL_CULL_FACE);
      }
      DrawItem(it);
    }
  }
};

// Whether the sun's glow can reach any pixel of the view: it falls under half a step of an
// 8-bit colour 46 degrees from the sun, and no view ray is further from the view's axis
// than the frustum's corners.
bool SunInView(const RenderView& v, const Vec3& toSun) {
  const Mat4& p = v.projection;
  if (p[0][0] == 0.0f || p[1][1] == 0.0f || p[2][3] == 0.0f) return true;  // not a perspective view
  const float tanX = 1.0f / std::abs(p[0][0]), tanY = 1.0f / std::abs(p[1][1]);
  const float corner = std::atan(std::sqrt(tanX * tanX + tanY * tanY));
  // The camera looks along +z of its view space (row 2 of the view's rotation, in world).
  const Vec3 forward = glm::normalize(Vec3(v.view[0][2], v.view[1][2], v.view[2][2]) * p[2][3]);
  const float fromAxis = std::acos(std::clamp(glm::dot(forward, glm::normalize(toSun)), -1.0f, 1.0f));
  return fromAxis - corner < 47.0f * math::kDegToRad;
}

// The sky behind everything drawn so far (depth test on, depth writes off).
void DrawSky(State& s, const Mat4& viewProj, const Vec3& toSun) {
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  const Shader& sky = s.sky[SunInView(s.view, toSun) ? 1 : 0];
  sky.Use();
  sky.Set("uInvViewProj", glm::inverse(viewProj));
  sky.Set("uZenith", s.zenith);
  sky.Set("uHorizon", s.horizon);
  sky.Set("uGround", s.ground);
  sky.Set("uToSun", toSun);
  glBindVertexArray(s.skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Solids, then the sky, then the blended items over both, into the multisampled (or
// scaled) target when there is one. Returns whether there is one to resolve.
bool ScenePass(State& s, const RenderQuality& q, const Mat4& lightVP, int w, int h, int samples) {
  // At the window's own size with no samples to resolve, straight into the window (when it
  // has a depth buffer): a copy of the whole frame costs software GL as much as shading a
  // fifth of it again.
  const bool direct = s.windowDepth && samples == 0 && !q.edgeFilter && w == s.width && h == s.height;
  if (direct) s.scene.Free();
  const bool haveTarget = !direct && s.scene.Ensure(w, h, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, haveTarget ? s.scene.fbo : 0);
  glViewport(0, 0, haveTarget ? w : s.width, haveTarget ? h : s.height);
  glClearColor(s.horizon.r, s.horizon.g, s.horizon.b, 1.0f);
  // Depth and stencil share their buffer: clearing one alone would cost more.
  const bool stencil = haveTarget || s.windowStencil;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (stencil ? GL_STENCIL_BUFFER_BIT : 0));
  const Mat4 viewProj = s.view.projection * s.view.view;
  const Vec3 toSun = -s.sunDir;
  s.groundShadows = PlanGroundShadows(s, q, stencil);

  UseLit(s, q, viewProj, lightVP, toSun);
  LitPass pass(s);
  pass.Draw(false);
  if (s.groundShadows) DrawGroundShadows(s, q, viewProj, lightVP, toSun);
  DrawSky(s, viewProj, toSun);
  pass.Resume();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  pass.Draw(true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  return haveTarget;
}

// Into the window. A multisampled target can only be resolved at its own size, so a
// scaled one goes through a plain target first.
void Resolve(State& s, const RenderQuality& q, int w, int h, int samples) {
  // A single-sampled target is a texture: the edge filter or a plain filtered read takes it
  // to the window (cheaper for software GL than a scaled framebuffer blit).
  if (s.scene.texture && (q.edgeFilter || w != s.width || h != s.height)) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (q.edgeFilter) {
      s.edge.Use();
      glUniform2f(s.edge.Uniform("uTexel"), 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
    } else {
      s.upscale.Use();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.scene.texture);
    glBindVertexArray(s.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    return;
  }
  GLuint src = s.scene.fbo;
  if (samples > 0 && (w != s.width || h != s.height) && s.resolve.Ensure(w, h, 0)) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolve.fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    src = s.resolve.fbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT,
                    w == s.width && h == s.height ? GL_NEAREST : GL_LINEAR);
}
}  // namespace

Mat4 PerspectiveProjection(float fovYDegrees, float aspect, float nearZ, float farZ) {
  return glm::perspectiveLH_NO(fovYDegrees * math::kDegToRad, aspect, nearZ, farZ);
}

Mat4 ViewFromPose(const Vec3& position, const Quat& rotation) {
  Mat4 world = glm::mat4_cast(rotation);
  world[3] = Vec4(position, 1.0f);
  return glm::inverse(world);
}

namespace {
void ReleasePrograms(State& s) {
  for (auto& set : s.litPrograms)
    for (Shader& l : set) l.Release();
  for (Shader& g : s.groundShadow) g.Release();
  s.depth.Release();
  for (Shader& k : s.sky) k.Release();
  s.edge.Release();
  s.upscale.Release();
}

// The programs, or none: a half-made set would be deleted at exit, after the window's
// context is gone.
bool LoadPrograms(State& s) {
  for (int taps = 0; taps <= 2; ++taps)
    for (int kind = 0; kind < 3; ++kind) {
      const std::string defines = "#define TAPS " + std::to_string(taps) + "\n#define KIND " + std::to_string(kind) + "\n";
      if (!s.litPrograms[taps][kind].Load("lit", defines + kLitVS, defines + kLitFS + kShadowLookup + kLitMain))
        return false;
    }
  for (int taps = 1; taps <= 2; ++taps) {
    const std::string defines = "#define TAPS " + std::to_string(taps) + "\n";
    if (!s.groundShadow[taps - 1].Load("ground shadow", kGroundShadowVS,
                                       defines + kGroundShadowFS + kShadowLookup + kGroundShadowMain))
      return false;
  }
  return s.depth.Load("depth", kDepthVS, kDepthFS) && s.sky[0].Load("sky", kSkyVS, std::string("#define SUN 0\n") + kSkyFS) &&
         s.sky[1].Load("sky", kSkyVS, std::string("#define SUN 1\n") + kSkyFS) &&
         s.upscale.Load("upscale", kEdgeVS, kUpscaleFS) && s.edge.Load("edge filter", kEdgeVS, kEdgeFS);
}
}  // namespace

bool Renderer::Init() {
  State& s = S();
  if (s.ready) return true;
  if (!LoadPrograms(s)) {
    ReleasePrograms(s);
    return false;
  }
  s.edge.Use();
  s.edge.Set("uScene", 0);
  s.upscale.Use();
  s.upscale.Set("uScene", 0);
  glGenBuffers(1, &s.instanceVbo);
  glGenVertexArrays(1, &s.skyVao);
  glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
  glGenVertexArrays(1, &s.footprintVao);
  glGenBuffers(1, &s.footprintVbo);
  glBindVertexArray(s.footprintVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.footprintVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec3), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec3), reinterpret_cast<const void*>(sizeof(Vec3)));
  glBindVertexArray(0);
  GLint depthBits = 0, stencilBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
  while (glGetError() != GL_NO_ERROR) {
  }
  s.windowDepth = depthBits >= 16;
  s.windowStencil = stencilBits >= 8;
  for (Shader& g : s.groundShadow) {
    g.Use();
    g.Set("uShadow", 0);
  }
  for (auto& set : s.litPrograms)
    for (Shader& l : set) {
      l.Use();
      l.Set("uShadow", 0);
      l.Set("uMain", 1);
    }
  s.ready = true;
  return true;
}

void Renderer::Shutdown() {
  State& s = S();
  if (!s.ready) return;
  s.scene.Free();
  s.resolve.Free();
  ReleasePrograms(s);
  glDeleteBuffers(1, &s.footprintVbo);
  glDeleteVertexArrays(1, &s.footprintVao);
  s.footprintVbo = s.footprintVao = 0;
  if (s.shadowTex) glDeleteTextures(1, &s.shadowTex);
  if (s.shadowFbo) glDeleteFramebuffers(1, &s.shadowFbo);
  for (auto& [t, u] : s.textures)
    if (u.id) glDeleteTextures(1, &u.id);
  s.textures.clear();
  glDeleteBuffers(1, &s.instanceVbo);
  glDeleteVertexArrays(1, &s.skyVao);
  s.shadowTex = s.shadowFbo = s.instanceVbo = s.skyVao = 0;
  s.shadowSize = 0;
  s.instanceCapacity = 0;
  s.ready = false;
}

bool Renderer::Ready() { return S().ready; }

Mesh Renderer::Upload(const MeshData& data) {
  Mesh m;
  if (!S().ready || data.vertices.empty() || data.indices.empty()) {
    if (!S().ready) Log::Debug("Renderer::Upload before Init: mesh left empty");
    return m;
  }
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Per-instance matrix columns and tint; their pointers are set per draw.
  glBindBuffer(GL_ARRAY_BUFFER, S().instanceVbo);
  for (int a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
  glBindVertexArray(0);
  m.count = static_cast<int>(data.indices.size());
  m.lines = data.lines;
  if (data.boxVertices == data.vertices.size() && !data.boxes.empty())
    m.parts = data.boxes;
  else
    m.parts = {data.Extent()};
  return m;
}

void Renderer::Forget(const Texture* t) {
  State& s = S();
  auto it = s.textures.find(t);
  if (it == s.textures.end()) return;
  if (s.ready && it->second.id) glDeleteTextures(1, &it->second.id);
  s.textures.erase(it);
}

void Renderer::Release(Mesh& m) {
  if (!S().ready) {
    m = {};
    return;
  }
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  m = {};
}

void Renderer::SetSun(const Vec3& direction, const Vec3& color, float ambient) {
  if (glm::length(direction) > 1e-6f) S().sunDir = glm::normalize(direction);
  S().sunColor = color;
  S().ambient = ambient;
}
void Renderer::SetShadowArea(const Vec3& center, float radius) {
  S().shadowCenter = center;
  S().shadowRadius = std::max(1.0f, radius);
}
void Renderer::SetSky(const Vec3& zenith, const Vec3& horizon, const Vec3& ground) {
  S().zenith = zenith, S().horizon = horizon, S().ground = ground;
}

RenderQuality Renderer::QualitySettings(int level) {
  switch (level) {
    case 0: return {512, 0, 0.75f, 1, false};
    case 2: return {2048, 0, 1.0f, 2, true};
    default: return {1024, 0, 0.8f, 1, false};
  }
}
void Renderer::ForceQuality(int level) { S().forced = level < 0 ? -1 : std::min(level, 2); }
int Renderer::ActiveQuality() { return S().forced >= 0 ? S().forced : Quality::Level(); }

void Renderer::BeginFrame(const RenderView& view, int pixelWidth, int pixelHeight) {
  State& s = S();
  s.view = view;
  s.width = std::max(1, pixelWidth);
  s.height = std::max(1, pixelHeight);
  s.instances.clear();
  s.items.clear();
  s.inFrame = true;
}

void Renderer::Draw(const Mesh& mesh, const Instance* instances, int count, const DrawFlags& flags) {
  State& s = S();
  if (!s.inFrame || !mesh.Valid() || count <= 0 || !instances) return;
  s.items.push_back({&mesh, static_cast<int>(s.instances.size()), count, flags});
  s.instances.insert(s.instances.end(), instances, instances + count);
}

void Renderer::EndFrame() {
  State& s = S();
  if (!s.inFrame) return;
  s.inFrame = false;
  if (!s.ready) return;
  const RenderQuality q = QualitySettings(ActiveQuality());
  const int samples = std::min(q.samples, s.maxSamples);
  const int w = std::max(1, static_cast<int>(static_cast<float>(s.width) * q.renderScale + 0.5f));
  const int h = std::max(1, static_cast<int>(static_cast<float>(s.height) * q.renderScale + 0.5f));
  s.stats = {static_cast<int>(s.items.size()), static_cast<int>(s.instances.size())};

  UploadInstances(s);
  const Mat4 lightVP = ShadowPass(s, q);
  if (ScenePass(s, q, lightVP, w, h, samples)) Resolve(s, q, w, h, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, s.width, s.height);
}

Renderer::Stats Renderer::LastFrame() { return S().stats; }
