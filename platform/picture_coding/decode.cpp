#include "platform/picture_coding/picture_coding.hpp"

#include <memory>

#include <stb/stb_image.h>

namespace picture_coding {
namespace {

// stb's pixels, given back to it at scope end.
struct StbPixels {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// The reasons stb gives, in a user's words.
std::string reason_of(const char* stb_reason) {
    const std::string reason = stb_reason != nullptr ? stb_reason : "";
    if (reason == "unknown image type") return "not a picture in a format this program reads (PNG, JPEG, GIF, BMP, TGA, PSD)";
    if (reason.empty()) return "damaged: it cannot be decoded";
    return "damaged: " + reason;
}

}  // namespace

std::variant<Size, Failure> check_size(Size size, const Limits& limits) {
    if (size.width <= 0 || size.height <= 0) return Failure{"damaged: its header gives no size"};
    if (size.width > limits.max_side || size.height > limits.max_side ||
        static_cast<long long>(size.width) * size.height > limits.max_pixels) {
        return Failure{"is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                       " pixels; the largest picture taken has sides of at most " + std::to_string(limits.max_side) +
                       " and at most " + std::to_string(limits.max_pixels / (1024 * 1024)) + " Mpixel"};
    }
    return size;
}

std::variant<Pixels, Failure> decode(std::span<const std::uint8_t> bytes, const Limits& limits) {
    if (bytes.empty()) return Failure{"is empty"};
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return Failure{"is too large a file"};
    const int length = static_cast<int>(bytes.size());
    // The header first: a picture beyond the limits is refused before its
    // pixels are allocated.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        return Failure{reason_of(stbi_failure_reason())};
    }
    if (auto refused = check_size({width, height}, limits); std::holds_alternative<Failure>(refused)) {
        return std::get<Failure>(refused);
    }
    // Grey and colour without alpha come as RGB; with alpha as RGBA, which
    // is then composed on black.
    const bool alpha = channels == 2 || channels == 4;
    const int asked = alpha ? 4 : 3;
    int got_channels = 0;
    std::unique_ptr<stbi_uc, StbPixels> decoded(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &got_channels, asked));
    if (!decoded) return Failure{reason_of(stbi_failure_reason())};
    // The header may have said less than the decoder found (a GIF's frame).
    if (auto refused = check_size({width, height}, limits); std::holds_alternative<Failure>(refused)) {
        return std::get<Failure>(refused);
    }

    if (alpha) return composed_on_black(width, height, decoded.get());
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    return Pixels{width, height, std::vector<std::uint8_t>(decoded.get(), decoded.get() + count)};
}

Pixels composed_on_black(int width, int height, const std::uint8_t* rgba) {
    Pixels picture{width, height, {}};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    picture.rgb.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned a = rgba[i * 4 + 3];
        for (std::size_t k = 0; k < 3; ++k) {
            picture.rgb[i * 3 + k] = static_cast<std::uint8_t>((rgba[i * 4 + k] * a + 127) / 255);
        }
    }
    return picture;
}

}  // namespace picture_coding
