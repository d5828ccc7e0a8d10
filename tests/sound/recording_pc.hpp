#pragma once
// The simulated PC with a log of every port access and its tick, for tests
// that follow the speaker engine write by write.
#include <cstdint>
#include <vector>

#include "platform/simulated_pc/speaker_and_timer.hpp"

namespace simulated_pc {

class RecordingPc final {
public:
    enum class Port : std::uint16_t {
        timer_count = pc::TIMER_COUNT_PORT,
        timer_control = pc::TIMER_CONTROL_PORT,
        speaker = pc::SPEAKER_PORT,
        // The BIOS data word, logged as if it were a port at its linear address.
        bios_ticks = pc::BIOS_DATA_SEGMENT * 16 + pc::BIOS_TICKS_OFFSET,
    };
    struct Access {
        Tick tick;  // when the access was made
        Port port;
        bool write;
        std::uint8_t value;  // the byte written or read (the low byte of the BIOS word)
    };
    using InterruptState = SpeakerAndTimer::InterruptState;

    explicit RecordingPc(const SpeakerAndTimer::Start& start = {}) : pc_(start) {}

    std::uint8_t read_speaker_port() {
        const Tick at = pc_.now();
        return note_read(at, Port::speaker, pc_.read_speaker_port());
    }
    void write_speaker_port(std::uint8_t v) {
        note_write(Port::speaker, v);
        pc_.write_speaker_port(v);
    }
    void write_timer_control(std::uint8_t v) {
        note_write(Port::timer_control, v);
        pc_.write_timer_control(v);
    }
    std::uint8_t read_timer_count() {
        const Tick at = pc_.now();
        return note_read(at, Port::timer_count, pc_.read_timer_count());
    }
    void write_timer_count(std::uint8_t v) {
        note_write(Port::timer_count, v);
        pc_.write_timer_count(v);
    }
    InterruptState mask_interrupts() { return pc_.mask_interrupts(); }
    void restore_interrupts(InterruptState was) { pc_.restore_interrupts(was); }
    std::uint16_t read_bios_ticks() {
        const Tick at = pc_.now();
        const std::uint16_t value = pc_.read_bios_ticks();
        note_read(at, Port::bios_ticks, static_cast<std::uint8_t>(value));
        return value;
    }
    void io_delay() { pc_.io_delay(); }

    SpeakerAndTimer& machine() { return pc_; }
    const std::vector<Access>& log() const { return log_; }
    void clear_log() { log_.clear(); }

private:
    void note_write(Port port, std::uint8_t v) { log_.push_back({pc_.now(), port, true, v}); }
    std::uint8_t note_read(Tick at, Port port, std::uint8_t v) {
        log_.push_back({at, port, false, v});
        return v;
    }

    SpeakerAndTimer pc_;
    std::vector<Access> log_;
};

}  // namespace simulated_pc
