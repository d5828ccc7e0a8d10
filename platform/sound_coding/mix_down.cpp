#include "platform/sound_coding/mix_down.hpp"

namespace sound_coding {

void mix_down(std::span<const float> interleaved, std::size_t channels, std::vector<float>& mono) {
    const std::size_t frames = interleaved.size() / channels;
    mono.reserve(mono.size() + frames);
    for (std::size_t f = 0; f < frames; ++f) {
        // Summed in channel order and divided once, in float: the order fixes the rounding.
        float sum = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) sum += interleaved[f * channels + c];
        mono.push_back(sum / static_cast<float>(channels));
    }
}

}  // namespace sound_coding
