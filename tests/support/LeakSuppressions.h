#pragma once
// Leaks inside system libraries that the sanitizer build would report at exit: SDL's D-Bus
// connection is kept for the process's life by libdbus itself, and Mesa's software GL
// driver leaves a few blocks after a window closes (the window tests keep it loaded so
// that it can be named: tests/render/HoldGlDriver.cpp). A program that includes
// this once (the test support, the game) hands the list to LeakSanitizer.
#if defined(__SANITIZE_ADDRESS__)
#define ELEVENS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ELEVENS_ASAN 1
#endif
#endif

#ifdef ELEVENS_ASAN
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libgallium\n"; }
#endif
