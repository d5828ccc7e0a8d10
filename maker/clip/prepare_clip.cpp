// The preparation, step by step: rumble out, loudness levelled, the
// speaker's pre-emphasis, full scale set, the peaks lowered (the spectrum
// kept), then the levels chosen through HALVE with their rounding noise
// shaped out of the speech band.
#include <set>
#include <vector>

#include "maker/clip/loudness_levelling.hpp"
#include "maker/clip/peak_reduction.hpp"
#include "maker/clip/prepare.hpp"
#include "maker/clip/rumble_filter.hpp"
#include "maker/clip/shaped_levels.hpp"
#include "maker/clip/speaker_pre_emphasis.hpp"

namespace maker::clip {

PreparedClip prepare_clip(std::span<const float> samples, ClipRate rate) {
    std::vector<float> sound(samples.begin(), samples.end());
    remove_rumble(sound, rate.playing_rate_hz);
    LevelledSound levelled = level_loudness(sound, rate.playing_rate_hz);
    pre_emphasise(levelled.samples, rate.playing_rate_hz);
    scale_to_full(levelled.samples);
    reduce_peaks(levelled.samples, rate.playing_rate_hz);
    ShapedLevels shaped = shape_levels(levelled.samples, levelled.speech, rate);
    PreparedClip clip;
    clip.rate = rate;
    clip.samples = std::move(shaped.samples);
    clip.blocks = std::move(shaped.blocks);
    clip.levels_used = static_cast<int>(std::set<std::uint8_t>(shaped.levels.begin(), shaped.levels.end()).size());
    clip.clipped_share = shaped.levels.empty() ? 0.0 : static_cast<double>(shaped.overloaded) / static_cast<double>(shaped.levels.size());
    return clip;
}

}  // namespace maker::clip
