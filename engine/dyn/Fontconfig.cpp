// Fontconfig: the installed fonts.
#include <fontconfig/fontconfig.h>

#include <cstdarg>

#include "engine/dyn/Library.h"

// Each entry gives the library, the return type, the function, its parameters and the arguments to
// pass on.
ELEVENS_DYN(kFontconfig, void, FcConfigDestroy, (FcConfig *config), (config))
ELEVENS_DYN(kFontconfig, FcFontSet *, FcFontList, (FcConfig *config, FcPattern *p, FcObjectSet *os), (config, p, os))
ELEVENS_DYN(kFontconfig, void, FcFontSetDestroy, (FcFontSet *s), (s))
ELEVENS_DYN(kFontconfig, FcConfig *, FcInitLoadConfigAndFonts, (void), ())
ELEVENS_DYN(kFontconfig, void, FcObjectSetDestroy, (FcObjectSet *os), (os))
ELEVENS_DYN(kFontconfig, FcPattern *, FcPatternCreate, (void), ())
ELEVENS_DYN(kFontconfig, void, FcPatternDestroy, (FcPattern *p), (p))
ELEVENS_DYN(kFontconfig, FcResult, FcPatternGetString, (const FcPattern *p, const char *object, int n, FcChar8 * *s), (p, object, n, s))

// A list ended by a null name: built from the library's own steps, which take no list.
extern "C" FcObjectSet* FcObjectSetBuild(const char* first, ...) {
  using Create = FcObjectSet* (*)();
  using Add = FcBool (*)(FcObjectSet*, const char*);
  // Looked up once, on the first call. dyn::Symbol ends the process when a name is missing, so
  // neither pointer needs a null check.
  static const auto create = reinterpret_cast<Create>(dyn::Symbol(dyn::Lib::kFontconfig, "FcObjectSetCreate"));
  static const auto add = reinterpret_cast<Add>(dyn::Symbol(dyn::Lib::kFontconfig, "FcObjectSetAdd"));
  FcObjectSet* set = create();
  if (!set) return nullptr;
  va_list names;
  va_start(names, first);
  // The names "family", "file" and then null add two entries; a null first name gives an empty
  // set.
  for (const char* name = first; name; name = va_arg(names, const char*))
    if (!add(set, name)) {
      // A partly filled set is not handed out: the caller gets null, as when creation fails.
      FcObjectSetDestroy(set);
      set = nullptr;
      break;
    }
  va_end(names);
  return set;
}
