#pragma once
// The language of a first run: taken from the system's locales before anyone is asked.
#include <string>
#include <vector>

namespace first_run {
// 0 English, 1 Hindi, 2 Bangla: the first of the `preferred` language codes the game
// speaks ("hi" and "bn" give Hindi and Bangla), else English.
int LanguageFor(const std::vector<std::string>& preferred);
// When no "Lang" is stored yet, stores LanguageFor(preferred). Returns the stored language.
int ChooseLanguage(const std::vector<std::string>& preferred);
}  // namespace first_run
