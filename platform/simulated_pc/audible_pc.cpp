#include "platform/simulated_pc/audible_pc.hpp"

#include "platform/dos_services/standard_input.hpp"
#include "platform/pc/speaker_ports.hpp"

namespace simulated_pc {
namespace {

constexpr std::int64_t NS_PER_S = 1'000'000'000;

// Rounded up, so that the machine's clock reads `time` or later afterwards.
Tick ticks_for(AudiblePc::Time time) {
    const auto ns = static_cast<__int128>(time.count());
    return static_cast<Tick>((ns * pc::TIMER_INPUT_HZ + NS_PER_S - 1) / NS_PER_S);
}

AudiblePc::Time time_of(Tick ticks) {
    return AudiblePc::Time(static_cast<std::int64_t>(static_cast<__int128>(ticks) * NS_PER_S / pc::TIMER_INPUT_HZ));
}

// A step of the line reaches this far past its own sample.
constexpr Tick SETTLE_TICKS = (BandLimitedStep::TAPS - BandLimitedStep::LEAD + 1) * std::int64_t{pc::TIMER_INPUT_HZ} / OUTPUT_RATE_HZ + 1;

}  // namespace

SpeakerAndTimer::Start AudiblePc::player_start() {
    SpeakerAndTimer::Start start;
    // Due a few accesses in: after the reads that come before the wait.
    start.next_bios_tick_in = 8;
    return start;
}

AudiblePc::AudiblePc(std::unique_ptr<AudioOutput> output, std::unique_ptr<SpeakerModel> model)
    : output_(std::move(output)),
      model_(std::move(model)),
      audio_(*output_, *model_, (player_start().speaker_port & pc::SPEAKER_DATA) != 0),
      pc_(player_start(), &audio_),
      started_(std::chrono::steady_clock::now()) {}

AudiblePc::~AudiblePc() { finish(); }

AudiblePc::Time AudiblePc::now() {
    if (real_time()) return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now() - started_);
    return time_of(pc_.now());
}

void AudiblePc::wait_until(Time end) {
    if (real_time()) {
        dos_services::wait_for_input(0, started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(end));
    } else {
        pc_.idle_until(ticks_for(end));
    }
}

void AudiblePc::sound_played() {
    if (!real_time()) return;
    pc_.idle_until(pc_.now() + SETTLE_TICKS);
    audio_.send();
}

std::string AudiblePc::finish() {
    if (!finished_) {
        finished_ = true;
        pc_.flush();
        audio_.finish(pc_.now());
        output_->drain();
    }
    return output_->problem();
}

}  // namespace simulated_pc
