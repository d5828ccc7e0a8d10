#include "maker/clip/clip_command.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>

#include "maker/clip/clip_file.hpp"
#include "maker/clip/clip_source.hpp"
#include "maker/clip/prepare.hpp"
#include "maker/clip/slow_pc.hpp"
#include "maker/clip/voc_format.hpp"
#include "player/voc_data.hpp"

namespace maker::clip {
namespace {

constexpr std::string_view USAGE = "usage: kobalt-make clip SOUND OUT.voc [--rate HZ]";
constexpr int SPEAKER_LEVELS = 16;

struct Arguments {
    std::string sound;
    std::string out;
    std::optional<double> rate_hz;
};

struct UsageError {
    std::string what;
};

// A plain decimal number (strtod: the web home's library has no from_chars for doubles).
std::optional<double> number_of(std::string_view text) {
    const std::string copy(text);
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy[0]))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

Arguments parse(std::span<const std::string_view> arguments) {
    Arguments parsed;
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view a = arguments[i];
        std::optional<std::string_view> rate;
        if (a == "--rate") {
            if (i + 1 == arguments.size()) throw UsageError{"--rate wants a number of samples a second"};
            rate = arguments[++i];
        } else if (a.starts_with("--rate=")) {
            rate = a.substr(7);
        } else if (a.size() > 1 && a.starts_with("-")) {
            throw UsageError{"no option \"" + std::string(a) + "\""};
        } else {
            names.push_back(a);
        }
        if (rate) {
            parsed.rate_hz = number_of(*rate);
            if (!parsed.rate_hz) throw UsageError{"--rate wants a number of samples a second, not \"" + std::string(*rate) + "\""};
        }
    }
    if (names.size() != 2) throw UsageError{names.size() < 2 ? "SOUND and OUT.voc are needed" : "too many names"};
    parsed.sound = names[0];
    parsed.out = names[1];
    return parsed;
}

void warn_of_slow_pc(std::ostream& report, double rate_hz) {
    const double lag = slow_pc_lag(rate_hz);
    if (lag <= LONGEST_SLOW_PC_LAG) return;
    const double pause_ms = VOC_DATA::MAX_DATA * 1000.0 * PREPARATION_INSTRUCTIONS_PER_SAMPLE / SLOW_PC_INSTRUCTIONS_PER_SECOND;
    report << std::fixed << std::setprecision(0) << "kobalt-make clip: warning: at " << rate_hz
           << " Hz the DOS player falls behind on a slow PC (a 386SX): it stops for " << pause_ms
           << " ms to prepare every " << VOC_DATA::MAX_DATA << " samples, so the clip lasts " << lag * 100
           << " % longer there; at " << std::floor(highest_slow_pc_rate()) << " Hz or less it keeps up\n";
}

void describe(std::ostream& report, const Arguments& a, const ClipSource& source, const PreparedClip& clip,
              std::size_t bytes, double estimate) {
    const double seconds = static_cast<double>(clip.samples.size()) / clip.rate.playing_rate_hz;
    report << std::fixed << "kobalt-make clip: " << a.out << " from " << a.sound << " (" << source.format << ", "
           << std::setprecision(2) << source.seconds << " s)\n"
           << "  length " << seconds << " s, " << clip.samples.size() << " samples at "
           << voc::rate_of_time_constant(clip.rate.time_constant) << " Hz (time constant "
           << int{clip.rate.time_constant} << "; the player plays " << std::setprecision(1)
           << clip.rate.playing_rate_hz << " Hz)\n"
           << "  size " << bytes << " bytes\n"
           << "  levels: " << clip.levels_used << " of the speaker's " << SPEAKER_LEVELS << " used; clipped: "
           << std::setprecision(2) << clip.clipped_share * 100 << " % of the samples\n"
           << "  intelligibility estimate (STOI through the pc speaker model, 0 to 1): " << estimate << "\n";
}

}  // namespace

int clip_command(std::span<const std::string_view> arguments, Host& host) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        host.report << USAGE << "\n";
        return 0;
    }
    Arguments a;
    try {
        a = parse(arguments);
    } catch (const UsageError& e) {
        host.report << "kobalt-make clip: " << e.what << "\n" << USAGE << "\n";
        return 2;
    }
    ClipRate rate;
    try {
        rate = clip_rate(a.rate_hz);
    } catch (const Refusal& refused) {
        throw Refusal(std::string("--rate: ") + refused.what());
    }
    const ClipSource source = read_clip_source(a.sound, rate.playing_rate_hz, host);
    for (const std::string& w : source.warnings) host.report << "kobalt-make clip: warning: " << w << "\n";
    const PreparedClip clip = prepare_clip(source.samples, rate);
    const double estimate = intelligibility_estimate(source.samples, clip, host.sounds);
    const std::vector<std::uint8_t> file = clip_voice_file(clip, a.sound);
    host.files.write_whole(a.out, file);
    describe(host.report, a, source, clip, file.size(), estimate);
    warn_of_slow_pc(host.report, voc::rate_of_time_constant(clip.rate.time_constant));
    return 0;
}

}  // namespace maker::clip
