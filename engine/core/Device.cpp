/*
 * Prefers the override; zero counts as one, negatives do not.
 */
#include "engine/core/Device.h"

#include <SDL_cpuinfo.h>

int Device::SystemMemoryMB() { return override_ >= 0 ? override_ : SDL_GetSystemRAM(); }
