#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Rewrites Unicode Devanagari into the KrutiDev font encoding: the short-i sign moves in
// front of its consonant cluster, the reph behind its syllable, and every letter, conjunct,
// sign, digit and punctuation mark becomes its KrutiDev code. KrutiDev codes are carried as
// the Unicode characters of their Windows-1252 bytes. The work is done on UTF-16 code units;
// the std::string overloads take and give UTF-8 (malformed bytes read as U+FFFD).
class UnicodeToKrutidev {
 public:
  static constexpr std::size_t kTableSize = 170;

  UnicodeToKrutidev() = default;

  static std::string UnicodeToKrutiDev(const std::string& unicode_substring);
  static std::u16string UnicodeToKrutiDev(std::u16string_view unicode_substring);

  // Source with its first occurrence of Find replaced by Replace; Source unchanged when
  // Find does not occur.
  static std::string ReplaceFirstOccurrence(const std::string& Source, const std::string& Find,
                                            const std::string& Replace);
  static std::u16string ReplaceFirstOccurrence(std::u16string_view Source, std::u16string_view Find,
                                               std::u16string_view Replace);

  // Entry k of array_one is replaced by entry k of array_two, in this order: longer
  // sequences come before their parts, and sources that are also outputs of later
  // entries come first so nothing is converted twice.
  static const std::array<std::u16string_view, kTableSize> array_one;
  static const std::array<std::u16string_view, kTableSize> array_two;
};
