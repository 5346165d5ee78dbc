/*
 * Fills an RGBA buffer with one opaque colour and has stb_image_write pass the encoded bytes to a
 * callback that gathers them in a string, so no file is needed.
 */
#pragma once
// Small pictures encoded in memory for download and decode tests.
#include <cstdint>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace test_pictures {
enum class Format { Png, Jpeg, Bmp };
// A picture of one colour.
inline std::string Encoded(Format format, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  std::string out;
  // stb may call this several times for one picture, so it appends; capturing nothing, it converts
  // to a C function pointer.
  const auto append = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size));
  };
  // The last argument is the row stride in bytes: 12 for a width of 3.
  if (format == Format::Png) stbi_write_png_to_func(append, &out, w, h, 4, px.data(), w * 4);
  if (format == Format::Jpeg) stbi_write_jpg_to_func(append, &out, w, h, 4, px.data(), 95);
  if (format == Format::Bmp) stbi_write_bmp_to_func(append, &out, w, h, 4, px.data());
  return out;
}
inline std::string Png(int w, int h, uint8_t r, uint8_t g, uint8_t b) { return Encoded(Format::Png, w, h, r, g, b); }
}  // namespace test_pictures
