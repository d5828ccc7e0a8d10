// The clip's intelligibility as a listener would hear it: rendered in this
// process through the player's own engine and the small speaker's model (the
// same code the player runs), taken with the source to the measure's rate
// by the home's resampler (as samples only measured: sooner, alike below
// 4.5 kHz), aligned, and scored by STOI.
#include "maker/clip/alignment.hpp"
#include "maker/clip/pc_render.hpp"
#include "maker/clip/prepare.hpp"
#include "maker/clip/sound_reader.hpp"
#include "maker/clip/stoi.hpp"

namespace maker::clip {
namespace {

// The render lags its source by the speaker's delay and a sample or two of
// HALVE: never more than this.
constexpr double MOST_DELAY_SECONDS = 0.010;

}  // namespace

double intelligibility_estimate(std::span<const float> source, const PreparedClip& clip, SoundReader& sounds) {
    const std::vector<float> render = pc_render(clip, simulated_pc::SpeakerKind::pc);
    constexpr auto QUALITY = sound_coding::Quality::for_measure;
    const std::vector<float> clean = sounds.resample(source, clip.rate.playing_rate_hz, STOI_RATE_HZ, QUALITY);
    const std::vector<float> heard = sounds.resample(render, RENDER_RATE_HZ, STOI_RATE_HZ, QUALITY);
    const int delay = best_delay(clean, heard, static_cast<int>(MOST_DELAY_SECONDS * STOI_RATE_HZ));
    return intelligibility(clean, aligned(heard, delay, clean.size())).stoi;
}

}  // namespace maker::clip
