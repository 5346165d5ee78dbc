#pragma once
// A font as the widgets know it: which file draws it and how its text is encoded.
// The text renderer attaches glyph atlases to it when drawing starts.
#include <string>

class Font {
 public:
  enum class Encoding {
    Unicode,     // UTF-8 text shaped as Unicode
    KrutiDev,    // 8-bit legacy Hindi codes, written as Windows-1252 characters
    BanglaLegacy // 8-bit legacy Bangla codes, written as Windows-1252 characters
  };
  Font() = default;
  Font(std::string n, std::string f, Encoding e = Encoding::Unicode) : name(std::move(n)), file(std::move(f)), encoding(e) {}
  std::string name;
  std::string file;
  Encoding encoding = Encoding::Unicode;
  // Drawn size against the label's size: evens out fonts whose letters sit small in the em.
  float sizeScale = 1.0f;
};
