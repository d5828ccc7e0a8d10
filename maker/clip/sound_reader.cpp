#include "maker/clip/sound_reader.hpp"

#include <stdexcept>

#include "maker/host.hpp"

namespace maker::clip {

std::vector<float> resampled_or_refusal(std::span<const float> samples, double from_hz, double to_hz, sound_coding::Quality quality) {
    try {
        return sound_coding::resample(samples, from_hz, to_hz, quality);
    } catch (const std::runtime_error& e) {
        throw Refusal(e.what());
    }
}

}  // namespace maker::clip
