#pragma once
// A look at a picture before the decoder reads it, for what the decoder does not survive:
// a JPEG Huffman table that claims more than 256 codes makes it write past its arrays, and
// an empty PNG data chunk first has it copy from a null buffer.
#include <string>
#include <string_view>

// True for data that is not a JPEG at all, or a JPEG whose every Huffman table fits;
// false with `*why` set otherwise.
bool JpegTablesFit(std::string_view bytes, std::string* why);
// A PNG without its empty IDAT chunks (they hold nothing); other data as it is.
std::string WithoutEmptyPngData(std::string_view bytes);
