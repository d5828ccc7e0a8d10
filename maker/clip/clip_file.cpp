#include "maker/clip/clip_file.hpp"

#include <filesystem>

#include "maker/clip/voc_format.hpp"
#include "maker/clip/voc_writer.hpp"

namespace maker::clip {
namespace {

// The text block: the source's file name (control characters shown as ?),
// so that the player's first line says what the clip was made of.
std::string source_text(const std::string& sound_path) {
    std::string name = std::filesystem::path(sound_path).filename().string();
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    std::string text = name + ", made by kobalt-make clip";
    if (text.size() > voc::MAX_TEXT) text.resize(voc::MAX_TEXT);
    return text;
}

}  // namespace

std::vector<std::uint8_t> clip_voice_file(const PreparedClip& clip, const std::string& sound_path) {
    return VoiceFileWriter().text(source_text(sound_path)).sound(clip.rate.time_constant, clip.samples, clip.blocks).finish();
}

}  // namespace maker::clip
