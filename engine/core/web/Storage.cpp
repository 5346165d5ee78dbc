#include "engine/core/Storage.h"

#include <emscripten.h>

// The page mounted the saved folders on IndexedDB; its persist() copies them over in one
// transaction and runs again when a save arrives during a copy.
void storage::Committed() {
  EM_ASM({
    if (Module.elevensPersist) Module.elevensPersist();
  });
}
