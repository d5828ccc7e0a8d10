#pragma once
// The speaker line heard at 48 kHz: every change of the line adds a
// band-limited step, so the cost per change does not depend on the timer's
// rate, and the line reads 0 when low and LINE_HIGH when high, seen through
// the low-pass and nothing else. The speaker model makes the sound of it.
#include <array>
#include <cstdint>
#include <span>

#include "platform/simulated_pc/audio_output.hpp"
#include "platform/simulated_pc/band_limited_step.hpp"
#include "platform/simulated_pc/speaker_and_timer.hpp"
#include "platform/simulated_pc/speaker_model.hpp"

namespace simulated_pc {

namespace step_placing {
class StepWindow;
}  // namespace step_placing

class SpeakerAudio final : public SpeakerLine {
public:
    SpeakerAudio(AudioOutput& output, SpeakerModel& model, bool line_high);

    void follow(std::span<const LineChange> changes, Tick known_until) override;
    void follow_passes(std::span<const PassRun> runs) override;
    // Completes the sound up to `until`, the line holding its level from
    // there on, and sends it: the end of the sound.
    void finish(Tick until);
    // Sends the samples completed so far, without waiting for a full block.
    void send();

    // The output sample that a tick falls in.
    static std::int64_t sample_of(Tick tick) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(position_of(tick)) / BandLimitedStep::PHASES); }
    // The tick's time in 1/PHASES of a sample, rounded: sample * PHASES + phase.
    static std::int64_t position_of(Tick tick);

private:
    static constexpr std::int64_t HALF = 4096;

    // Samples before `sample` can change no more; they are summed a block at a time.
    void known_until(std::int64_t sample);
    void complete_until(std::int64_t sample);
    // True when steps reaching from sample `first` to sample `last` fit
    // the sums, after completing what is known if need be.
    bool make_room(std::int64_t first, std::int64_t last);
    void add_step(std::int64_t first_sample, int phase, bool rising);
    // The steps of `changes` added in one go, when they all fit; false otherwise.
    bool add_steps_batched(std::span<const LineChange> changes);
    void follow_runs(std::span<const PassRun> runs);
    // Each processor's versions of add_steps_batched and follow_runs, and
    // the two entry points that call them, are in the build's file for the
    // processor (step_placing_*.cpp), made of these bodies (step_placing.hpp).
    bool place_batched(std::span<const LineChange> changes);
    void place_runs(std::span<const PassRun> runs);
    // follow's work once add_steps_batched has `placed` the changes, or not.
    void follow_changes(std::span<const LineChange> changes, bool placed, Tick known_until);
    // The passes of the run, which fit, through the window, from its start
    // scaled (see the code); returns its end scaled.
    std::uint64_t add_passes(step_placing::StepWindow& window, const PassRun& run, std::uint64_t scaled);
    // The position of a tick in 1/PHASES of a sample from the sums' start:
    // a step there reaches from sum position / PHASES on.
    std::int64_t sum_position(Tick tick) const { return position_of(tick) - (base_ + BandLimitedStep::LEAD) * BandLimitedStep::PHASES; }
    // The same scaled by the ratio's denominator, with what its rounding
    // left over: divided by it, the position again.
    std::uint64_t scaled_sum_position(Tick tick) const;
    void compact();
    void send_block(std::size_t count);

    AudioOutput& output_;
    SpeakerModel& model_;
    const BandLimitedStep& step_;
    // Changes of the output level still to be summed, in 16 bits that wrap:
    // entry i is for sample base_ + i.
    alignas(64) std::array<std::uint16_t, 2 * HALF> pending_{};
    std::int64_t base_ = 0;  // a multiple of BandLimitedStep::SHIFTS
    std::int64_t next_ = 0;  // the first sample not yet complete
    std::int64_t known_ = 0;  // the first sample that may still change
    std::int32_t level_;
    // 10 ms, so that a real-time output can keep its pace closely.
    std::array<std::int32_t, 480> block_{};
    std::array<std::int16_t, 480> sound_{};
    std::size_t filled_ = 0;
};

}  // namespace simulated_pc
