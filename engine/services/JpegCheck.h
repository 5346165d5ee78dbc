#pragma once
// A look at a JPEG's tables before the decoder reads them: a Huffman table that claims
// more than 256 codes makes the decoder write past its arrays, so such a file is refused.
#include <string>
#include <string_view>

// True for data that is not a JPEG at all, or a JPEG whose every Huffman table fits;
// false with `*why` set otherwise.
bool JpegTablesFit(std::string_view bytes, std::string* why);
