#include "maker/clip/clip_source.hpp"

#include <algorithm>
#include <cmath>

#include "maker/clip/sound_reader.hpp"
#include "maker/clip/voc_format.hpp"
#include "maker/clip/voice_file_reader.hpp"

namespace maker::clip {
namespace {

// A voice file is read whole: at most as many bytes as the longest source
// holds as 16-bit stereo at 48 kHz, far more than 8-bit mono needs.
constexpr double LARGEST_VOICE_FILE_BYTES_PER_SECOND = 48000.0 * 2 * 2;
// Quieter than a 16-bit source's smallest step all through is silence.
constexpr float LOUDEST_SILENCE = 1.0f / 32768.0f;

ClipSource from_voice_file(const std::string& path, std::uint64_t size, double playing_rate_hz, Host& host) {
    if (static_cast<double>(size) > LONGEST_SOURCE_SECONDS * LARGEST_VOICE_FILE_BYTES_PER_SECOND) {
        throw Refusal(path + ": a voice file of " + std::to_string(size / 1000000) +
                      " MB is longer than the longest clip made");
    }
    const std::vector<std::uint8_t> bytes = host.files.read_whole(path);
    VoiceFileSound sound = read_voice_file(bytes, path, LONGEST_SOURCE_SECONDS);
    ClipSource source{{}, sound.seconds, "voice file", std::move(sound.warnings)};
    // Each stretch at its own rate, brought to the playing rate and joined.
    double rate_hz = 0.0;
    for (const VoiceSegment& segment : sound.segments) {
        const double ratio = playing_rate_hz / segment.rate_hz;
        if (segment.silent_samples > 0) {
            source.samples.resize(source.samples.size() +
                                  static_cast<std::size_t>(std::llround(static_cast<double>(segment.silent_samples) * ratio)));
        } else {
            const std::vector<float> part =
                host.sounds.resample(segment.samples, segment.rate_hz, playing_rate_hz, sound_coding::Quality::kept);
            source.samples.insert(source.samples.end(), part.begin(), part.end());
        }
        rate_hz = rate_hz == 0.0 || rate_hz == segment.rate_hz ? segment.rate_hz : -1.0;
    }
    if (rate_hz > 0) source.format += ", " + std::to_string(std::lround(rate_hz)) + " Hz";
    return source;
}

}  // namespace

ClipSource read_clip_source(const std::string& path, double playing_rate_hz, Host& host) {
    const FileStart start = host.sounds.read_start(path, voc::HEADER_SIZE);
    if (start.size == 0) throw Refusal(path + ": the file is empty");
    ClipSource source;
    if (voc::starts_voice_file(start.bytes)) {
        source = from_voice_file(path, start.size, playing_rate_hz, host);
    } else {
        Sound sound = host.sounds.read(path, LONGEST_SOURCE_SECONDS);
        if (sound.samples.empty()) throw Refusal(path + ": it holds no samples");
        source.seconds = static_cast<double>(sound.samples.size()) / sound.rate_hz;
        source.format = std::move(sound.format);
        source.warnings = std::move(sound.warnings);
        // A float file may hold values that are no numbers; they would reach
        // the resampler and the preparation as poison.
        std::size_t not_numbers = 0;
        for (float& x : sound.samples) {
            if (!std::isfinite(x)) x = 0.0f, ++not_numbers;
        }
        if (not_numbers > 0) {
            source.warnings.push_back(path + ": " + std::to_string(not_numbers) +
                                      " of its samples are not numbers; they are read as silence");
        }
        if (std::none_of(sound.samples.begin(), sound.samples.end(),
                         [](float x) { return std::fabs(x) > LOUDEST_SILENCE; })) {
            throw Refusal(path + ": it holds only silence");
        }
        // A sound whose rate is the playing rate to the nearest hertz (a
        // file's rate is whole; the player's seldom is) is taken as it is:
        // the speed differs by a few millionths, and every home then makes
        // the same clip of it, with its resampler or without one.
        if (std::fabs(sound.rate_hz - playing_rate_hz) < 0.5) {
            source.samples = std::move(sound.samples);
        } else {
            source.samples = host.sounds.resample(sound.samples, sound.rate_hz, playing_rate_hz, sound_coding::Quality::kept);
        }
    }
    if (source.samples.empty()) throw Refusal(path + ": it holds no samples");
    if (std::none_of(source.samples.begin(), source.samples.end(),
                     [](float x) { return std::fabs(x) > LOUDEST_SILENCE; })) {
        throw Refusal(path + ": it holds only silence");
    }
    return source;
}

}  // namespace maker::clip
