#pragma once
// A hidden window with the renderer running, for the suites that draw; false (and nothing
// left open) when there is no display or no GL 3.3 there.
#include <cstdlib>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

inline bool OpenHiddenGlWindow(int width = 1280, int height = 720) {
  if (!std::getenv("DISPLAY")) return false;
  WindowSettings ws;
  ws.width = width;
  ws.height = height;
  ws.hidden = true;
  ws.vsync = false;
  if (!Window::Open(ws)) return false;
  if (!Renderer::Init()) {
    Window::Close();
    return false;
  }
  return true;
}
