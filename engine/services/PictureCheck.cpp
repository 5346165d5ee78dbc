#include "engine/services/PictureCheck.h"

#include <cstddef>
#include <cstdint>

bool JpegTablesFit(std::string_view bytes, std::string* why) {
  // Past the end reads 0, as the decoder's own reader does.
  const auto at = [&](size_t i) { return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : uint8_t{0}; };
  // The decoder takes fill bytes before the start marker too.
  size_t start = 0;
  if (at(0) != 0xFF) return true;
  while (start < bytes.size() && at(start) == 0xFF) ++start;
  if (at(start) != 0xD8) return true;
  // Every table marker anywhere, whatever segment it seems to sit in: a stray one inside
  // other data costs at most a refusal of a broken file, a missed one a write out of bounds.
  for (size_t i = start; i + 1 < bytes.size(); ++i) {
    if (at(i) != 0xFF || at(i + 1) != 0xC4) continue;
    // Tables while the segment's length says more follow, read as the decoder reads
    // them (past the segment if it is short): a class and id byte, 16 counts, symbols.
    long left = ((static_cast<long>(at(i + 2)) << 8) | at(i + 3)) - 2;
    size_t t = i + 4;
    while (left > 0 && t < bytes.size()) {
      size_t codes = 0;
      for (size_t k = 1; k <= 16; ++k) codes += at(t + k);
      if (codes > 256) {
        if (why) *why = "a Huffman table of " + std::to_string(codes) + " codes (at most 256)";
        return false;
      }
      t += 17 + codes;
      left -= 17 + static_cast<long>(codes);
    }
  }
  return true;
}

std::string WithoutEmptyPngData(std::string_view bytes) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, 8) != kSignature) return std::string(bytes);
  const auto u32 = [&](size_t i) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 2])) << 8) | static_cast<uint8_t>(bytes[i + 3]);
  };
  std::string out(kSignature);
  size_t pos = 8;
  // Chunk by chunk: length, type, data, CRC; a chunk that runs past the end stays as it is.
  while (pos + 12 <= bytes.size()) {
    const uint32_t length = u32(pos);
    if (length > bytes.size() - pos - 12) break;
    const bool emptyData = length == 0 && bytes.substr(pos + 4, 4) == "IDAT";
    if (!emptyData) out.append(bytes.substr(pos, 12 + length));
    pos += 12 + length;
  }
  out.append(bytes.substr(pos));
  return out;
}
