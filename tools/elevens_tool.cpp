// elevens-tool: developer helpers for the game's text.
//   elevens-tool krutidev TEXT      the KrutiDev form of Unicode Hindi text
//   elevens-tool word LANG INDEX    a word of the game's table (0 English, 1 Hindi, 2 Bangla)
#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "game/localization/LanguageManager.h"
#include "game/localization/UnicodeToKrutidev.h"

namespace {

constexpr int kBadArgument = 2;

// A whole decimal number; std::nullopt for anything else. Numbers too big for int are
// still numbers, and saturate so the table lookup rejects them.
std::optional<int> ParseInt(const std::string& s) {
  int value = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (s.empty() || ptr != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return s.front() == '-' ? INT_MIN : INT_MAX;
  if (ec != std::errc()) return std::nullopt;
  return value;
}

int PrintWord(const std::string& lang, const std::string& index) {
  const std::optional<int> language = ParseInt(lang);
  const std::optional<int> word = ParseInt(index);
  if (!language) {
    std::cerr << "elevens-tool word: LANG must be a whole number (0 English, 1 Hindi, 2 Bangla), got '" << lang
              << "'\n";
    return kBadArgument;
  }
  if (!word) {
    std::cerr << "elevens-tool word: INDEX must be a whole number from 0 to " << LanguageManager::kWords - 1
              << ", got '" << index << "'\n";
    return kBadArgument;
  }
  // A bare manager: the table needs no scene.
  const LanguageManager words;
  try {
    std::cout << words.returnConvLanguage(*language, *word) << '\n';
  } catch (const std::out_of_range&) {
    std::cerr << "elevens-tool word: no word " << index << " in language " << lang << " (languages 0 to "
              << LanguageManager::kLanguages - 1 << ", words 0 to " << LanguageManager::kWords - 1 << ")\n";
    return kBadArgument;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Developer tools for Elevens' localized text."};
  app.require_subcommand(1);

  std::string text;
  CLI::App* krutidev = app.add_subcommand("krutidev", "Print the KrutiDev form of Unicode Hindi text, as UTF-8.");
  krutidev->add_option("TEXT", text, "Unicode text (UTF-8)")->required();

  std::string lang;
  std::string index;
  CLI::App* word = app.add_subcommand("word", "Print a word of the game's table as the game hands it out.");
  word->add_option("LANG", lang, "language index: 0 English, 1 Hindi, 2 Bangla")->required();
  word->add_option("INDEX", index, "word index, 0 to 16")->required();

  // CLI11 would only say a subcommand is required; name the one it did not know.
  if (argc > 1 && argv[1][0] != '-' && std::string(argv[1]) != "krutidev" && std::string(argv[1]) != "word") {
    std::cerr << "elevens-tool: unknown subcommand '" << argv[1] << "' (known: krutidev, word; see --help)\n";
    return kBadArgument;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help is a success; every refusal (no command, a missing argument) is 2.
    return app.exit(e) == 0 ? 0 : kBadArgument;
  }

  if (krutidev->parsed()) {
    std::cout << UnicodeToKrutidev::UnicodeToKrutiDev(text) << '\n';
    return 0;
  }
  return PrintWord(lang, index);
}
