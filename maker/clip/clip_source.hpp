// The clip's source: any sound file the home reads, or a voice file read
// here, mixed to one channel at the rate the player plays the clip.
#pragma once

#include <string>
#include <vector>

#include "maker/host.hpp"

namespace maker::clip {

// The longest sound made into a clip, told from the file's header before
// its samples are read (a show's clip is seconds long; a longer file is
// more likely a mistake than a clip).
inline constexpr double LONGEST_SOURCE_SECONDS = 600.0;

struct ClipSource {
    std::vector<float> samples;  // at the playing rate
    double seconds = 0.0;        // as the file has it
    std::string format;          // what the file is, for the report
    std::vector<std::string> warnings;
};

// The source at playing_rate_hz. A Refusal naming the path and the fault
// when it cannot be read, is no sound, is too long, holds no samples or
// only silence.
ClipSource read_clip_source(const std::string& path, double playing_rate_hz, Host& host);

}  // namespace maker::clip
