// Fuzz target: any bytes as a picture for the shared decoder, within
// small limits so that a claimed size is cheap: a picture comes back whole
// within them, or a reason; never a crash.
#include <cstdint>
#include <variant>

#include "platform/picture_coding/picture_coding.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const picture_coding::Limits limits{.max_side = 2048, .max_pixels = 1 << 20};
    const auto decoded = picture_coding::decode({data, size}, limits);
    if (const auto* picture = std::get_if<picture_coding::Pixels>(&decoded)) {
        if (picture->width <= 0 || picture->height <= 0 || picture->width > limits.max_side || picture->height > limits.max_side) __builtin_trap();
        if (picture->rgb.size() != static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 3) __builtin_trap();
    } else if (std::get<picture_coding::Failure>(decoded).reason.empty()) {
        __builtin_trap();
    }
    return 0;
}
