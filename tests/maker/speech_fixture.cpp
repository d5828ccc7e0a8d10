#include "tests/maker/speech_fixture.hpp"

#include <sndfile.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/sound_coding/resample.hpp"
#include "tests/support/temp_dir.hpp"

namespace maker_tests {

std::vector<float> spoken(const std::string& sentence, double rate_hz, const std::string& voice) {
    const test_support::TempDir dir;
    const auto wav = dir / "said.wav";
    const std::string command = "espeak-ng -v " + voice + " -w '" + wav.string() + "' '" + sentence + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("espeak-ng failed: " + command);
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    if (file == nullptr || info.channels != 1) throw std::runtime_error("cannot read espeak-ng's sound");
    std::vector<float> samples(static_cast<std::size_t>(info.frames));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return sound_coding::resample(samples, info.samplerate, rate_hz, sound_coding::Quality::kept);
}

}  // namespace maker_tests
