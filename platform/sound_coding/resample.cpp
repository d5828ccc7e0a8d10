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

// Kept samples go through libsamplerate's middle sinc filter (97 dB of stop
// band, a pass band to 90 % of the lower rate's half). Through the speaker
// the best one scores the clip 0.002 higher (STOI, the clip bench's mean)
// and takes four times as long: 2.2 s for a minute of 44.1 kHz sound,
// against 0.5 s; the fastest one scores it 0.003 lower, and up to 0.03 on
// a sound (doc/clip.md).
constexpr int KEPT_CONVERTER = SRC_SINC_MEDIUM_QUALITY;
// Measured samples taken far down (a render at 48 kHz to STOI's 10 kHz) go
// first through the fastest sinc filter to a rate this much above the new
// one, then through the middle filter the rest of the way. The converters'
// cost goes with the samples they are given, and the fastest filter is
// shorter: together they take two thirds of the middle filter's time. The
// fastest filter alone would do it in less than half, but its pass band
// ends at 80 % of the new rate's half, 4 kHz at 10 kHz, inside STOI's top
// band (3.4 to 4.3 kHz), and moves the score by 0.002. Its pass band at
// the rate between reaches 4.8 kHz, past the middle filter's 4.5 kHz.
constexpr double MEASURED_STEP_ABOVE = 1.2;
constexpr int MEASURED_FIRST_CONVERTER = SRC_SINC_FASTEST;
// Samples handed to the converter at a time, and room for what it gives back.
constexpr std::size_t SAMPLES_A_PIECE = 65536;

struct StateCloser {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};

[[noreturn]] void fail(int error) { throw std::runtime_error(std::string("cannot resample the sound: ") + src_strerror(error)); }

std::size_t length_at(std::size_t count, double ratio) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(static_cast<double>(count) * ratio)));
}

// The samples through one converter at `ratio`, `length` of them.
std::vector<float> convert(std::span<const float> samples, double ratio, int converter, std::size_t length) {
    int error = 0;
    const std::unique_ptr<SRC_STATE, StateCloser> state(src_new(converter, 1, &error));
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

}  // namespace

std::vector<float> resample(std::span<const float> samples, double from_hz, double to_hz, Quality quality) {
    if (samples.empty()) return {};
    const double ratio = to_hz / from_hz;
    if (src_is_valid_ratio(ratio) == 0) {
        throw std::runtime_error("cannot resample the sound from " + std::to_string(std::lround(from_hz)) + " Hz to " +
                                 std::to_string(std::lround(to_hz)) + " Hz: the ratio is beyond the resampler's");
    }
    const std::size_t length = length_at(samples.size(), ratio);
    const double between_hz = to_hz * MEASURED_STEP_ABOVE;
    if (quality == Quality::kept || from_hz <= between_hz) return convert(samples, ratio, KEPT_CONVERTER, length);
    const double first_ratio = between_hz / from_hz;
    const std::vector<float> between = convert(samples, first_ratio, MEASURED_FIRST_CONVERTER, length_at(samples.size(), first_ratio));
    return convert(between, 1.0 / MEASURED_STEP_ABOVE, KEPT_CONVERTER, length);
}

}  // namespace sound_coding
