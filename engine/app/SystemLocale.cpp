/*
 * Copies SDL's preferred languages, in order, into lower-case strings.
 */
#include "engine/app/SystemLocale.h"

#include <SDL.h>

#include <cctype>

namespace system_locale {
std::vector<std::string> PreferredLanguages() {
  std::vector<std::string> out;
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return out;
  // An entry with a null language ends the list.
  for (const SDL_Locale* l = list; l->language; ++l) {
    std::string code = l->language;
    // std::tolower is undefined for negative char values, hence the cast.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.push_back(code);
  }
  SDL_free(list);
  return out;
}
}  // namespace system_locale
