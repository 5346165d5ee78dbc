/*
 * Settles the language index of a run that has none stored: the system's codes are matched once,
 * and the result is stored so that later calls return it.
 */
#include "game/localization/FirstRunLanguage.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace first_run {
int LanguageFor(const std::vector<std::string>& preferred) {
  // The list's order decides: "fr", "bn", "en" gives 2, since "fr" matches nothing.
  for (const std::string& code : preferred) {
    if (code == "en") return 0;
    if (code == "hi") return 1;
    if (code == "bn") return 2;
  }
  return 0;
}

int ChooseLanguage(const std::vector<std::string>& preferred) {
  if (Prefs::HasKey("Lang")) return Prefs::GetInt("Lang");
  const int lang = LanguageFor(preferred);
  std::string codes;
  for (const std::string& c : preferred) codes += (codes.empty() ? "" : ",") + c;
  Log::Debug("First run: language " + std::to_string(lang) + " from the system's locales (" +
             (codes.empty() ? std::string("none") : codes) + ")");
  Prefs::SetInt("Lang", lang);
  return lang;
}
}  // namespace first_run
