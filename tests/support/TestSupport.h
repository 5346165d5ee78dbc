#pragma once
// Shared fixtures: a clean engine per test, a private preference folder, and log capture.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

// A temporary folder removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A file-size limit for the scope: write() then fails the way a full disk does, even for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

// Each test starts and ends with Application::Reset (an empty world, every engine system as a
// fresh process has it), quiet captured log, random seed 1 and its own prefs.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Steps `n` frames of `dt` seconds.
  static void Frames(int n, float dt = 0.02f) { Application::RunFrames(n, dt); }
  // Steps frames of `dt` until `seconds` of unscaled time have passed.
  static void Seconds(double seconds, float dt = 0.02f) {
    const int n = static_cast<int>(seconds / dt + 0.5);
    Frames(n, dt);
  }
  TempDir prefsDir_;
};
