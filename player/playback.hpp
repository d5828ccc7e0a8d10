#pragma once
// The playback that the player's start-up and VOC_PC drive: PC_SOUND on
// one speaker port and timer, the clock that silences wait on, and word
// that a piece of sound has ended. A platform gives its
// speaker and timer as a class of its own (port accesses inlined into the
// engine's passes) and its clock as a pc::SoundClock, and joins them in a
// PLAYBACK_ON.
#include <cstdint>
#include <source_location>

#include "platform/pc/sound_clock.hpp"
#include "player/pc_sound.hpp"

namespace VOC_PC {

class PLAYBACK {
public:
    using Here = std::source_location;
    using Time = pc::SoundClock::Time;

    // PC_SOUND's start-up on this speaker and timer.
    virtual void initialise_sound(Here call) = 0;
    // PC_SOUND.PLAY_LEVELS on this speaker and timer.
    virtual void play_levels(const std::uint8_t* LEVELS, std::uint16_t COUNT, Here call) = 0;
    virtual Time now() = 0;
    virtual void wait_until(Time end) = 0;
    virtual void sound_played() = 0;

protected:
    PLAYBACK() = default;
    PLAYBACK(const PLAYBACK&) = default;
    PLAYBACK& operator=(const PLAYBACK&) = default;
    ~PLAYBACK() = default;
};

template <PC_SOUND::SPEAKER_AND_TIMER Pc>
class PLAYBACK_ON final : public PLAYBACK {
public:
    PLAYBACK_ON(Pc& pc, pc::SoundClock& host) : pc_(pc), host_(host) {}

    void initialise_sound(Here call) override { PC_SOUND::initialise(pc_, call); }
    void play_levels(const std::uint8_t* LEVELS, std::uint16_t COUNT, Here call) override {
        PC_SOUND::PLAY_LEVELS(pc_, LEVELS, COUNT, call);
    }
    Time now() override { return host_.now(); }
    void wait_until(Time end) override { host_.wait_until(end); }
    void sound_played() override { host_.sound_played(); }

private:
    Pc& pc_;
    pc::SoundClock& host_;
};

}  // namespace VOC_PC
