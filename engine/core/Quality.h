#pragma once
// The graphics quality level (0 low, 1 medium, 2 high) the renderer reads.
class Quality {
 public:
  static int Level() { return level_; }
  static void SetLevel(int level) { level_ = level < 0 ? 0 : (level > 2 ? 2 : level); }
  static void Reset() { level_ = kDefault; }
  static constexpr int kDefault = 1;

 private:
  static inline int level_ = kDefault;
};
