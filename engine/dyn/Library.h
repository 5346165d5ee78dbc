#pragma once
// The system libraries that only a window, sound, text or picture downloads need are opened
// the first time one of their functions is called, not when the program starts: a headless
// match never loads them, nor the hundred libraries they bring with them. Each function the
// game uses is defined in this folder with its header's own declaration (the compiler holds
// the two together) and forwards to the library's.
namespace dyn {
enum class Lib { kSdl2, kMixer, kFreetype, kHarfbuzz, kFontconfig, kCurl };
inline constexpr Lib kAll[] = {Lib::kSdl2, Lib::kMixer, Lib::kFreetype, Lib::kHarfbuzz, Lib::kFontconfig, Lib::kCurl};

// The library's file name as the loader looks it up (its soname).
const char* SoName(Lib lib);
// The library's `name`, opening the library first if need be. A library or function that
// cannot be had is a message on standard error and exit status 127, as the loader's own
// refusal at start would have been.
void* Symbol(Lib lib, const char* name);
// Whether the library is in the process (opened here or by anything else).
bool Loaded(Lib lib);
}  // namespace dyn

// Defines `name` with the parameters its header declares, forwarding to the library's own.
#define ELEVENS_DYN(lib, ret, name, params, args)                                             \
  extern "C" ret name params {                                                                 \
    static const auto real = reinterpret_cast<decltype(&name)>(dyn::Symbol(dyn::Lib::lib, #name)); \
    return real args;                                                                          \
  }
