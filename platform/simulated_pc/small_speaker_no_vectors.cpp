// No vectors of 4 doubles on this processor: the small speaker's plain
// cascade does all the work and the look-ahead is never run.
#include "platform/simulated_pc/small_speaker_vectors.hpp"

#include <cstdlib>

namespace simulated_pc {

bool look_ahead_supported() { return false; }

void run_look_ahead(const SmallSpeaker::LookAhead&, const std::int32_t*, const std::int32_t*, std::size_t, std::array<double, SmallSpeaker::BLOCK>&,
                    std::int16_t*) {
    std::abort();
}

}  // namespace simulated_pc
