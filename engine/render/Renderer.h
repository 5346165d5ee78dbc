#pragma once
// The forward renderer: a sky gradient, one sun with one shadow map, flat-shaded coloured
// meshes drawn with per-instance matrices and tints, and transparent lines. A frame is
// queued with Draw between BeginFrame and EndFrame, then drawn in passes: shadow, sky,
// opaque, the ground's shadows, sky, transparent, and resolved into the window's framebuffer.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

class Texture;

// A mesh on the GPU. Plain handles; Renderer::Release frees them.
struct Mesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int count = 0;
  bool lines = false;
  // Boxes round its parts (the boxes it was built of, else one round it all): where a
  // caster's shadow on the ground can be.
  std::vector<Bounds> parts;
  bool Valid() const { return vao != 0 && count > 0; }
};

struct Instance {
  Mat4 model{1.0f};
  Vec4 tint{1.0f};  // multiplies the vertex colour; alpha below 1 needs DrawFlags::blend
};

struct DrawFlags {
  bool castShadow = true;
  bool cull = true;     // back faces culled
  bool unlit = false;   // vertex colour as is (lines, effects)
  bool blend = false;   // drawn after every opaque mesh, alpha-blended, no depth writes
  // Lit, darkened where the sun's shadow map says. Off for surfaces no caster's shadow
  // reaches: they skip the per-pixel shadow lookups.
  bool shadowed = true;
  // A shadowed, upward-facing surface at ground level (the ground, its markings): drawn
  // unshadowed, then darkened once a pixel under the boxes the casters' shadows can fill,
  // so only those pixels look the shadow up. Needs a stencil buffer, else per pixel.
  bool ground = false;
  // Multiplies the colour by this texture at the vertices' uv (a material's main texture).
  // Lit, its pixels under 0.3 alpha are left out (a row of figures on one quad).
  const Texture* texture = nullptr;
};

struct RenderView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 eye{0.0f};
};

// What each quality level changes.
struct RenderQuality {
  int shadowSize;    // shadow map texels per side
  int samples;       // MSAA samples (0: none)
  float renderScale; // 3D scene resolution relative to the window
  int shadowTaps;    // PCF kernel width; each tap is already a 2x2 filtered compare
  bool edgeFilter;   // edges smoothed after drawing (the scene goes through a texture)
};

class Renderer {
 public:
  // Needs a current GL context. False (with a log line) when the shaders do not build.
  static bool Init();
  static void Shutdown();
  static bool Ready();

  static Mesh Upload(const MeshData& data);
  // Drops the GPU copy of a texture that is about to go (it is uploaded again if drawn).
  static void Forget(const Texture* texture);
  static void Release(Mesh& mesh);

  // Sun: direction the light travels (pointing down), and the ground area its shadow covers.
  static void SetSun(const Vec3& direction, const Vec3& color, float ambient);
  static void SetShadowArea(const Vec3& center, float radius);
  static void SetSky(const Vec3& zenith, const Vec3& horizon, const Vec3& ground);

  // Quality level 0..2 (engine/core/Quality.h unless forced), and the settings it means.
  static RenderQuality QualitySettings(int level);
  static void ForceQuality(int level);  // -1: follow Quality::Level()
  static int ActiveQuality();

  static void BeginFrame(const RenderView& view, int pixelWidth, int pixelHeight);
  static void Draw(const Mesh& mesh, const Instance* instances, int count, const DrawFlags& flags = {});
  static void Draw(const Mesh& mesh, const Instance& instance, const DrawFlags& flags = {}) {
    Draw(mesh, &instance, 1, flags);
  }
  static void EndFrame();

  // Counters of the last frame, for benchmarks.
  struct Stats {
    int draws = 0;
    int instances = 0;
  };
  static Stats LastFrame();
};

// Perspective projection for this engine's frame (left-handed, GL depth -1..1).
Mat4 PerspectiveProjection(float fovYDegrees, float aspect, float nearZ, float farZ);
// View matrix of a camera at `position` with rotation `rotation` (looking along its +z).
Mat4 ViewFromPose(const Vec3& position, const Quat& rotation);
