#pragma once
// A font as the widgets know it: which file draws it and how its text is encoded.
// The text renderer attaches glyph atlases to it when drawing starts.
#include <string>

#include "engine/text/FontFiles.h"

class Font {
 public:
  enum class Encoding {
    Unicode,     // UTF-8 text shaped as Unicode
    KrutiDev,    // 8-bit legacy Hindi codes, written as Windows-1252 characters
    BanglaLegacy // 8-bit legacy Bangla codes, written as Windows-1252 characters
  };
  Font() = default;
  Font(std::string n, std::string f, Encoding e = Encoding::Unicode) : name(std::move(n)), file(std::move(f)), encoding(e) {}
  // A font looked up when text is first shaped with it: a run that draws no text never pays
  // for fontconfig's listing.
  Font(std::string n, const font_files::Wanted& w, Encoding e = Encoding::Unicode)
      : name(std::move(n)), encoding(e), wanted_(&w) {}
  std::string name;
  // Read through File() for a font that is looked up on first use.
  mutable std::string file;
  Encoding encoding = Encoding::Unicode;
  // Drawn size against the label's size: evens out fonts whose letters sit small in the em.
  float sizeScale = 1.0f;

  const std::string& File() const {
    if (wanted_) {
      file = font_files::Path(*wanted_);
      wanted_ = nullptr;
    }
    return file;
  }

 private:
  mutable const font_files::Wanted* wanted_ = nullptr;
};
