// The bench's speech: sounds it makes in a temporary folder with espeak-ng
// and flite (men's and women's voices, several sentences with pauses), and
// from them speech with music under it, a quiet recording with its noise
// floor and hum, and a loud, clipped one. Nothing is downloaded or kept.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/clip/sound_io.hpp"

namespace clip_bench {

struct SpeechSound {
    std::string name;
    bool held_out = false;  // not looked at while tuning
    Sound sound;
};

std::vector<SpeechSound> make_speech_set(const std::filesystem::path& folder);

}  // namespace clip_bench
