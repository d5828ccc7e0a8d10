#include "platform/sound_coding/resample.hpp"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace sound_coding {
namespace {

// The converter: libsamplerate's middle sinc filter (97 dB of stop band,
// a pass band to 90 % of the lower rate's half). Through the speaker the
// best one scores the clip 0.002 higher (STOI, the clip bench's mean) and
// takes four times as long: 2.2 s for a minute of 44.1 kHz sound, against
// 0.5 s (doc/clip.md).
constexpr int CONVERTER = SRC_SINC_MEDIUM_QUALITY;
// Samples handed to the converter at a time, and room for what it gives back.
constexpr std::size_t SAMPLES_A_PIECE = 65536;

struct StateCloser {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};

[[noreturn]] void fail(int error) { throw std::runtime_error(std::string("cannot resample the sound: ") + src_strerror(error)); }

}  // namespace

std::vector<float> resample(std::span<const float> samples, double from_hz, double to_hz) {
    if (samples.empty()) return {};
    const double ratio = to_hz / from_hz;
    if (src_is_valid_ratio(ratio) == 0) {
        throw std::runtime_error("cannot resample the sound from " + std::to_string(std::lround(from_hz)) + " Hz to " +
                                 std::to_string(std::lround(to_hz)) + " Hz: the ratio is beyond the resampler's");
    }
    const auto length =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(static_cast<double>(samples.size()) * ratio)));
    int error = 0;
    const std::unique_ptr<SRC_STATE, StateCloser> state(src_new(CONVERTER, 1, &error));
    if (!state) fail(error);
    std::vector<float> out;
    out.reserve(length + 1);
    std::vector<float> piece_out(static_cast<std::size_t>(std::ceil(static_cast<double>(SAMPLES_A_PIECE) * ratio)) + 64);
    for (std::size_t at = 0;;) {
        const std::size_t piece = std::min(SAMPLES_A_PIECE, samples.size() - at);
        SRC_DATA data{};
        data.data_in = samples.data() + at;
        data.input_frames = static_cast<long>(piece);
        data.data_out = piece_out.data();
        data.output_frames = static_cast<long>(piece_out.size());
        data.end_of_input = at + piece == samples.size() ? 1 : 0;
        data.src_ratio = ratio;
        if (const int e = src_process(state.get(), &data); e != 0) fail(e);
        at += static_cast<std::size_t>(data.input_frames_used);
        out.insert(out.end(), piece_out.begin(), piece_out.begin() + data.output_frames_gen);
        // At the end the converter gives what it still holds until it gives nothing.
        if (data.end_of_input != 0 && data.output_frames_gen == 0 && at == samples.size()) break;
        if (out.size() >= length) break;
    }
    out.resize(length, 0.0f);
    return out;
}

}  // namespace sound_coding
