#pragma once
// PNG files for the tests, written here with zlib: pictures of any size
// and channels, and broken ones (a header that claims a size the data
// does not hold).
#include <cstdint>
#include <vector>

namespace test_support {

// 8-bit PNG of `channels` (1 grey, 2 grey + alpha, 3 RGB, 4 RGBA), rows
// from the top.
std::vector<std::uint8_t> png_file(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

// A PNG whose header says width x height RGB but whose data is one row of
// black: a decoder that trusts the header allocates the whole picture.
std::vector<std::uint8_t> png_claiming(int width, int height);

}  // namespace test_support
