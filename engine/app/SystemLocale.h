#pragma once
// The languages the user asked the system for, most wanted first.
#include <string>
#include <vector>

namespace system_locale {
// Lower-case language codes ("hi", "bn", "en", ...) from SDL_GetPreferredLocales (on
// Linux: $LANG, then the list in $LANGUAGE); empty when none is set.
std::vector<std::string> PreferredLanguages();
}  // namespace system_locale
