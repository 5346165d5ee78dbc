#pragma once
// Screen overlays drawn over every canvas: the frame-time counter and the help card.
#include <functional>
#include <string>
#include <vector>

class Font;

namespace ui {
struct Overlays {
  static inline bool showFrameRate = false;
  static inline bool showHelp = false;
  static inline std::vector<std::string> helpLines;
  // The game's words for a help line, and the font that draws them: called for each line as
  // it is drawn (the player may change the language while the list is up). None: as written.
  static inline std::function<void(std::string& line, const Font*& font)> localiseHelp;
  // The view drawn closer (a narrower lens), for small windows; drawing only.
  static inline bool closeView = false;
  static void Reset() {
    showFrameRate = showHelp = closeView = false;
    helpLines.clear();
    localiseHelp = nullptr;
  }
};
// "16.7 ms (60 fps)" for a frame time in milliseconds.
std::string FormatFrameRate(float milliseconds);

// Frame time averaged over the last half second or so.
class FrameTimer {
 public:
  void Add(float seconds);
  float Milliseconds() const { return ms_; }

 private:
  float sum_ = 0.0f;
  int count_ = 0;
  float ms_ = 0.0f;
};
}  // namespace ui
