/*
 * Encodes RGBA pixels to a PNG held in memory, then hands the bytes over for writing, so a failed
 * encode leaves the file at the path untouched.
 */
#include "engine/render/ImageFile.h"

#include <stb_image_write.h>

#include "engine/core/OutputFile.h"

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string* error) {
  // Widened to size_t before multiplying, so the product cannot overflow int; a 2x2 picture needs
  // 16 bytes, and surplus bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "no picture to write";
    return false;
  }
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
    if (error) *error = "the picture could not be encoded";
    return false;
  }
  return output_file::Write(path, png, error);
}
