#include "maker/show/show_inputs.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "maker/clip/clip_source.hpp"
#include "maker/clip/prepare.hpp"
#include "maker/clip/clip_file.hpp"
#include "maker/title/ansi_reader.hpp"
#include "maker/title/bin_format.hpp"
#include "maker/title/picture_reader.hpp"

namespace maker::show {
namespace {

constexpr std::string_view VOICE_FILE_SIGNATURE = "Creative Voice File\x1A";

}  // namespace

TitleScreen title_screen_of(const std::string& path, Host& host) {
    const std::vector<std::uint8_t> bytes = host.files.read_whole(path);
    if (bytes.empty()) throw Refusal(path + ": is empty");
    const std::string lower = [&] {
        std::string name = path;
        for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        return name;
    }();
    // An artist's screen cell for cell; any picture as kobalt-make title
    // converts it with its defaults.
    if (lower.ends_with(".bin") || lower.ends_with(".ans")) {
        const title::ArtistScreen read = lower.ends_with(".bin") ? title::read_bin(bytes, path) : title::read_ansi(bytes, path);
        for (const std::string& warning : read.warnings) host.report << "kobalt-make show: warning: " << warning << "\n";
        return {read.screen, {}};
    }
    const title::Picture picture = host.pictures.read(bytes, path);
    TitleScreen made{title::convert_picture(picture, title::ConvertOptions{}), {}};
    made.score = path + ": " + title::score_words(title::score_screen(picture, made.screen));
    return made;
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
    return clip::clip_voice_file(prepared, path);
}

}  // namespace maker::show
