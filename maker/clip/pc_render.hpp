// The prepared clip as the player sounds it, in this process: its chunks
// through the player's own HALVE and speaker engine on the simulated PC,
// heard through the small speaker's model (or the line itself), at 48 kHz.
#pragma once

#include <vector>

#include "maker/clip/prepare.hpp"
#include "platform/simulated_pc/speaker_model.hpp"

namespace maker::clip {

inline constexpr double RENDER_RATE_HZ = 48'000.0;

// Samples in -1 to 1 (16-bit full scale).
std::vector<float> pc_render(const PreparedClip& clip, simulated_pc::SpeakerKind speaker);

}  // namespace maker::clip
