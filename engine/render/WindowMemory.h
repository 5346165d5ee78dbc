#pragma once
// The window's size, position and full-screen state kept across runs in the preferences
// ("WindowWidth", "WindowHeight", "WindowX", "WindowY", "FullScreen").
#include "engine/render/Window.h"

namespace window_memory {
// Puts the remembered place into `settings`; the size only when `keepSize` is false (a
// size given on the command line wins). Values that make no sense are ignored.
void Restore(WindowSettings& settings, bool keepSize);
// Stores the place in one write; false when it could not be saved.
bool Remember(const WindowPlace& place);
}  // namespace window_memory
