/*
 * Both hooks are empty here: the desktop has no page to tell.
 */
#include "engine/core/Platform.h"

void platform::FramePresented() {}
void platform::ProgramEnded(int) {}
