#include "tests/support/sound_file.hpp"

#include <sndfile.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace sound_tests {
namespace {

void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

SoundFile read_sound_file(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) throw std::runtime_error("cannot read " + path.string() + ": " + sf_strerror(nullptr));
    SoundFile sound{info.samplerate, info.channels, std::vector<std::int16_t>(static_cast<std::size_t>(info.frames * info.channels))};
    sf_read_short(file, sound.samples.data(), static_cast<sf_count_t>(sound.samples.size()));
    sf_close(file);
    return sound;
}

double mean(std::span<const std::int16_t> samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += samples[i];
    return sum / static_cast<double>(to - from);
}

namespace {

// The stretch through a Blackman-Harris window, transformed; `window_sum` the window's sum.
std::vector<std::complex<double>> windowed_spectrum(std::span<const std::int16_t> stretch, double& window_sum) {
    const std::size_t n = stretch.size();
    std::vector<std::complex<double>> a(n);
    window_sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        window_sum += w;
        a[i] = w * stretch[i];
    }
    fft(a);
    return a;
}

}  // namespace

double band_power(std::span<const std::int16_t> stretch, double rate_hz, double from_hz) {
    double window_sum = 0;
    const std::vector<std::complex<double>> a = windowed_spectrum(stretch, window_sum);
    const double n = static_cast<double>(stretch.size());
    double power = 0;
    for (std::size_t k = static_cast<std::size_t>(std::ceil(from_hz * n / rate_hz)); k <= stretch.size() / 2; ++k) {
        power += std::norm(a[k]);
    }
    return power;
}

double strongest_component_dbfs(std::span<const std::int16_t> stretch) {
    const std::size_t n = stretch.size();
    double window_sum = 0;
    const std::vector<std::complex<double>> a = windowed_spectrum(stretch, window_sum);
    // The window's main lobe spans four bins each side of the mean.
    double strongest = 0;
    for (std::size_t k = 5; k <= n / 2; ++k) strongest = std::max(strongest, std::abs(a[k]));
    const double amplitude = 2 * strongest / window_sum;
    return 20 * std::log10(std::max(amplitude, 1e-12) / 32768.0);
}

}  // namespace sound_tests
