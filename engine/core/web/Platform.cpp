/*
 * Tells the hosting page, through Emscripten's Module object, about presented frames and the exit
 * status.
 */
#include "engine/core/Platform.h"

#include <emscripten.h>

void platform::FramePresented() {
  EM_ASM({ Module.elevensFrames = (Module.elevensFrames || 0) + 1; });
}

void platform::ProgramEnded(int status) {
  EM_ASM({
    if (Module.elevensEnded) Module.elevensEnded($0);
  }, status);
}
