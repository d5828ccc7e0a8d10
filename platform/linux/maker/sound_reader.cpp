#include "platform/linux/maker/sound_reader.hpp"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "maker/host.hpp"
#include "platform/linux/maker/descriptor.hpp"
#include "platform/sound_coding/mix_down.hpp"
#include "platform/sound_coding/resample.hpp"

namespace maker_host {
namespace {

using maker::Refusal;
using maker::clip::FileStart;
using maker::clip::Sound;

// Frames read and mixed at a time: the file's channels never all in memory at once.
constexpr sf_count_t FRAMES_A_READ = 16384;

[[noreturn]] void refuse(const std::string& path, const std::string& fault) { throw Refusal(path + ": " + fault); }

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// The name libsndfile gives a major format or a subtype ("WAV (Microsoft)", "Signed 16 bit PCM").
std::string format_name(int format, int command) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, command, &info, sizeof info) != 0 || info.name == nullptr) return "?";
    return info.name;
}

std::string describe(const SF_INFO& info) {
    return format_name(info.format & SF_FORMAT_TYPEMASK, SFC_GET_FORMAT_INFO) + ", " +
           format_name(info.format & SF_FORMAT_SUBMASK, SFC_GET_FORMAT_INFO) + ", " + std::to_string(info.channels) +
           (info.channels == 1 ? " channel, " : " channels, ") + std::to_string(info.samplerate) + " Hz";
}

std::string minutes(double seconds) {
    const long whole = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

// libsndfile's log of the open says when a header promised more sound
// data than the file holds ("data : 88200 (should be 39956)"); it reads
// what is there.
bool data_cut_short(SNDFILE* file) {
    char log[16384] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    const std::string_view text(log);
    for (const std::string_view chunk : {"\ndata : ", "\nSSND : "}) {
        const std::size_t at = text.find(chunk);
        if (at == std::string_view::npos) continue;
        const std::string_view line = text.substr(at + 1, text.find('\n', at + 1) - (at + 1));
        if (line.find("should be") != std::string_view::npos) return true;
    }
    return text.find("*** Chunk size") != std::string_view::npos;
}

class LinuxSoundReader final : public maker::clip::SoundReader {
public:
    FileStart read_start(const std::string& path, std::size_t count) override {
        Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
        if (file.fd < 0) refuse(path, std::string("cannot open it: ") + std::strerror(errno));
        struct stat status {};
        if (::fstat(file.fd, &status) != 0) refuse(path, std::string("cannot read it: ") + std::strerror(errno));
        if (S_ISDIR(status.st_mode)) refuse(path, std::string("cannot read it: ") + std::strerror(EISDIR));
        FileStart start{std::vector<std::uint8_t>(count), static_cast<std::uint64_t>(status.st_size)};
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = ::read(file.fd, start.bytes.data() + got, count - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) refuse(path, std::string("cannot read it: ") + std::strerror(errno));
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        start.bytes.resize(got);
        return start;
    }

    Sound read(const std::string& path, double longest_seconds) override {
        SF_INFO info{};
        SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
        if (!file) {
            std::string why = sf_strerror(nullptr);
            if (why.ends_with('.')) why.pop_back();
            refuse(path, "not a sound file that can be read (" + why + ")");
        }
        if (info.channels < 1 || info.samplerate < 1) refuse(path, "its header gives no channels or no rate");
        Sound sound;
        sound.rate_hz = info.samplerate;
        sound.format = describe(info);
        // A stream that does not say its length (a FLAC without the count,
        // a pipe) gives SF_COUNT_MAX: its samples are counted as they come.
        const bool length_known = info.frames >= 0 && info.frames != SF_COUNT_MAX;
        if (!length_known) info.frames = 0;
        const double seconds = static_cast<double>(info.frames) / info.samplerate;
        const auto too_long = [&](double s) {
            refuse(path, "it lasts " + minutes(s) + ", longer than the " +
                             std::to_string(std::lround(longest_seconds / 60)) + " minutes a clip may last");
        };
        // Told from the header, before any sample is read.
        if (seconds > longest_seconds) too_long(seconds);
        const bool cut_short = data_cut_short(file.get());
        if (cut_short) {
            sound.warnings.push_back(path + ": its header gives more sound than the file holds; the " +
                                     std::to_string(info.frames) + " frames there are read");
        }
        const auto channels = static_cast<std::size_t>(info.channels);
        const auto longest_frames = static_cast<std::size_t>(longest_seconds * info.samplerate) + 1;
        std::vector<float> frames(static_cast<std::size_t>(FRAMES_A_READ) * channels);
        sound.samples.reserve(static_cast<std::size_t>(std::max<sf_count_t>(0, std::min<sf_count_t>(info.frames, static_cast<sf_count_t>(longest_frames)))));
        for (;;) {
            const sf_count_t got = sf_readf_float(file.get(), frames.data(), FRAMES_A_READ);
            if (got <= 0) break;
            sound_coding::mix_down(std::span(frames).first(static_cast<std::size_t>(got) * channels), channels, sound.samples);
            // A header that gave no length: counted as the samples come.
            if (sound.samples.size() > longest_frames) too_long(static_cast<double>(sound.samples.size()) / info.samplerate);
        }
        if (sf_error(file.get()) != SF_ERR_NO_ERROR) refuse(path, std::string("cannot read it: ") + sf_strerror(file.get()));
        if (!cut_short && info.frames > 0 && static_cast<sf_count_t>(sound.samples.size()) < info.frames) {
            sound.warnings.push_back(path + ": it ends before the " + std::to_string(info.frames) +
                                     " frames its header gives; the " + std::to_string(sound.samples.size()) +
                                     " there are read");
        }
        return sound;
    }

    std::vector<float> resample(std::span<const float> samples, double from_hz, double to_hz, sound_coding::Quality quality) override {
        return maker::clip::resampled_or_refusal(samples, from_hz, to_hz, quality);
    }
};

}  // namespace

std::unique_ptr<maker::clip::SoundReader> make_sound_reader() { return std::make_unique<LinuxSoundReader>(); }

}  // namespace maker_host
