#include "tests/maker/clip_fixtures.hpp"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "maker/clip/voice_file_reader.hpp"
#include "tests/support/temp_dir.hpp"

namespace clip_tests {

void write_sound(const std::filesystem::path& path, int format, int rate, int channels, std::size_t frames,
                 const std::function<double(std::size_t, int)>& sample) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::vector<float> block;
    constexpr std::size_t FRAMES_A_WRITE = 8192;
    for (std::size_t at = 0; at < frames; at += FRAMES_A_WRITE) {
        const std::size_t n = std::min(FRAMES_A_WRITE, frames - at);
        block.resize(n * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                block[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                    static_cast<float>(sample(at + i, c));
            }
        }
        sf_writef_float(file, block.data(), static_cast<sf_count_t>(n));
    }
    sf_close(file);
}

double speechlike(std::size_t frame, int rate) {
    const double t = static_cast<double>(frame) / rate;
    const double two_pi = 2 * std::numbers::pi;
    const double envelope = 0.5 - 0.5 * std::cos(two_pi * 4 * t);
    const double f1 = 500 + 200 * std::sin(two_pi * 1.3 * t);
    const double f2 = 1500 + 500 * std::sin(two_pi * 0.7 * t);
    double buzz = 0;
    for (int harmonic = 1; harmonic * 150 < std::min(rate / 2, 5000); ++harmonic) {
        const double f = harmonic * 150.0;
        const double formants = 1 / (1 + std::pow((f - f1) / 150, 2)) + 0.5 / (1 + std::pow((f - f2) / 250, 2));
        buzz += formants * std::sin(two_pi * f * t);
    }
    return 0.2 * envelope * buzz;  // peaks near 0.8
}

test_support::RunResult make_clip(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    std::vector<std::string> all{"clip"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    test_support::RunOptions options;
    options.cwd = folder;
    // The longest sounds the tests give take most of a minute to prepare
    // under the sanitizers: the tests judge what is made, the bench how fast.
    options.timeout = std::chrono::minutes(4);
    return test_support::run(test_support::program("kobalt-make"), all, options);
}

ClipSamples clip_samples(const std::filesystem::path& voice_file) {
    const std::vector<std::uint8_t> bytes = test_support::read_file(voice_file);
    const auto sound = maker::clip::read_voice_file(bytes, voice_file.string(), 3600);
    ClipSamples samples;
    for (const auto& segment : sound.segments) {
        samples.rate_hz = segment.rate_hz;
        for (const float x : segment.samples) samples.bytes.push_back(static_cast<std::uint8_t>(x * 128 + 128));
    }
    // The blocks, walked from the header's first-block offset: a type byte
    // and a 24-bit length each; a sound block's first two bytes are not samples.
    constexpr std::uint8_t END = 0, SOUND = 1, CONTINUATION = 2;
    for (std::size_t at = static_cast<std::size_t>(bytes.at(20) | bytes.at(21) << 8); at < bytes.size() && bytes[at] != END;) {
        const std::size_t length = static_cast<std::size_t>(bytes.at(at + 1) | bytes.at(at + 2) << 8 | bytes.at(at + 3) << 16);
        if (bytes[at] == SOUND) samples.blocks.push_back(length - 2);
        if (bytes[at] == CONTINUATION) samples.blocks.push_back(length);
        at += 4 + length;
    }
    return samples;
}

std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace clip_tests
