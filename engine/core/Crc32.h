#pragma once
// CRC-32 (IEEE) of a line of a saved file, so a damaged line is told from a good one.
#include <cstdint>
#include <string_view>

inline uint32_t Crc32(std::string_view s) {
  uint32_t c = 0xffffffffu;
  for (unsigned char ch : s) {
    c ^= ch;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}
