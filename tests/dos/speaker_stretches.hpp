#pragma once
// A DOSBox speaker capture as stretches of sound and silence. DOSBox's
// speaker follows the line only slowly, so a capture is measured for where
// sound is, not for its levels.
#include <string>
#include <vector>

#include "tests/support/sound_file.hpp"

namespace dos_tests {

// A stretch where the line moves (sound) or rests (silence), in seconds.
struct Stretch {
    bool sound;
    double seconds;
};

// Splits a recording into sound and silence by 1 ms windows: a window is
// sound where its swing reaches a quarter of the loudest window's. Leading
// and trailing silence are dropped.
std::vector<Stretch> stretches(const sound_tests::SoundFile& f);

// " sound 0.250000 silence 0.018000 ...", for messages.
std::string describe(const std::vector<Stretch>& s);

}  // namespace dos_tests
