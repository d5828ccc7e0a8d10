// What the bench measures of a render against its source: intelligibility
// (STOI and ESTOI, aligned), loudness (the RMS of the loudest half of its
// 25 ms frames) and how quiet its pauses are (where the source lies 40 dB
// under its speech, 100 ms or more from speech: the render's level there
// under its own loudness; the player's first and last 100 ms left out).
#pragma once

#include <optional>
#include <span>

#include "bench/clip/sound_io.hpp"

namespace clip_bench {

struct Measures {
    double stoi = 0.0;
    double estoi = 0.0;
    double loudness_db = 0.0;
    std::optional<double> pause_depth_db;  // none when the source has no such pause
};

// `render` from the player (48 kHz), `source` at its own rate.
Measures measure(const Sound& source, const Sound& render);
// Intelligibility only, of a signal already in step with the source (no speaker).
Measures measure_in_step(const Sound& source, const Sound& processed);

double loudness_db(std::span<const float> samples, double rate_hz);

}  // namespace clip_bench
