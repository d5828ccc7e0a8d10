#pragma once
// Pictures for the tests and the files that hold them in each format the
// tests write: PNG (tests/support), BMP and TGA by hand, JPEG by
// stb_image_write, WebP by libwebp.
#include <cstdint>
#include <vector>

namespace maker_tests {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The PC's 16 colours and a grey ramp, in vertical bars.
Pixels colour_bars(int width, int height);
// A picture by formula: gradients, a checkerboard, noise, a dark and a bright one.
Pixels gradient(int width, int height);
Pixels checkerboard(int width, int height, int square);
Pixels noise(int width, int height, unsigned seed);
Pixels flat(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);

std::vector<std::uint8_t> png_of(const Pixels& p);
std::vector<std::uint8_t> bmp_of(const Pixels& p);
std::vector<std::uint8_t> tga_of(const Pixels& p);
std::vector<std::uint8_t> jpeg_of(const Pixels& p);
std::vector<std::uint8_t> webp_of(const Pixels& p);

}  // namespace maker_tests
