#pragma once
// The one place the GL API is included; engine headers outside render never see GL.
// The desktop loads it through libepoxy (desktop GL 3.3 or GL ES 3.0); the browser has
// WebGL 2, which is GL ES 3.0, linked directly.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
namespace gl_api {
inline bool IsDesktop() { return false; }
inline int Version() { return 30; }
}  // namespace gl_api
#else
#include <epoxy/gl.h>
namespace gl_api {
inline bool IsDesktop() { return epoxy_is_desktop_gl(); }
inline int Version() { return epoxy_gl_version(); }
}  // namespace gl_api
#endif
