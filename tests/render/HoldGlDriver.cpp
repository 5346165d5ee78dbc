// Mesa's software GL driver leaves a few blocks allocated at exit and is unloaded before
// the leak check runs, so the report shows an "<unknown module>" that no suppression can
// name. Keeping the driver loaded to the end lets engine/app/LeakSuppressions.h name it;
// the game's own allocations are still checked. Only the sanitizer build needs it.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {
[[maybe_unused]] const bool kDriverHeld = [] {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                           "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE)) return true;
  return false;
}();
}  // namespace
#endif
