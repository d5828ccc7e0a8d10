#include "bench/clip/sound_io.hpp"

#include <sndfile.h>
#include <soxr.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "maker/clip/voc_writer.hpp"

namespace clip_bench {

Sound read_sound(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) throw std::runtime_error("cannot read " + path.string() + ": " + sf_strerror(nullptr));
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    Sound sound;
    sound.rate_hz = info.samplerate;
    sound.samples.resize(static_cast<std::size_t>(got));
    for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < info.channels; ++c) sum += frames[static_cast<std::size_t>(i * info.channels + c)];
        sound.samples[static_cast<std::size_t>(i)] = sum / static_cast<float>(info.channels);
    }
    return sound;
}

void write_wav(const std::filesystem::path& path, const Sound& sound) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(sound.rate_hz);
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
    sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(sound.samples.size()));
    sf_close(file);
}

void write_voc(const std::filesystem::path& path, std::uint8_t time_constant, std::span<const std::uint8_t> samples,
               std::span<const std::size_t> blocks) {
    const std::vector<std::uint8_t> bytes = maker::clip::VoiceFileWriter().sound(time_constant, samples, blocks).finish();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<float> resample(std::span<const float> in, double in_rate_hz, double out_rate_hz) {
    std::vector<float> out(static_cast<std::size_t>(static_cast<double>(in.size()) * out_rate_hz / in_rate_hz + 1));
    std::size_t done = 0;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_error_t error =
        soxr_oneshot(in_rate_hz, out_rate_hz, 1, in.data(), in.size(), nullptr, out.data(), out.size(), &done, &io, &quality, nullptr);
    if (error != nullptr) throw std::runtime_error(std::string("soxr: ") + error);
    out.resize(done);
    return out;
}

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace clip_bench
