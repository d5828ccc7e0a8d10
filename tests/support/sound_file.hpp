#pragma once
// Sound files as the tests measure them: read through libsndfile, and the
// spectrum of a stretch of samples.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sound_tests {

struct SoundFile {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

SoundFile read_sound_file(const std::filesystem::path& path);

// The mean of samples [from, to).
double mean(std::span<const std::int16_t> samples, std::size_t from, std::size_t to);

// The strongest component of a stretch (its length a power of two) other
// than its mean, in dB relative to a full-scale sine (amplitude 32768). A
// Blackman-Harris window keeps the mean's own skirt out of the bins looked at.
double strongest_component_dbfs(std::span<const std::int16_t> stretch);

// The power of a stretch (its length a power of two) from `from_hz` up to
// half the rate, through the same window, in arbitrary units: for comparing
// two stretches of the same length.
double band_power(std::span<const std::int16_t> stretch, double rate_hz, double from_hz);

}  // namespace sound_tests
