#pragma once
// The machine the player sounds on, as its start-up and VOC_PC meet it:
// PC_SOUND on the machine's speaker port and timer, the clock that silences
// wait on, and word that a piece of sound has ended. A platform gives its
// speaker and timer as a class of its own (port accesses inlined into the
// engine's passes) and its clock as a pc::SoundHost, and joins them in a
// MACHINE_ON.
#include <cstdint>
#include <source_location>

#include "platform/pc/sound_host.hpp"
#include "player/pc_sound.hpp"

namespace VOC_PC {

class MACHINE {
public:
    using Here = std::source_location;
    using Time = pc::SoundHost::Time;

    // PC_SOUND's start-up on this machine.
    virtual void initialise_sound(Here call) = 0;
    // PC_SOUND.PLAY_LEVELS on this machine.
    virtual void play_levels(const std::uint8_t* LEVELS, std::uint16_t COUNT, Here call) = 0;
    virtual Time now() = 0;
    virtual void wait_until(Time end) = 0;
    virtual void sound_played() = 0;

protected:
    MACHINE() = default;
    MACHINE(const MACHINE&) = default;
    MACHINE& operator=(const MACHINE&) = default;
    ~MACHINE() = default;
};

template <PC_SOUND::SPEAKER_AND_TIMER Pc>
class MACHINE_ON final : public MACHINE {
public:
    MACHINE_ON(Pc& pc, pc::SoundHost& host) : pc_(pc), host_(host) {}

    void initialise_sound(Here call) override { PC_SOUND::initialise(pc_, call); }
    void play_levels(const std::uint8_t* LEVELS, std::uint16_t COUNT, Here call) override {
        PC_SOUND::PLAY_LEVELS(pc_, LEVELS, COUNT, call);
    }
    Time now() override { return host_.now(); }
    void wait_until(Time end) override { host_.wait_until(end); }
    void sound_played() override { host_.sound_played(); }

private:
    Pc& pc_;
    pc::SoundHost& host_;
};

}  // namespace VOC_PC
