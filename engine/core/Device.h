#pragma once
// Facts about the machine the game runs on.
class Device {
 public:
  // Memory of the machine in megabytes (SDL's figure), or the value a test set.
  static int SystemMemoryMB();
  // Tests pretend to be a machine with this much memory; a negative value ends that.
  static void OverrideSystemMemoryMB(int megabytes) { override_ = megabytes; }

 private:
  static inline int override_ = -1;
};
