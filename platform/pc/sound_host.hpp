#pragma once
// The host's side of the player's sound, apart from the speaker port and
// timer: the clock that silences wait on, and what follows a piece of
// sound. Each platform implements it: on Linux the simulated machine and its
// output, on DOS the PC's own clock.
#include <chrono>

namespace pc {

class SoundHost {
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
    SoundHost() = default;
    SoundHost(const SoundHost&) = default;
    SoundHost& operator=(const SoundHost&) = default;
    ~SoundHost() = default;
};

}  // namespace pc
