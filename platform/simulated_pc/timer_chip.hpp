#pragma once
// Channel 0 of the PC's timer (8253/8254): its mode, its count read and
// written a byte at a time through port 40h, the latch command, and the
// interrupts (IRQ 0) its output raises at the end of every round. Times are
// ticks of the timer's input clock, told by the PC that owns the chip.
#include <cstdint>

#include "platform/simulated_pc/speaker_line.hpp"

namespace simulated_pc {

class TimerChip final {
public:
    // As the BIOS leaves the channel: mode 3, count 65536, the last round
    // begun so long ago that the next interrupt falls `next_interrupt_in`
    // ticks after the start (at most 65536).
    explicit TimerChip(Tick next_interrupt_in);

    // Port 43h at `now`: a control word for channel 0 (mode and access) or
    // its latch command. Channels 1 and 2 and the read-back command play no
    // part in the sound and change nothing.
    void write_control(std::uint8_t value, Tick now);
    // Whether the control word stops channel 0 until its count is written
    // (any but the latch command): the interrupts due are taken before it.
    static bool reprograms(std::uint8_t value) { return value >> 6 == 0 && ((value >> 4) & 3) != 0; }
    // Port 40h at `now`: channel 0's count, a byte at a time in the order its access mode gives.
    std::uint8_t read_count(Tick now);
    void write_count(std::uint8_t value, Tick now);

    // What a latch command would capture at `tick`.
    std::uint16_t count_at(Tick tick) const;
    std::uint8_t mode() const { return mode_; }

    // The number of interrupts due by `now`, from the next one on; after
    // them the next is the first after `now`.
    std::int64_t take_interrupts_due(Tick now) {
        if (now < next_interrupt_) return 0;
        const Tick taken = (now - next_interrupt_) / reload_ + 1;
        next_interrupt_ += taken * reload_;
        return taken;
    }
    // When the next interrupt falls (never, while the channel is stopped).
    Tick next_interrupt() const { return next_interrupt_; }
    // The ticks of a round, 1 to 65536.
    Tick reload() const { return reload_; }
    // Counting in mode 2, read low byte then high, with no latch or byte
    // pending: the timer as the player sets it, whose count up to the next
    // interrupt is the ticks left until it.
    bool counts_as_the_player_sets_it() const { return counting_ && mode_ == 2 && !latched_ && access_mode_ == 3 && !read_high_next_; }

private:
    void load_count(std::uint32_t reload, Tick now);

    std::uint8_t mode_ = 3;            // as the BIOS leaves it: square wave
    std::uint8_t access_mode_ = 3;     // 1 low byte, 2 high byte, 3 low then high
    std::uint32_t reload_ = 65536;     // a count of 0 stands for 65536
    Tick origin_;                      // when counting from reload_ began
    bool counting_ = true;             // false from a control word until its count
    std::uint16_t frozen_count_ = 0;   // the count shown while not counting
    bool latched_ = false;
    std::uint16_t latch_ = 0;
    bool read_high_next_ = false;
    bool write_high_next_ = false;
    std::uint8_t low_written_ = 0;
    Tick next_interrupt_;
};

}  // namespace simulated_pc
