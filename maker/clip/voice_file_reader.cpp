#include "maker/clip/voice_file_reader.hpp"

#include <cmath>
#include <optional>

#include "maker/clip/voc_format.hpp"
#include "maker/host.hpp"

namespace maker::clip {
namespace {

// The later format's codecs that hold plain samples.
constexpr std::uint16_t CODEC_UNSIGNED_8 = 0;
constexpr std::uint16_t CODEC_SIGNED_16 = 4;
// The extended block's rate field: 256000000 / (65536 - field), shared by the channels.
constexpr double EXTENDED_RATE_DIVIDEND = 256000000.0;

// How the samples of the current sound block are stored.
struct Format {
    double rate_hz = 0.0;
    int channels = 1;
    int bytes_per_sample = 1;  // 1: unsigned 8-bit; 2: signed 16-bit little-endian
};

// A stereo or wide rate that an extended block gives the sound block after it.
struct Extension {
    double rate_hz = 0.0;
    int channels = 1;
};

std::uint32_t number(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& name, double longest_seconds)
        : bytes_(bytes), name_(name), longest_seconds_(longest_seconds) {}

    VoiceFileSound read() {
        if (!voc::starts_voice_file(bytes_) || bytes_.size() < voc::HEADER_SIZE) refuse("not a voice file");
        const std::uint16_t offset = static_cast<std::uint16_t>(number(bytes_, 20, 2));
        const std::uint16_t version = static_cast<std::uint16_t>(number(bytes_, 22, 2));
        if (number(bytes_, 24, 2) != voc::check_word_for(version)) {
            refuse("not a voice file: its check word does not match its version");
        }
        if (offset < voc::HEADER_SIZE) refuse("its first block's offset " + std::to_string(offset) + " lies inside its header");
        std::size_t at = offset;
        for (int block = 1;; ++block) {
            if (at >= bytes_.size()) {
                warn("it ends without a terminator block");
                break;
            }
            const std::uint8_t type = bytes_[at];
            if (type == voc::TERMINATOR) break;
            if (bytes_.size() - at < 4) {
                warn("it ends inside the header of block " + std::to_string(block));
                break;
            }
            const std::size_t length = number(bytes_, at + 1, 3);
            std::size_t body_length = length;
            if (bytes_.size() - (at + 4) < length) {
                body_length = bytes_.size() - (at + 4);
                warn("block " + std::to_string(block) + "'s length runs past the end of the file: read what is there");
            }
            this->block_ = block;
            take(type, bytes_.subspan(at + 4, body_length));
            at += 4 + body_length;
        }
        sound_.seconds = seconds_;
        return std::move(sound_);
    }

private:
    [[noreturn]] void refuse(const std::string& fault) const { throw Refusal(name_ + ": " + fault); }
    [[noreturn]] void refuse_block(const std::string& fault) const {
        refuse("block " + std::to_string(block_) + " " + fault);
    }
    void warn(const std::string& what) { sound_.warnings.push_back(name_ + ": " + what); }

    double checked_rate(double rate_hz) const {
        if (!(rate_hz >= LOWEST_VOICE_RATE_HZ && rate_hz <= HIGHEST_VOICE_RATE_HZ)) {
            refuse_block("has a rate of " + std::to_string(static_cast<long long>(rate_hz)) + " Hz, not a sound's");
        }
        return rate_hz;
    }

    // Counts a stretch's length against the limit before it is decoded.
    void count(std::uint64_t frames, double rate_hz) {
        seconds_ += static_cast<double>(frames) / rate_hz;
        if (seconds_ > longest_seconds_) {
            refuse("it lasts longer than the " + std::to_string(std::lround(longest_seconds_ / 60)) +
                   " minutes a clip may last");
        }
    }

    void take(std::uint8_t type, std::span<const std::uint8_t> body) {
        switch (type) {
            case voc::SOUND: {
                if (body.size() < 2) refuse_block("is a sound block too short for its fields");
                if (body[1] != 0) refuse_block("holds packed samples (pack " + std::to_string(body[1]) + "), which are not read back");
                Format format{checked_rate(voc::rate_of_time_constant(body[0])), 1, 1};
                if (extension_) format = {extension_->rate_hz, extension_->channels, 1};
                extension_.reset();
                format_ = format;
                samples(body.subspan(2));
                break;
            }
            case voc::CONTINUATION:
                if (!format_) refuse_block("continues a sound before any sound block");
                samples(body);
                break;
            case voc::SILENCE: {
                if (body.size() < 3) refuse_block("is a silence block too short for its fields");
                const double rate_hz = checked_rate(voc::rate_of_time_constant(body[2]));
                const std::uint64_t frames = number(body, 0, 2) + 1;
                count(frames, rate_hz);
                sound_.segments.push_back({rate_hz, {}, frames});
                break;
            }
            case voc::EXTENDED: {
                if (body.size() < 4) refuse_block("is an extended block too short for its fields");
                if (body[2] != 0) refuse_block("holds packed samples (pack " + std::to_string(body[2]) + "), which are not read back");
                const int channels = body[3] + 1;
                const double rate_hz = EXTENDED_RATE_DIVIDEND / (65536.0 - number(body, 0, 2)) / channels;
                extension_ = Extension{checked_rate(rate_hz), channels};
                break;
            }
            case voc::TYPED_SOUND: {
                if (body.size() < 12) refuse_block("is a sound block too short for its fields");
                const int bits = body[4];
                const int channels = body[5];
                const std::uint16_t codec = static_cast<std::uint16_t>(number(body, 6, 2));
                if (channels < 1) refuse_block("has no channels");
                if (!((codec == CODEC_UNSIGNED_8 && bits == 8) || (codec == CODEC_SIGNED_16 && bits == 16))) {
                    refuse_block("holds samples of codec " + std::to_string(codec) + " at " + std::to_string(bits) +
                                 " bits, which are not read (only 8-bit unsigned and 16-bit signed)");
                }
                format_ = Format{checked_rate(number(body, 0, 4)), channels, bits / 8};
                extension_.reset();
                samples(body.subspan(12));
                break;
            }
            default:
                break;  // markers, texts, repeats and anything later: no sound of their own
        }
    }

    void samples(std::span<const std::uint8_t> data) {
        const Format& f = *format_;
        const std::size_t frame_bytes = static_cast<std::size_t>(f.channels) * static_cast<std::size_t>(f.bytes_per_sample);
        const std::size_t frames = data.size() / frame_bytes;
        count(frames, f.rate_hz);
        VoiceSegment segment{f.rate_hz, {}, 0};
        segment.samples.reserve(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < f.channels; ++c) {
                const std::size_t at = i * frame_bytes + static_cast<std::size_t>(c * f.bytes_per_sample);
                sum += f.bytes_per_sample == 1
                           ? (static_cast<float>(data[at]) - 128.0f) / 128.0f
                           : static_cast<float>(static_cast<std::int16_t>(number(data, at, 2))) / 32768.0f;
            }
            segment.samples.push_back(sum / static_cast<float>(f.channels));
        }
        // A block that follows one at the same rate goes on in its segment.
        if (!sound_.segments.empty() && sound_.segments.back().silent_samples == 0 &&
            sound_.segments.back().rate_hz == f.rate_hz) {
            auto& last = sound_.segments.back().samples;
            last.insert(last.end(), segment.samples.begin(), segment.samples.end());
        } else {
            sound_.segments.push_back(std::move(segment));
        }
    }

    std::span<const std::uint8_t> bytes_;
    const std::string& name_;
    double longest_seconds_;
    double seconds_ = 0.0;
    int block_ = 0;
    std::optional<Format> format_;
    std::optional<Extension> extension_;
    VoiceFileSound sound_;
};

}  // namespace

VoiceFileSound read_voice_file(std::span<const std::uint8_t> bytes, const std::string& name, double longest_seconds) {
    return Reader(bytes, name, longest_seconds).read();
}

}  // namespace maker::clip
