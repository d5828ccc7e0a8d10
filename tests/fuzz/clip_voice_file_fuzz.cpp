// Fuzz target: any bytes as a voice file that kobalt-make clip prepares
// again, read by the clip's own voice-file reader: a sound, or a refusal.
#include <cstdint>
#include <span>

#include "maker/clip/voice_file_reader.hpp"
#include "maker/host.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto sound = maker::clip::read_voice_file(std::span(data, size), "fuzz.voc", 600);
        double seconds = 0;
        for (const auto& segment : sound.segments) {
            if (!(segment.rate_hz >= maker::clip::LOWEST_VOICE_RATE_HZ && segment.rate_hz <= maker::clip::HIGHEST_VOICE_RATE_HZ)) {
                __builtin_trap();
            }
            seconds += static_cast<double>(segment.samples.size() + segment.silent_samples) / segment.rate_hz;
        }
        // The limit holds for what it gives.
        if (seconds > 600 + 1e-6) __builtin_trap();
    } catch (const maker::Refusal&) {
    }
    return 0;
}
