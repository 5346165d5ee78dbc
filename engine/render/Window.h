#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (shaders written in the subset
// that also compiles as GLSL ES 3.00). Owns the SDL event pump and hands every event to
// the listeners (UI, input), then runs the frame loop.
#include <functional>
#include <string>
#include <vector>

union SDL_Event;

struct WindowSettings {
  static constexpr int kCentered = -0x7fffffff;
  std::string title = "Elevens";
  int width = 1280;
  int height = 720;
  int x = kCentered, y = kCentered;  // a place on screen; one off every display is centred
  bool vsync = true;
  bool fullscreen = false;
  bool hidden = false;  // off-screen runs (screenshots under Xvfb)
  int drawRate = 0;     // drawn frames a second; 0: the display's refresh rate
  // Simulation steps per step of real time: above 1 the game runs that many times faster
  // than real time (a watched match, a test), still drawing every frame it can.
  int simulationSpeed = 1;
};

// Where the window is: its size and position when not full screen (x and y may be
// WindowSettings::kCentered when it has only been seen full screen), and whether it is.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
};

class Window {
 public:
  // False (and the reason in the log) when there is no display or no GL 3.3.
  static bool Open(const WindowSettings& settings);
  static void Close();
  static bool IsOpen();
  // Drawable size in pixels (high-DPI aware) and the window's size in screen points.
  static int PixelWidth();
  static int PixelHeight();
  // The window's icon: RGBA8 pixels, `size` x `size`, top row first. False when refused.
  static bool SetIcon(const std::vector<unsigned char>& rgba, int size);
  static void SetFullscreen(bool on);
  static bool IsFullscreen();
  static WindowPlace Place();
  static bool HasFocus();
  // Listeners get every SDL event, in the order they were added; returns an id for removal.
  static int AddEventListener(std::function<void(const SDL_Event&)> listener);
  static void RemoveEventListener(int id);
  // Pumps events (PollInput time) and swaps buffers after rendering.
  static void PumpEvents();
  static void Present();
  // Reads the last rendered frame as RGBA8, top row first.
  static bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);
  struct LoopStats {
    long long simulated = 0, drawn = 0;
    double seconds = 0.0;
    int mostPerDraw = 0;    // simulation frames run before one drawn frame, at most
    double dropped = 0.0;   // real seconds of stalls the simulation did not catch up
  };
  // Until quit, until `simulate` returns false or until `afterDraw` does: as many simulation
  // frames of `step` seconds as real time asks for (each one calls `simulate`, which polls
  // the input), then one drawn frame placed between the last two of them
  // (Time::DrawFraction). Draws at the settings' drawRate, else at the display's refresh
  // rate (vsync, when honoured, paces it too) but never faster than Time::TargetFrameRate.
  // With the settings' simulationSpeed N, N steps fall due in each `step` of real time.
  static LoopStats RunLoop(double step, const std::function<bool()>& simulate,
                           const std::function<bool()>& afterDraw = {});
  // The refresh rate of the window's display (60 when it cannot tell).
  static int DisplayRate();
};
