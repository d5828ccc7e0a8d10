// The home's sound reader and resampler, as the clip command sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/sound_coding/resample.hpp"

namespace maker::clip {

// A sound mixed down to one channel.
struct Sound {
    std::vector<float> samples;  // -1 to 1 (a float source may reach beyond)
    double rate_hz = 0.0;
    std::string format;                 // what the file is, for the report: "WAV, 16-bit, 2 channels, 44100 Hz"
    std::vector<std::string> warnings;  // what was odd but read all the same, one line each
};

struct FileStart {
    std::vector<std::uint8_t> bytes;
    std::uint64_t size = 0;
};

class SoundReader {
public:
    virtual ~SoundReader() = default;
    // The file's first `count` bytes (fewer when it is shorter) and its
    // size, for the command to tell a voice file by its signature. A
    // Refusal naming the path when it cannot be opened or read.
    virtual FileStart read_start(const std::string& path, std::size_t count) = 0;
    // The sound of a file the home's sound library reads, its channels
    // mixed to one. A Refusal naming the path when it cannot be read, is
    // not a sound, or lasts longer than longest_seconds (told from its
    // header, before its samples are read). A file that begins as a voice
    // file is the command's own to read (voice_file_reader.hpp): this is
    // not asked for one.
    virtual Sound read(const std::string& path, double longest_seconds) = 0;
    // The samples at another rate, by the home's resampling library, as
    // closely as what they are for asks.
    virtual std::vector<float> resample(std::span<const float> samples, double from_hz, double to_hz, sound_coding::Quality quality) = 0;
};

// What a home's resample gives through the shared resampler
// (platform/sound_coding): the samples at the new rate, or a Refusal
// (maker/host.hpp) with the resampler's reason.
std::vector<float> resampled_or_refusal(std::span<const float> samples, double from_hz, double to_hz, sound_coding::Quality quality);

}  // namespace maker::clip
