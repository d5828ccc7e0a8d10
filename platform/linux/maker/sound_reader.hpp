// The sound reader and resampler on Linux, for kobalt-make clip.
#pragma once

#include <memory>

#include "maker/clip/sound_reader.hpp"

namespace maker_host {

std::unique_ptr<maker::clip::SoundReader> make_sound_reader();

}  // namespace maker_host
