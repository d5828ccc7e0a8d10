// Reads back the sound of a voice file, to prepare it again: its sound
// blocks (8-bit unsigned, and the later format's 8- and 16-bit blocks of
// any channels, mixed to one) and its silences, in order. Markers, texts
// and repeats are passed over (a repeated part is heard once).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace maker::clip {

// A stretch of the file at one rate: samples, or a silence of so many samples.
struct VoiceSegment {
    double rate_hz = 0.0;
    std::vector<float> samples;
    std::uint64_t silent_samples = 0;
};

struct VoiceFileSound {
    std::vector<VoiceSegment> segments;
    double seconds = 0.0;
    std::vector<std::string> warnings;  // what was odd but read all the same
};

// The rates a voice file's blocks may have here (a time constant reaches
// 1 MHz, the later format's field 4 GHz: beyond these a block is not sound).
inline constexpr double LOWEST_VOICE_RATE_HZ = 1000.0;
inline constexpr double HIGHEST_VOICE_RATE_HZ = 384000.0;

// The sound of a whole voice file named `name`. A Refusal naming it and
// the fault when the bytes are not a voice file, hold samples it cannot
// decode (packed samples, an unknown codec), or last longer than
// longest_seconds (found before those samples are decoded).
VoiceFileSound read_voice_file(std::span<const std::uint8_t> bytes, const std::string& name, double longest_seconds);

}  // namespace maker::clip
