#include "engine/dyn/Library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace dyn {
namespace {
constexpr int kCount = static_cast<int>(sizeof(kAll) / sizeof(kAll[0]));
// The sonames the build found (cmake/Dependencies.cmake reads them from the libraries).
constexpr const char* kNames[kCount] = {ELEVENS_SONAME_SDL2,     ELEVENS_SONAME_MIXER,      ELEVENS_SONAME_FREETYPE,
                                        ELEVENS_SONAME_HARFBUZZ, ELEVENS_SONAME_FONTCONFIG, ELEVENS_SONAME_CURL};

[[noreturn]] void Fail(const char* what, const char* lib, const char* why) {
  std::fprintf(stderr, "elevens: cannot %s %s: %s\n", what, lib, why ? why : "unknown error");
  std::fflush(stderr);
  std::_Exit(127);
}

void* Handle(Lib lib) {
  static std::mutex mutex;
  static void* handles[kCount] = {};
  const int i = static_cast<int>(lib);
  std::lock_guard<std::mutex> lock(mutex);
  if (!handles[i]) {
    // Kept to the end of the process: their objects (the window, the sound device) may
    // outlive any one user, and Mesa's leak suppressions name them.
    handles[i] = dlopen(kNames[i], RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handles[i]) Fail("load", kNames[i], dlerror());
  }
  return handles[i];
}
}  // namespace

const char* SoName(Lib lib) { return kNames[static_cast<int>(lib)]; }

void* Symbol(Lib lib, const char* name) {
  void* handle = Handle(lib);
  dlerror();
  void* f = dlsym(handle, name);
  if (!f) Fail("find", name, dlerror());
  return f;
}

bool Loaded(Lib lib) {
  void* h = dlopen(SoName(lib), RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);  // only the reference NOLOAD took
  return h != nullptr;
}
}  // namespace dyn
