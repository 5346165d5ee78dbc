#pragma once
// Decodes a PNG or JPEG held in memory to RGBA8 pixels, top row first. Other formats,
// broken data and pictures larger than the limit are refused with a reason.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

bool DecodeImage(std::string_view bytes, DecodedImage& out, std::string* error, int maxSide = 2048);
