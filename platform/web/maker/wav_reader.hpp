// The show maker's sounds on the page: WAV files read here (the page has
// no sound library), their samples as the Linux home's library gives
// them, mixed down and resampled by the parts both homes share, so that
// the same file makes the same clip on both homes.
#pragma once

#include <memory>

#include "maker/clip/sound_reader.hpp"

namespace maker_host {

std::unique_ptr<maker::clip::SoundReader> make_wav_reader();

}  // namespace maker_host
