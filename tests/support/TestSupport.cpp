/*
 * Gives tests scratch folders, a temporary cap on file size and a reset engine, with cleanup in
 * destructors and TearDown.
 */
#include "tests/support/TestSupport.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/app/LeakSuppressions.h"

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "elevens-test-XXXXXX").string();
  // On failure path_ stays empty and the destructor removes nothing.
  if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit r{};
  ::getrlimit(RLIMIT_FSIZE, &r);
  oldSoft_ = r.rlim_cur;
  // By default SIGXFSZ kills the process; ignored, it lets write() fail with EFBIG.
  oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  // Lowering only the soft limit lets the destructor raise it again without privileges.
  r.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit r{};
  ::getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = oldSoft_;
  ::setrlimit(RLIMIT_FSIZE, &r);
  ::signal(SIGXFSZ, oldHandler_);
}

void EngineTest::SetUp() {
  Application::Reset();
  Log::SetEcho(false);
  Log::ClearCapture();
  Random::Seed(1);
  Prefs::Open(prefsDir_.Path());
}

void EngineTest::TearDown() {
  Application::Reset();
  // prefsDir_ outlives TearDown, so its folder is removed after this close.
  Prefs::Close();
}
