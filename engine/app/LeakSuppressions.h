#pragma once
// Leaks inside system libraries that the sanitizer build would report at exit: SDL's D-Bus
// connection is kept for the process's life by libdbus itself, and Mesa's software GL
// driver leaves a few blocks after a window closes. The driver is unloaded before the
// leak check runs, so its blocks show as "<unknown module>", which no suppression can
// name: a program that opens windows keeps it loaded to the end. The game's own
// allocations are still checked. A program that includes this once (the test support,
// the game) hands the list to LeakSanitizer; other builds get nothing from it.
#if defined(__SANITIZE_ADDRESS__)
#define ELEVENS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ELEVENS_ASAN 1
#endif
#endif

#ifdef ELEVENS_ASAN
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libgallium\n"; }

namespace leak_check {
inline bool HoldGlDriver() {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                           "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE)) return true;
  return false;
}
}  // namespace leak_check
#else
namespace leak_check {
inline bool HoldGlDriver() { return false; }
}  // namespace leak_check
#endif
