#pragma once
// Writing captured frames to disk.
#include <string>
#include <vector>

// RGBA8 pixels, top row first, as a PNG file (replaced whole, every write checked).
// False with `*error` (when given) set to the reason when it cannot be written.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string* error = nullptr);
