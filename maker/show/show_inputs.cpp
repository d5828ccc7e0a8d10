#include "maker/show/show_inputs.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "maker/clip/clip_source.hpp"
#include "maker/clip/prepare.hpp"
#include "maker/clip/voc_writer.hpp"

namespace maker::show {
namespace {

constexpr std::string_view VOICE_FILE_SIGNATURE = "Creative Voice File\x1A";

}  // namespace

title::Screen title_screen_of(const std::string& path, Host& host) {
    const std::vector<std::uint8_t> bytes = host.files.read_whole(path);
    title::Screen screen{};
    if (bytes.size() != screen.size()) {
        throw Refusal(path + ": not a title screen (a .bin of " + std::to_string(screen.size()) + " bytes; this one has " +
                      std::to_string(bytes.size()) + ")");
    }
    std::copy(bytes.begin(), bytes.end(), screen.begin());
    return screen;
}

std::vector<std::uint8_t> voice_clip_of(const std::string& path, Host& host) {
    std::vector<std::uint8_t> bytes = host.files.read_whole(path);
    if (bytes.size() >= VOICE_FILE_SIGNATURE.size() && std::equal(VOICE_FILE_SIGNATURE.begin(), VOICE_FILE_SIGNATURE.end(), bytes.begin()))
        return bytes;
    // Any other sound as kobalt-make clip makes it into a clip, at its
    // default rate.
    const clip::ClipRate rate = clip::clip_rate(std::nullopt);
    const clip::ClipSource source = clip::read_clip_source(path, rate.playing_rate_hz, host);
    for (const std::string& warning : source.warnings) host.report << "kobalt-make show: warning: " << warning << "\n";
    const clip::PreparedClip prepared = clip::prepare_clip(source.samples, rate);
    return clip::VoiceFileWriter().sound(prepared.rate.time_constant, prepared.samples).finish();
}

}  // namespace maker::show
