// A pre-emphasis for the small speaker: its case rolls the sound off from
// about 1.5 kHz, which takes the consonants' band down towards the rounding
// noise; a shelf rising from there gives that band back its share before
// the levels are chosen, so that it stands above their noise; and what lies
// above the speaker's band is left out.
#pragma once

#include <span>

namespace maker::clip {

void pre_emphasise(std::span<float> samples, double rate_hz);

}  // namespace maker::clip
