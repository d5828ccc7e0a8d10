#pragma once
// Pictures to and from their files' bytes: the decoder of the common picture
// formats (PNG, JPEG, GIF's first frame, BMP, TGA, PSD) and the PNG encoder,
// the same on every hosted home. Pixels are 8-bit sRGB, three bytes a pixel,
// rows from the top.
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace picture_coding {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

// How large a picture the decoder takes: its sides and its area, checked
// against the file's header before any pixel is allocated.
inline constexpr int LARGEST_SIDE = 16384;

struct Limits {
    int max_side = LARGEST_SIDE;
    long long max_pixels = 64LL * 1024 * 1024;
};

// A picture's size from its header, before it is decoded.
struct Size {
    int width = 0;
    int height = 0;
};

// Why a picture could not be decoded, in words a user reads ("not a picture
// this program reads", "damaged: ..."), or that it is larger than the limits.
struct Failure {
    std::string reason;
};

// Whether the size is within the limits; the reason when it is not.
std::variant<Size, Failure> check_size(Size size, const Limits& limits);

// RGBA pixels (4 bytes a pixel) composed on black.
Pixels composed_on_black(int width, int height, const std::uint8_t* rgba);

// The decoded picture, any transparency composed on black; or why not.
std::variant<Pixels, Failure> decode(std::span<const std::uint8_t> bytes, const Limits& limits = {});

// The picture as a PNG file's bytes (8-bit RGB, compressed).
std::vector<std::uint8_t> encode_png(const Pixels& picture);
// Pixels of 3 (RGB) or 4 (RGBA) bytes as a PNG file's bytes.
std::vector<std::uint8_t> encode_png(int width, int height, int channels, std::span<const std::uint8_t> pixels);

}  // namespace picture_coding
