#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/Window.h"
#include "engine/uidraw/UiRenderer.h"

namespace {
UiRenderer& WindowUi() {
  static UiRenderer renderer;
  return renderer;
}
bool installed = false;
}  // namespace

const UiRenderer* ui::WindowRenderer() { return installed ? &WindowUi() : nullptr; }

void ui::InstallOnWindow() {
  if (installed) return;
  installed = true;
  UiRenderer& renderer = WindowUi();
  renderer.SetViewportSource([] { return std::pair<int, int>(Window::PixelWidth(), Window::PixelHeight()); });
  World::Get().AddSystem(&renderer);
  PlayerInput& input = PlayerInput::Get();
  // Pads: once the controller subsystem runs, SDL announces each one (those plugged in
  // already too) with a device-added event, which opens it; without it no pad is seen.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Debug(std::string("Input: no game controllers: ") + SDL_GetError());
  Window::AddEventListener([&input](const SDL_Event& e) {
    // Mouse coordinates are in window points, which may differ from pixels.
    Uint32 id = 0;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) id = e.button.windowID;
    else if (e.type == SDL_MOUSEMOTION) id = e.motion.windowID;
    if (id != 0) {
      if (SDL_Window* w = SDL_GetWindowFromID(id)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        input.SetScreenSize(static_cast<float>(ww), static_cast<float>(wh));
      }
    }
    input.HandleEvent(e);
  });
}
