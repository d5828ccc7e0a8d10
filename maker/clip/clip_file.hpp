// A prepared clip as the voice file kobalt-make writes: a text block naming
// the source, then the sound in the blocks the preparation cut it into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maker/clip/prepare.hpp"

namespace maker::clip {

std::vector<std::uint8_t> clip_voice_file(const PreparedClip& clip, const std::string& sound_path);

}  // namespace maker::clip
