#pragma once
// The clock that silences wait on: the BIOS tick count (one per timer
// period, 65536 timer ticks once the player has set the timer to mode 2)
// joined with timer channel 0's count, so it resolves a timer tick.
#include "platform/pc/sound_clock.hpp"

namespace dos {

class PcClock final : public pc::SoundClock {
public:
    Time now() override;
    // The PC has nothing to sleep on: the caller's loop asks again at once.
    void wait_until(Time) override {}
    // The sound was heard as it was made.
    void sound_played() override {}

private:
    bool started_ = false;
    std::uint64_t start_ = 0;  // timer ticks at the first reading
    std::uint64_t last_ = 0;
    std::uint64_t past_midnights_ = 0;
};

}  // namespace dos
