#pragma once
// A simulated PC as the speaker engine meets it: timer channel 0 (ports 40h
// and 43h, the TimerChip), the system control port 61h whose bit 1 is the
// speaker line, the interrupt flag and the BIOS timer-tick word at
// 0040:006Ch. Time is counted in ticks of the timer's input clock, and
// every port access takes simulated time, so that a pass of port writes is
// a real carrier and deadlines fall as they would on the hardware.
#include <array>
#include <cstdint>
#include <span>

#include "platform/pc/speaker_ports.hpp"
#include "platform/simulated_pc/speaker_line.hpp"
#include "platform/simulated_pc/timer_chip.hpp"
#include "platform/simulated_pc/whole_passes.hpp"

namespace simulated_pc {

// The state a simulated PC starts in.
struct PcStart {
    // What the BIOS leaves in port 61h: speaker data and timer 2 gate off.
    std::uint8_t speaker_port = 0x30;
    // Simulated time of one port access: one tick, an AT-class machine.
    Tick ticks_per_access = 1;
    std::uint16_t bios_ticks = 0;
    // Ticks until the next timer interrupt (at most 65536).
    Tick next_bios_tick_in = 65536;
    // Whole passes of the speaker engine computed at once where nothing can
    // happen inside them (see run_passes); off, every access is simulated
    // one by one, the reference that the fast way is checked against.
    bool whole_passes = true;
};

class SpeakerAndTimer final {
public:
    using Start = PcStart;
    using InterruptState = bool;  // the interrupt flag as found

    explicit SpeakerAndTimer(const Start& start = {}, SpeakerLine* line = nullptr);

    // Port 61h.
    std::uint8_t read_speaker_port() {
        const std::uint8_t value = speaker_port_;
        access();
        return value;
    }
    void write_speaker_port(std::uint8_t value) {
        if (((value ^ speaker_port_) & pc::SPEAKER_DATA) != 0) note_change((value & pc::SPEAKER_DATA) != 0);
        speaker_port_ = value;
        access();
    }

    // Port 43h: a control word for channel 0 (mode and access) or its latch command.
    void write_timer_control(std::uint8_t value) {
        if (TimerChip::reprograms(value)) take_interrupts();
        timer_.write_control(value, now_);
        access();
    }
    // Port 40h: channel 0's count, a byte at a time in the order its access mode gives.
    std::uint8_t read_timer_count() {
        const std::uint8_t byte = timer_.read_count(now_);
        access();
        return byte;
    }
    void write_timer_count(std::uint8_t value) {
        timer_.write_count(value, now_);
        access();
    }

    InterruptState mask_interrupts() {
        take_interrupts();
        const bool was = interrupts_enabled_;
        interrupts_enabled_ = false;
        return was;
    }
    void restore_interrupts(InterruptState was) {
        interrupts_enabled_ = was;
        take_interrupts();
    }

    // The word at 0040:006Ch; a memory read, which costs the time of an access too.
    std::uint16_t read_bios_ticks();

    // A short pause for the timer's I/O recovery, as long as one access.
    void io_delay() { access(); }

    // The speaker engine's pass of SHAPE (PC_SOUND's HOLD_LEVEL: the
    // writes of `row`, the latch, the reads of the count, the deadline
    // test), computed for whole passes at once up to the one that ends the
    // hold, or fewer where a timer interrupt would fall inside: their line
    // changes and time exactly as access by access, held for the listener
    // as one run. True when the hold has ended. Runs nothing where the timer
    // is not as the player sets it; the engine then runs its next pass
    // access by access, and asks again.
    template <auto SHAPE>
    bool run_passes(const PassRow& row, std::uint16_t deadline) {
        static constexpr PassShape shape = PassShape::of(SHAPE);
        return run_passes_of(shape, row, deadline);
    }
    // How many passes run_passes has computed so far.
    std::int64_t whole_passes_run() const { return passes_.run(); }

    // The simulation's own controls, not the PC's.
    Tick now() const { return now_; }
    // The machine does something else until `tick`: the line holds its level.
    void idle_until(Tick tick);
    // Hands the line's changes so far to the listener.
    void flush();
    bool speaker_high() const { return (speaker_port_ & pc::SPEAKER_DATA) != 0; }
    std::uint8_t speaker_port() const { return speaker_port_; }
    // What a latch command would capture now.
    std::uint16_t timer_count() const { return timer_.count_at(now_); }
    std::uint8_t timer_mode() const { return timer_.mode(); }
    bool interrupts_enabled() const { return interrupts_enabled_; }

private:
    // The listener hears the line at least this often, so that a real-time
    // output keeps pace while the line holds still.
    static constexpr Tick FLUSH_INTERVAL = 4096;

    bool run_passes_of(const PassShape& shape, const PassRow& row, std::uint16_t deadline);
    void access() {
        now_ += ticks_per_access_;
        if (now_ >= next_flush_) flush();
    }
    void note_change(bool high) {
        // The listener hears everything in order: runs of passes before the change.
        if (passes_.holds_runs()) passes_.hand_runs(line_);
        changes_[change_count_++] = {now_, high};
        if (change_count_ == changes_.size()) flush();
    }
    // Timer interrupts (IRQ 0) that fell due while masked are taken now,
    // each advancing the BIOS word.
    void take_interrupts() {
        if (interrupts_enabled_) bios_ticks_ = static_cast<std::uint16_t>(bios_ticks_ + timer_.take_interrupts_due(now_));
    }

    Tick now_ = 0;
    Tick ticks_per_access_;
    bool whole_passes_;
    Tick next_flush_ = FLUSH_INTERVAL;
    std::uint8_t speaker_port_;
    SpeakerLine* line_;
    // Changes not yet handed on (while some are held, no run of passes is,
    // and the other way round).
    std::array<LineChange, 512> changes_{};
    std::size_t change_count_ = 0;
    WholePasses passes_;
    TimerChip timer_;
    bool interrupts_enabled_ = true;
    std::uint16_t bios_ticks_;
};

}  // namespace simulated_pc
