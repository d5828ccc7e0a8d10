#pragma once
// Where the speaker's sound goes: 48 kHz mono 16-bit samples, to the host's
// sound device, nowhere, or a sound file.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace simulated_pc {

inline constexpr std::int64_t OUTPUT_RATE_HZ = 48'000;

// How far a real-time output lets the sound written run ahead of the sound
// heard: enough to ride out a busy moment, little enough that the player
// returns from a chunk when it has (nearly) been heard.
inline constexpr std::chrono::milliseconds REAL_TIME_LEAD{20};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // A real-time output returns once the sound written is no more than a
    // few tens of milliseconds ahead of what has been heard.
    virtual void write(std::span<const std::int16_t> samples) = 0;
    // Returns when everything written has been heard, or stored.
    virtual void drain() = 0;
    // True when the sound keeps the pace of the wall clock.
    virtual bool real_time() const = 0;
    // Why sound could not go where it should (a file that could not be
    // written), or empty.
    virtual std::string problem() const { return {}; }
};

}  // namespace simulated_pc
