#pragma once
// The clock of the player's sound, apart from the speaker port and timer:
// the time that silences wait on, and what follows a piece of sound. Each
// platform gives it: where there are no real ports the simulated PC and its
// output (simulated_pc::AudiblePc), on DOS the PC's own clock.
#include <chrono>

namespace pc {

class SoundClock {
public:
    using Time = std::chrono::nanoseconds;  // from the machine's start

    virtual Time now() = 0;
    // Returns at `end`, or earlier when a key may be waiting (the caller
    // asks again).
    virtual void wait_until(Time end) = 0;
    // A piece of sound has ended: where the sound is heard in real time,
    // its last steps are heard before the player goes on.
    virtual void sound_played() = 0;

protected:
    SoundClock() = default;
    SoundClock(const SoundClock&) = default;
    SoundClock& operator=(const SoundClock&) = default;
    ~SoundClock() = default;
};

}  // namespace pc
