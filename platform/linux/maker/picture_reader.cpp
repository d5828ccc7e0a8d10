#include "platform/linux/maker/picture_reader.hpp"

#include <webp/decode.h>

#include <algorithm>
#include <memory>
#include <variant>

#include "platform/picture_coding/picture_coding.hpp"

namespace maker_host {
namespace {

// WebP's pixels, given back to libwebp at scope end.
struct WebpPixels {
    void operator()(std::uint8_t* pixels) const { WebPFree(pixels); }
};

bool is_webp(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
           std::equal(bytes.begin() + 8, bytes.begin() + 12, "WEBP");
}

// A WebP picture by libwebp, within the same limits as the others.
std::variant<picture_coding::Pixels, picture_coding::Failure> decode_webp(std::span<const std::uint8_t> bytes) {
    int width = 0;
    int height = 0;
    if (WebPGetInfo(bytes.data(), bytes.size(), &width, &height) == 0) {
        return picture_coding::Failure{"damaged: not a WebP picture libwebp reads"};
    }
    const auto size = picture_coding::check_size({width, height}, picture_coding::Limits{});
    if (std::holds_alternative<picture_coding::Failure>(size)) return std::get<picture_coding::Failure>(size);
    std::unique_ptr<std::uint8_t, WebpPixels> rgba(WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height));
    if (!rgba) return picture_coding::Failure{"damaged: its WebP data cannot be decoded"};
    return picture_coding::composed_on_black(width, height, rgba.get());
}

// The shared decoder for the common formats, libwebp for WebP.
class LinuxPictureReader final : public maker::title::PictureReader {
public:
    maker::title::Picture read(std::span<const std::uint8_t> bytes, const std::string& name) override {
        return maker::title::picture_or_refusal(is_webp(bytes) ? decode_webp(bytes) : picture_coding::decode(bytes), name);
    }
};

}  // namespace

std::unique_ptr<maker::title::PictureReader> make_picture_reader() { return std::make_unique<LinuxPictureReader>(); }

}  // namespace maker_host
