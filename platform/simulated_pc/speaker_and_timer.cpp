#include "platform/simulated_pc/speaker_and_timer.hpp"

namespace simulated_pc {

SpeakerAndTimer::SpeakerAndTimer(const Start& start, SpeakerLine* line)
    : ticks_per_access_(start.ticks_per_access),
      whole_passes_(start.whole_passes),
      speaker_port_(start.speaker_port),
      line_(line),
      passes_(start.ticks_per_access),
      timer_(start.next_bios_tick_in),
      bios_ticks_(start.bios_ticks) {}

std::uint16_t SpeakerAndTimer::read_bios_ticks() {
    take_interrupts();
    const std::uint16_t value = bios_ticks_;
    access();
    return value;
}

bool SpeakerAndTimer::run_passes_of(const PassShape& shape, const PassRow& row, std::uint16_t deadline) {
    if (!whole_passes_ || !passes_.take_shape(shape, line_)) return false;
    if (!timer_.counts_as_the_player_sets_it()) return false;
    const Tick start = now_;
    const WholePasses::Passes passes = passes_.passes_from(timer_, start, deadline);
    if (passes.count <= 0) return false;

    if (change_count_ > 0) {
        if (line_ != nullptr) line_->follow({changes_.data(), change_count_}, start);
        change_count_ = 0;
    }
    now_ = passes_.hold(row, speaker_high(), start, passes.count, line_);
    speaker_port_ = row[15];
    if (passes_.full() || now_ >= next_flush_) {
        passes_.hand_runs(line_);
        next_flush_ = now_ + FLUSH_INTERVAL;
    }
    return passes.end_hold;
}

void SpeakerAndTimer::idle_until(Tick tick) {
    if (tick > now_) now_ = tick;
    flush();
}

void SpeakerAndTimer::flush() {
    if (passes_.holds_runs()) passes_.hand_runs(line_);
    if (line_ != nullptr) line_->follow({changes_.data(), change_count_}, now_);
    change_count_ = 0;
    next_flush_ = now_ + FLUSH_INTERVAL;
}

}  // namespace simulated_pc
