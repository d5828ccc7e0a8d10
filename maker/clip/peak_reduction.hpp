// Peak reduction that keeps the short-time spectrum: speech is peaky (the
// glottal pulse stands far above the RMS within each pitch period), and the
// full scale is set by those peaks, so a voice sounds quieter through the
// speaker's fixed swing than a signal of the same spectrum and a lower
// crest factor. The ear and the intelligibility measure follow the
// short-time magnitude spectrum, not the phases within a frame: the signal
// is clipped under its peaks, its short-time spectrum taken, the original
// magnitudes put back with the clipped signal's phases and the signal
// resynthesised, a few times over (clip and restore). The result has nearly
// the magnitudes it had and a lower crest factor.
#pragma once

#include <span>

namespace maker::clip {

// `samples` at full scale (scale_to_full); returned with nearly the same
// short-time magnitudes and their peaks lowered, set again to full scale
// less a little headroom for the levels.
void reduce_peaks(std::span<float> samples, double rate_hz);

}  // namespace maker::clip
