#include "platform/simulated_pc/exact_line.hpp"

#include <algorithm>

namespace simulated_pc {

void ExactLine::shape(std::span<const std::int32_t> line, std::span<std::int16_t> sound) {
    // The band-limited line stays well inside 16 bits; the clamp only states it.
    std::transform(line.begin(), line.end(), sound.begin(),
                   [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767)); });
}

}  // namespace simulated_pc
