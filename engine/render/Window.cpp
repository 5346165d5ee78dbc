// The SDL2 window and its GL context.
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/FixedStep.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/StderrCapture.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/GL.h"

namespace {
// Pumps events before the input system rolls its edges over (Input::BeginFrame is at -100).
class EventPump final : public System {
 public:
  void PollInput() override { Window::PumpEvents(); }
  int Order() const override { return -200; }
};

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  WindowSettings settings;
  bool fullscreen = false;
  bool focus = true;
  WindowPlace normal;  // the last size and position outside full screen
  Uint32 settleUntil = 0;
  int nextId = 1;
  std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners;
  EventPump pump;
  bool pumpAdded = false;
};
WindowState& W() {
  static WindowState w;
  return w;
}

void NoDisplay(const char* why) { Log::Debug(std::string("Window: ") + why); }

// Whether enough of a window at (x, y) would be on some display to be found and moved.
bool OnSomeDisplay(int x, int y, int width, int height) {
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect b{};
    if (SDL_GetDisplayUsableBounds(i, &b) != 0 && SDL_GetDisplayBounds(i, &b) != 0) continue;
    const int visibleW = std::min(x + width, b.x + b.w) - std::max(x, b.x);
    const int visibleH = std::min(y + height, b.y + b.h) - std::max(y, b.y);
    // The title bar's end of the window must be on screen.
    if (visibleW >= 64 && visibleH >= 32 && y >= b.y && y < b.y + b.h - 32) return true;
  }
  return false;
}

// The size and position a window goes back to outside full screen. SDL reports the
// full-screen size for a while after leaving it, so that moment is skipped.
void NoteNormalPlace(WindowState& w) {
  if (!w.window || w.fullscreen || SDL_GetTicks() < w.settleUntil) return;
  const Uint32 f = SDL_GetWindowFlags(w.window);
  if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
  SDL_GetWindowPosition(w.window, &w.normal.x, &w.normal.y);
  SDL_GetWindowSize(w.window, &w.normal.width, &w.normal.height);
}

SDL_GLContext MakeContext(SDL_Window* win) {
  // Desktop GL 3.3 core first, then GL ES 3.0 (the shaders compile as either).
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  if (SDL_GLContext c = SDL_GL_CreateContext(win)) return c;
  Log::Debug(std::string("Window: no GL 3.3 core context: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  return SDL_GL_CreateContext(win);
}
}  // namespace

bool Window::Open(const WindowSettings& settings) {
  WindowState& w = W();
  if (w.window) return true;
  // Without a display the window system's libraries print their own complaints; the log
  // keeps them and the player reads the game's one line.
  int videoInit = -1;
  stderr_capture::ToLog("Window: ", stderr_capture::Around([&] { videoInit = SDL_InitSubSystem(SDL_INIT_VIDEO); }));
  if (videoInit != 0) {
    NoDisplay(SDL_GetError());
    return false;
  }
  // SDL falls back to drivers that draw nowhere (offscreen, a bare console) when there is
  // no display; a game nobody can see must say so instead of running.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "x11" && driver != "wayland" && driver != "emscripten" && !std::getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    NoDisplay(("no window system (video driver '" + driver + "')").c_str());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The 3D scene is drawn in the renderer's own target; the window holds the finished
  // picture and the UI, which need no depth (software GL would keep a buffer for it).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (settings.x != WindowSettings::kCentered && settings.y != WindowSettings::kCentered &&
      OnSomeDisplay(settings.x, settings.y, settings.width, settings.height)) {
    x = settings.x;
    y = settings.y;
  }
  w.window = SDL_CreateWindow(settings.title.c_str(), x, y, std::max(1, settings.width), std::max(1, settings.height),
                              flags);
  if (!w.window) {
    NoDisplay(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  w.context = MakeContext(w.window);
  bool ok = w.context != nullptr;
  if (ok) {
    const int version = gl_api::Version();
    ok = gl_api::IsDesktop() ? version >= 33 : version >= 30;
    if (!ok) Log::Debug("Window: GL version " + std::to_string(version) + " is too old");
  } else {
    Log::Debug(std::string("Window: no GL context: ") + SDL_GetError());
  }
  if (!ok) {
    if (w.context) SDL_GL_DeleteContext(w.context);
    SDL_DestroyWindow(w.window);
    w.window = nullptr;
    w.context = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    NoDisplay("no OpenGL 3.3");
    return false;
  }
  // Some drivers (GLX on Xvfb) cannot change the swap interval; that is harmless.
  if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0)
    Log::Debug(std::string("Window: swap interval not set: ") + SDL_GetError());
  w.settings = settings;
  w.fullscreen = settings.fullscreen;
  w.normal = {x == SDL_WINDOWPOS_CENTERED ? WindowSettings::kCentered : x,
              y == SDL_WINDOWPOS_CENTERED ? WindowSettings::kCentered : y, settings.width, settings.height, false};
  w.settleUntil = 0;
  NoteNormalPlace(w);
  w.focus = !settings.hidden;
  if (!w.pumpAdded) {
    World::Get().AddSystem(&w.pump);
    w.pumpAdded = true;
  }
  Log::Debug(std::string("Window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
             reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return true;
}

void Window::Close() {
  WindowState& w = W();
  if (w.pumpAdded) {
    World::Get().RemoveSystem(&w.pump);
    w.pumpAdded = false;
  }
  if (!w.window) return;
  SDL_GL_DeleteContext(w.context);
  SDL_DestroyWindow(w.window);
  w.window = nullptr;
  w.context = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::IsOpen() { return W().window != nullptr; }

int Window::PixelWidth() {
  int pw = 0, ph = 0;
  if (W().window) SDL_GL_GetDrawableSize(W().window, &pw, &ph);
  return pw;
}
int Window::PixelHeight() {
  int pw = 0, ph = 0;
  if (W().window) SDL_GL_GetDrawableSize(W().window, &pw, &ph);
  return ph;
}

bool Window::SetIcon(const std::vector<unsigned char>& rgba, int size) {
  WindowState& w = W();
  if (!w.window || size <= 0 || rgba.size() != static_cast<size_t>(size) * static_cast<size_t>(size) * 4) return false;
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), size, size, 32,
                                                      size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Debug(std::string("Window: icon not set: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(w.window, s);
  SDL_FreeSurface(s);
  return true;
}

void Window::SetFullscreen(bool on) {
  WindowState& w = W();
  if (!w.window || on == w.fullscreen) return;
  if (on) NoteNormalPlace(w);
  if (SDL_SetWindowFullscreen(w.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Debug(std::string("Window: fullscreen change failed: ") + SDL_GetError());
    return;
  }
  w.fullscreen = on;
  if (!on) w.settleUntil = SDL_GetTicks() + 750;
}
bool Window::IsFullscreen() { return W().fullscreen; }

WindowPlace Window::Place() {
  WindowState& w = W();
  WindowPlace p = w.normal;
  p.fullscreen = w.fullscreen;
  return p;
}
bool Window::HasFocus() { return W().focus; }

int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  WindowState& w = W();
  const int id = w.nextId++;
  w.listeners.emplace_back(id, std::move(listener));
  return id;
}
void Window::RemoveEventListener(int id) {
  std::erase_if(W().listeners, [id](const auto& l) { return l.first == id; });
}

void Window::PumpEvents() {
  WindowState& w = W();
  if (!w.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) Application::Quit();
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) w.focus = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) w.focus = false;
      if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) NoteNormalPlace(w);
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) SetFullscreen(!w.fullscreen);
    }
    // A listener may add or remove listeners: call a snapshot.
    const auto snapshot = w.listeners;
    for (const auto& l : snapshot) l.second(e);
  }
}

void Window::Present() {
  if (!W().window) return;
  SDL_GL_SwapWindow(W().window);
  platform::FramePresented();
}

bool Window::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
  width = PixelWidth();
  height = PixelHeight();
  if (!W().window || width <= 0 || height <= 0) return false;
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom-up.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    unsigned char* a = rgba.data() + static_cast<size_t>(y) * row;
    unsigned char* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return glGetError() == GL_NO_ERROR;
}

int Window::DisplayRate() {
  SDL_DisplayMode mode{};
  WindowState& w = W();
  if (w.window && SDL_GetWindowDisplayMode(w.window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

Window::LoopStats Window::RunLoop(double step, const std::function<bool()>& simulate,
                                  const std::function<bool()>& afterDraw) {
  // Present is called here, after the whole drawn frame (3D at Render order 0, UI at 100).
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto seconds = [freq](Uint64 a, Uint64 b) { return static_cast<double>(b - a) / freq; };
  // Faster than real time, the steps come that much closer together, and as many more may
  // be caught up in one go.
  const int speed = std::max(1, W().settings.simulationSpeed);
  FixedStep clock(step / speed, 10 * speed);
  LoopStats stats;
  const Uint64 begin = SDL_GetPerformanceCounter();
  Uint64 last = begin, lastDraw = begin;
  bool going = true;
  // The first frame is due at once, so the window shows the scene without waiting.
  int due = 1;
  while (going && W().window && !Application::QuitRequested()) {
    for (int i = 0; i < due && going; ++i) {
      going = simulate() && !Application::QuitRequested();
      ++stats.simulated;
    }
    stats.mostPerDraw = std::max(stats.mostPerDraw, due);
    if (!going) break;
    // Every drawn frame places the moving things between the last two simulation states by
    // the share of a step that has passed since the last one, so the picture moves at the
    // display's rate, not the simulation's.
    const Uint64 drawStart = SDL_GetPerformanceCounter();
    Time::SetDrawInterval(static_cast<float>(seconds(lastDraw, drawStart)));
    lastDraw = drawStart;
    Time::SetDrawFraction(static_cast<float>(clock.Alpha()));
    Application::Draw();
    Present();
    ++stats.drawn;
    Time::SetDrawFraction(1.0f);
    if (afterDraw && !afterDraw()) break;
    // The drawing rate: the one asked for, else the display's. With vsync Present already
    // waited for the display; the wait here ends a little early so it never costs a refresh
    // (and still holds the rate where vsync is not honoured, as on Xvfb).
    int rate = W().settings.drawRate;
    if (rate <= 0) {
      rate = DisplayRate();
      if (const int target = Time::TargetFrameRate(); target > 0) rate = std::min(rate, target);
    }
    double wait = 1.0 / std::max(1, rate) - seconds(drawStart, SDL_GetPerformanceCounter());
    if (W().settings.vsync) wait -= 0.002;
    if (wait > 0.0) {
      const Uint64 until = SDL_GetPerformanceCounter() + static_cast<Uint64>(wait * freq);
      if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.0015) * 1000.0));
      while (SDL_GetPerformanceCounter() < until) {
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    due = clock.Advance(seconds(last, now));
    last = now;
  }
  stats.seconds = seconds(begin, SDL_GetPerformanceCounter());
  stats.dropped = clock.Dropped();
  return stats;
}
