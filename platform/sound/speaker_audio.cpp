#include "platform/sound/speaker_audio.hpp"

#include <algorithm>
#include <numeric>

namespace sound {
namespace {

using Step = BandLimitedStep;

// Output samples per tick, as a reduced fraction: 48000 / 1193180 = 2400 / 59659.
constexpr std::int64_t RATIO_GCD = std::gcd(OUTPUT_RATE_HZ, std::int64_t{pc::TIMER_INPUT_HZ});
constexpr std::int64_t SAMPLES_PER = OUTPUT_RATE_HZ / RATIO_GCD;
constexpr std::int64_t TICKS_PER = pc::TIMER_INPUT_HZ / RATIO_GCD;

// One step's row added to (or taken from) the sums it reaches: a few vector adds.
inline void add_row(std::int32_t* at, const std::int16_t* row, bool rising) {
    if (rising) {
        for (int k = 0; k < Step::TAPS; ++k) at[k] += row[k];
    } else {
        for (int k = 0; k < Step::TAPS; ++k) at[k] -= row[k];
    }
}

}  // namespace

SpeakerAudio::SpeakerAudio(AudioOutput& output, SpeakerModel& model, bool line_high)
    : output_(output), model_(model), step_(band_limited_step()), level_(line_high ? LINE_HIGH : 0) {}

std::int64_t SpeakerAudio::position_of(Tick tick) {
    // The tick's time in samples, rounded to the nearest 1/PHASES. Whole
    // periods of the ratio apart, so that no product overflows however long
    // the sound (divisions by constants: multiplications).
    constexpr std::int64_t PER_PERIOD = SAMPLES_PER * Step::PHASES;
    const std::int64_t periods = tick / TICKS_PER;
    const std::int64_t rest = tick % TICKS_PER;
    return periods * PER_PERIOD + (rest * PER_PERIOD + TICKS_PER / 2) / TICKS_PER;
}

__attribute__((target_clones("avx2", "default"))) bool SpeakerAudio::add_steps_batched(std::span<const LineChange> changes) {
    if (changes.size() > steps_.size()) return false;
    const std::int64_t first = position_of(changes.front().tick) / Step::PHASES - Step::LEAD;
    if (first > next_) complete_until(first);
    const std::int64_t last = position_of(changes.back().tick) / Step::PHASES - Step::LEAD;
    if (first < next_ || last + Step::TAPS - base_ > static_cast<std::int64_t>(pending_.size())) return false;
    // Each step as one word: its offset into the sums, its phase and its
    // direction; the positions first, then the adds, each loop tight.
    const std::int64_t base_position = (base_ + Step::LEAD) * Step::PHASES;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const auto at = static_cast<std::uint32_t>(position_of(changes[i].tick) - base_position);
        steps_[i] = at << 1 | (changes[i].high ? 1u : 0u);
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::uint32_t step = steps_[i];
        add_row(pending_.data() + (step >> 12), step_.rows[(step >> 1) % Step::PHASES].data(), (step & 1) != 0);
    }
    return true;
}

void SpeakerAudio::follow(std::span<const LineChange> changes, Tick known_until) {
    if (!changes.empty() && !add_steps_batched(changes)) {
        for (const LineChange& change : changes) {
            const std::int64_t at = position_of(change.tick);
            const std::int64_t first = at / Step::PHASES - Step::LEAD;
            // Samples before the step's reach can change no more.
            if (first > next_) complete_until(first);
            add_step(first, static_cast<int>(at % Step::PHASES), change.high);
        }
    }
    // A later change lies at known_until or after, and reaches back no further than this.
    complete_until(sample_of(known_until) - Step::LEAD);
}

void SpeakerAudio::add_step(std::int64_t first_sample, int phase, bool rising) {
    const auto& row = step_.rows[static_cast<std::size_t>(phase)];
    if (first_sample >= next_) {
        // The usual case: the whole step still ahead.
        add_row(pending_.data() + (first_sample - base_), row.data(), rising);
        return;
    }
    // Samples already complete cannot take their share of the step any more;
    // the level takes it, so that no step is ever lost.
    const auto done = static_cast<int>(std::clamp<std::int64_t>(next_ - first_sample, 0, Step::TAPS));
    for (int k = 0; k < done; ++k) level_ += rising ? row[k] : -row[k];
    std::int32_t* at = pending_.data() + (first_sample + done - base_);
    const std::int16_t* from = row.data() + done;
    const int n = Step::TAPS - done;
    if (rising) {
        for (int k = 0; k < n; ++k) at[k] += from[k];
    } else {
        for (int k = 0; k < n; ++k) at[k] -= from[k];
    }
}

void SpeakerAudio::compact() {
    // Everything from next_ on moves to the front (a batch of steps may
    // reach well past next_); there is room, as next_ is at least HALF in.
    const auto from = static_cast<std::size_t>(next_ - base_);
    for (std::size_t i = 0; from + i < pending_.size(); ++i) {
        pending_[i] = pending_[from + i];
        pending_[from + i] = 0;
    }
    base_ = next_;
}

void SpeakerAudio::complete_until(std::int64_t sample) {
    while (next_ < sample) {
        if (next_ - base_ >= HALF) compact();
        const std::int64_t end = std::min(sample, base_ + HALF);
        for (; next_ < end; ++next_) {
            std::int32_t& change = pending_[static_cast<std::size_t>(next_ - base_)];
            level_ += change;
            change = 0;
            block_[filled_++] = level_;
            if (filled_ == block_.size()) send_block(filled_);
        }
    }
    if (next_ - base_ >= HALF) compact();
}

void SpeakerAudio::finish(Tick until) {
    complete_until(sample_of(until));
    send();
}

void SpeakerAudio::send() {
    if (filled_ > 0) send_block(filled_);
}

void SpeakerAudio::send_block(std::size_t count) {
    model_.shape({block_.data(), count}, {sound_.data(), count});
    output_.write({sound_.data(), count});
    filled_ = 0;
}

}  // namespace sound
