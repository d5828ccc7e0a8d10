// The bench's sound files: WAV read and written (libsndfile), a voice file
// written as the player reads it, resampling for the measures (libsoxr's
// best setting), programs run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace clip_bench {

struct Sound {
    std::vector<float> samples;  // mono
    double rate_hz = 0.0;
};

// Mixed down to mono.
Sound read_sound(const std::filesystem::path& path);
void write_wav(const std::filesystem::path& path, const Sound& sound);
// A sound block and continuation blocks of the lengths given, and the end.
void write_voc(const std::filesystem::path& path, std::uint8_t time_constant, std::span<const std::uint8_t> samples,
               std::span<const std::size_t> blocks);
std::vector<float> resample(std::span<const float> in, double in_rate_hz, double out_rate_hz);
// Runs a shell command line; false when it fails.
bool run(const std::string& command);
std::string quoted(const std::filesystem::path& path);

}  // namespace clip_bench
