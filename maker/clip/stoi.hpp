// Short-time objective intelligibility: STOI (Taal, Hendriks, Heusdens and
// Jensen, 2011) and its extended form ESTOI (Jensen and Taal, 2016), as
// published: signals at 10 kHz, silent frames of the clean signal left out
// (40 dB under its loudest), 256-sample Hann frames with half overlap and a
// 512-point transform, 15 one-third-octave bands from 150 Hz, segments of 30
// frames (384 ms); STOI clips the processed envelope at a signal-to-
// distortion ratio of -15 dB and correlates band by band, ESTOI normalises
// each segment's bands and then its frames and correlates spectra.
#pragma once

#include <span>

namespace maker::clip {

inline constexpr double STOI_RATE_HZ = 10'000.0;

struct Intelligibility {
    double stoi = 0.0;
    double estoi = 0.0;
};

// `clean` and `processed` at STOI_RATE_HZ, aligned; the shorter length is
// used. Both 0 when too little is left for one segment.
Intelligibility intelligibility(std::span<const float> clean, std::span<const float> processed);

}  // namespace maker::clip
