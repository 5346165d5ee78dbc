#include "engine/core/Device.h"

#if defined(__EMSCRIPTEN__)
#include <SDL_cpuinfo.h>
#else
#include <unistd.h>
#endif

int Device::SystemMemoryMB() {
  if (override_ >= 0) return override_;
#if defined(__EMSCRIPTEN__)
  return SDL_GetSystemRAM();
#else
  // What SDL would say, without opening SDL for it: a headless run never needs that library.
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024)) : 0;
#endif
}
