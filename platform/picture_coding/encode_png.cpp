#include "platform/picture_coding/picture_coding.hpp"

#include <stb/stb_image_write.h>

namespace picture_coding {
namespace {

void append(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height, int channels, std::span<const std::uint8_t> pixels) {
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(), width * channels) == 0) png.clear();
    return png;
}

std::vector<std::uint8_t> encode_png(const Pixels& picture) { return encode_png(picture.width, picture.height, 3, picture.rgb); }

}  // namespace picture_coding
