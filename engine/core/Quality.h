#pragma once
// The graphics quality level (0 low, 1 medium, 2 high) the renderer reads.
class Quality {
 public:
  static int Level() { return level_; }
  static void SetLevel(int level) { level_ = level < 0 ? 0 : (level > 2 ? 2 : level); }

 private:
  static inline int level_ = 1;
};
