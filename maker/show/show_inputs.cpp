#include "maker/show/show_inputs.hpp"

#include <algorithm>
#include <string_view>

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
    if (bytes.size() < VOICE_FILE_SIGNATURE.size() + 6 ||
        !std::equal(VOICE_FILE_SIGNATURE.begin(), VOICE_FILE_SIGNATURE.end(), bytes.begin()))
        throw Refusal(path + ": not a sound the show can take (a voice file, .voc)");
    return bytes;
}

}  // namespace maker::show
