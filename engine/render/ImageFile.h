#pragma once
// Writing captured frames to disk.
#include <string>
#include <vector>

// RGBA8 pixels, top row first. False when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);
