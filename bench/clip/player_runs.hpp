// The bench's runs of other programs: the real player rendering a voice file
// to a sound file, and the README's plain sox recipe.
#pragma once

#include <filesystem>

#include "bench/clip/sound_io.hpp"

namespace clip_bench {

// The player's render of `voc` through `speaker` ("pc" or "line"), kept in `wav`.
Sound play(const std::filesystem::path& voc, const char* speaker, const std::filesystem::path& wav);
// `voc` made from `wav` by the plain recipe at `rate_hz`.
void plain_recipe(const std::filesystem::path& wav, int rate_hz, const std::filesystem::path& voc);

}  // namespace clip_bench
