// The clip's loudness levelled: a compressor around the speech's own level,
// so that quiet syllables reach far more of the speaker's 16 levels than the
// three or four they would, and loud ones do not clip; and where the sound
// pauses.
#pragma once

#include <span>
#include <vector>

namespace maker::clip {

struct LevelledSound {
    std::vector<float> samples;  // about 1 at the speech's level
    std::vector<bool> speech;    // false where the sound pauses
};

LevelledSound level_loudness(std::span<const float> samples, double rate_hz);

// Scaled so that full scale (1) is at the loud peaks, the few above clipped.
void scale_to_full(std::span<float> samples);

// The loudness of speech in a sound: the RMS of the loudest frames (see the .cpp).
double speech_level(std::span<const float> samples, double rate_hz);

}  // namespace maker::clip
