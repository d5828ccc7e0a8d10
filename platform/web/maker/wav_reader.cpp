#include "platform/web/maker/wav_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "maker/host.hpp"
#include "platform/sound_coding/mix_down.hpp"
#include "platform/sound_coding/resample.hpp"
#include "platform/web/maker/web_files.hpp"

namespace maker_host {
namespace {

using maker::Refusal;

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// Frames turned into floats and mixed at a time, as the Linux home reads them.
constexpr std::size_t FRAMES_A_READ = 16384;

[[noreturn]] void refuse(const std::string& path, const std::string& fault) { throw Refusal(path + ": " + fault); }

std::uint32_t little(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

struct Layout {
    std::uint16_t format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::size_t data_at = 0;
    std::size_t data_size = 0;
    bool cut_short = false;
};

Layout layout_of(std::span<const std::uint8_t> file, const std::string& path) {
    const auto tag = [&](std::size_t at, std::string_view name) {
        return at + 4 <= file.size() && std::equal(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (!tag(0, "RIFF") || !tag(8, "WAVE")) refuse(path, "not a sound file that can be read (the page reads WAV files)");
    Layout layout;
    bool has_format = false;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = little(file, at + 4, 4);
        const std::size_t body = at + 8;
        if (tag(at, "fmt ") && size >= 16 && body + 16 <= file.size()) {
            layout.format = static_cast<std::uint16_t>(little(file, body, 2));
            layout.channels = static_cast<int>(little(file, body + 2, 2));
            layout.rate = static_cast<int>(little(file, body + 4, 4));
            layout.bits = static_cast<int>(little(file, body + 14, 2));
            if (layout.format == FORMAT_EXTENSIBLE && size >= 40 && body + 26 <= file.size())
                layout.format = static_cast<std::uint16_t>(little(file, body + 24, 2));
            has_format = true;
        } else if (tag(at, "data")) {
            if (!has_format) break;
            layout.data_at = body;
            layout.data_size = std::min(size, file.size() - body);
            layout.cut_short = layout.data_size < size;
            return layout;
        }
        at = body + size + (size & 1);
    }
    refuse(path, "not a sound file that can be read (no format and data in it)");
}

std::string format_name(const Layout& layout) {
    const std::string kind = layout.format == FORMAT_FLOAT ? "32 bit float"
                             : layout.bits == 8            ? "Unsigned 8 bit PCM"
                                                           : "Signed " + std::to_string(layout.bits) + " bit PCM";
    return "WAV (Microsoft), " + kind + ", " + std::to_string(layout.channels) +
           (layout.channels == 1 ? " channel, " : " channels, ") + std::to_string(layout.rate) + " Hz";
}

// One sample as a float in -1 to 1, scaled as the Linux home's sound
// library scales it (by a power of two, so exactly).
float sample_at(std::span<const std::uint8_t> file, std::size_t at, const Layout& layout) {
    if (layout.format == FORMAT_FLOAT) {
        const std::uint32_t bits = little(file, at, 4);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    switch (layout.bits) {
    case 8: return static_cast<float>(static_cast<int>(file[at]) - 128) * (1.0f / 128.0f);
    case 16: return static_cast<float>(static_cast<std::int16_t>(little(file, at, 2))) * (1.0f / 32768.0f);
    case 24: return static_cast<float>(static_cast<std::int32_t>(little(file, at, 3) << 8)) * (1.0f / 2147483648.0f);
    default: return static_cast<float>(static_cast<std::int32_t>(little(file, at, 4))) * (1.0f / 2147483648.0f);
    }
}

class WavReader final : public maker::clip::SoundReader {
public:
    maker::clip::FileStart read_start(const std::string& path, std::size_t count) override {
        std::vector<std::uint8_t> bytes = files_.read_whole(path);
        const auto size = static_cast<std::uint64_t>(bytes.size());
        bytes.resize(std::min(count, bytes.size()));
        return {std::move(bytes), size};
    }

    maker::clip::Sound read(const std::string& path, double longest_seconds) override {
        const std::vector<std::uint8_t> file = files_.read_whole(path);
        const Layout layout = layout_of(file, path);
        const bool pcm = layout.format == FORMAT_PCM && (layout.bits == 8 || layout.bits == 16 || layout.bits == 24 || layout.bits == 32);
        const bool floats = layout.format == FORMAT_FLOAT && layout.bits == 32;
        if (!pcm && !floats) refuse(path, "not a sound file that can be read (a WAV of a kind the page does not read)");
        if (layout.channels < 1 || layout.rate < 1) refuse(path, "its header gives no channels or no rate");
        const std::size_t frame_bytes = static_cast<std::size_t>(layout.channels) * static_cast<std::size_t>(layout.bits / 8);
        const std::size_t frames = layout.data_size / frame_bytes;
        const double seconds = static_cast<double>(frames) / layout.rate;
        if (seconds > longest_seconds) {
            refuse(path, "it lasts " + std::to_string(std::lround(seconds)) + " s, longer than the " +
                             std::to_string(std::lround(longest_seconds / 60)) + " minutes a clip may last");
        }
        maker::clip::Sound sound;
        sound.rate_hz = layout.rate;
        sound.format = format_name(layout);
        if (layout.cut_short) {
            sound.warnings.push_back(path + ": its header gives more sound than the file holds; the " + std::to_string(frames) +
                                     " frames there are read");
        }
        sound.samples.reserve(frames);
        const auto channels = static_cast<std::size_t>(layout.channels);
        const std::size_t sample_bytes = static_cast<std::size_t>(layout.bits / 8);
        std::vector<float> interleaved;
        for (std::size_t first = 0; first < frames; first += FRAMES_A_READ) {
            const std::size_t count = std::min(FRAMES_A_READ, frames - first);
            interleaved.resize(count * channels);
            for (std::size_t i = 0; i < interleaved.size(); ++i)
                interleaved[i] = sample_at(file, layout.data_at + first * frame_bytes + i * sample_bytes, layout);
            sound_coding::mix_down(interleaved, channels, sound.samples);
        }
        return sound;
    }

    std::vector<float> resample(std::span<const float> samples, double from_hz, double to_hz, sound_coding::Quality quality) override {
        return maker::clip::resampled_or_refusal(samples, from_hz, to_hz, quality);
    }

private:
    WebFiles files_;
};

}  // namespace

std::unique_ptr<maker::clip::SoundReader> make_wav_reader() { return std::make_unique<WavReader>(); }

}  // namespace maker_host
