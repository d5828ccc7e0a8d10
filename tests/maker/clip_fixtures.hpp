#pragma once
// What the clip command's tests share: sound files written by libsndfile,
// a test signal that moves like speech, the real kobalt-make clip, and the
// sound blocks of the voice file it wrote.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace clip_tests {

// A sound file: `frames` frames of `channels` samples, sample(frame, channel) in -1 to 1.
// `format` is libsndfile's (SF_FORMAT_WAV | SF_FORMAT_PCM_16 ...).
void write_sound(const std::filesystem::path& path, int format, int rate, int channels, std::size_t frames,
                 const std::function<double(std::size_t frame, int channel)>& sample);

// A voiced sound with syllables: a 150 Hz buzz through two moving formants,
// its loudness rising and falling four times a second. At any rate.
double speechlike(std::size_t frame, int rate);

// kobalt-make clip with these arguments.
test_support::RunResult make_clip(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& folder);

// The 8-bit samples of a voice file's sound blocks, in order, and their rate.
struct ClipSamples {
    std::vector<std::uint8_t> bytes;
    double rate_hz = 0.0;
    std::vector<std::size_t> blocks;  // the samples of each sound and continuation block, in order
};
ClipSamples clip_samples(const std::filesystem::path& voice_file);

// Files in a folder, by name.
std::vector<std::string> files_in(const std::filesystem::path& folder);

}  // namespace clip_tests
