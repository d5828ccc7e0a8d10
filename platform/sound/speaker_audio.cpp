#include "platform/sound/speaker_audio.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace sound {
namespace {

using Step = BandLimitedStep;

// Output samples per tick, as a reduced fraction: 48000 / 1193180 = 2400 / 59659.
constexpr std::int64_t RATIO_GCD = std::gcd(OUTPUT_RATE_HZ, std::int64_t{pc::TIMER_INPUT_HZ});
constexpr std::int64_t SAMPLES_PER = OUTPUT_RATE_HZ / RATIO_GCD;
constexpr std::int64_t TICKS_PER = pc::TIMER_INPUT_HZ / RATIO_GCD;

// SHIFTS sums as one vector (the compilers' vector extension: plain adds,
// wrapping as 16-bit sums do).
// (By reference only: a vector wider than the default target's passes differently.)
using Lanes = std::uint16_t __attribute__((vector_size(2 * Step::SHIFTS)));

inline void load(Lanes& v, const void* from) { std::memcpy(&v, from, sizeof v); }
inline void store(void* to, const Lanes& v) { std::memcpy(to, &v, sizeof v); }
// Added rising, taken falling: x ^ 0 - 0 is x, x ^ ~0 - ~0 is -x.
inline void add(Lanes& sum, const std::int16_t* row, std::uint16_t negate) {
    Lanes v;
    load(v, row);
    sum += (v ^ negate) - negate;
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
    const std::int64_t first = position_of(changes.front().tick) / Step::PHASES - Step::LEAD;
    if (first > next_) complete_until(first);
    const std::int64_t last = position_of(changes.back().tick) / Step::PHASES - Step::LEAD;
    if (first < next_ || last + Step::WINDOW - base_ > static_cast<std::int64_t>(pending_.size())) return false;
    // Positions as position_of gives them, counted from the start of the
    // ratio's period that the first change falls in: small products, one
    // division by a constant each. Then taken from the position of the sums.
    constexpr std::uint64_t PER_PERIOD = SAMPLES_PER * Step::PHASES;
    const Tick period_start = changes.front().tick / TICKS_PER * TICKS_PER;
    const std::int64_t origin = position_of(period_start) - (base_ + Step::LEAD) * Step::PHASES;
    // A step reaches WINDOW sums from a multiple of SHIFTS (base_ is one):
    // three whole vectors, held here while the steps that follow fall on
    // them too, and moved on a vector at a time.
    constexpr std::uint32_t SHIFTS = Step::SHIFTS;
    std::uint16_t* const sums = pending_.data();
    auto at = static_cast<std::uint32_t>(first - base_) / SHIFTS * SHIFTS;
    Lanes v0, v1, v2;
    load(v0, sums + at);
    load(v1, sums + at + SHIFTS);
    load(v2, sums + at + 2 * SHIFTS);
    for (const LineChange& change : changes) {
        const auto since = static_cast<std::uint64_t>(change.tick - period_start);
        const auto position = static_cast<std::uint32_t>(origin + static_cast<std::int64_t>((since * PER_PERIOD + TICKS_PER / 2) / TICKS_PER));
        const std::uint32_t offset = position / Step::PHASES;
        while (offset >= at + SHIFTS) {
            store(sums + at, v0);
            v0 = v1;
            v1 = v2;
            at += SHIFTS;
            load(v2, sums + at + 2 * SHIFTS);
        }
        const std::int16_t* row = step_.shifted(static_cast<int>(position % Step::PHASES), static_cast<int>(offset - at));
        const std::uint16_t negate = change.high ? 0 : 0xFFFF;
        add(v0, row, negate);
        add(v1, row + SHIFTS, negate);
        add(v2, row + 2 * SHIFTS, negate);
    }
    store(sums + at, v0);
    store(sums + at + SHIFTS, v1);
    store(sums + at + 2 * SHIFTS, v2);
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
    const auto row = step_.row(phase);
    // Samples already complete cannot take their share of the step any more;
    // the level takes it, so that no step is ever lost.
    const auto done = static_cast<int>(std::clamp<std::int64_t>(next_ - first_sample, 0, Step::TAPS));
    for (int k = 0; k < done; ++k) level_ += rising ? row[k] : -row[k];
    std::uint16_t* at = pending_.data() + (first_sample + done - base_);
    for (int k = done; k < Step::TAPS; ++k, ++at) {
        *at = static_cast<std::uint16_t>(rising ? *at + row[k] : *at - row[k]);
    }
}

void SpeakerAudio::compact() {
    // Everything from the vector that next_ falls in on moves to the front
    // (a batch of steps may reach well past next_), so that base_ stays a
    // multiple of SHIFTS; there is room, as next_ is at least HALF in.
    const std::int64_t keep = next_ / Step::SHIFTS * Step::SHIFTS;
    const auto from = static_cast<std::size_t>(keep - base_);
    for (std::size_t i = 0; from + i < pending_.size(); ++i) {
        pending_[i] = pending_[from + i];
        pending_[from + i] = 0;
    }
    base_ = keep;
}

void SpeakerAudio::complete_until(std::int64_t sample) {
    while (next_ < sample) {
        if (next_ - base_ >= HALF) compact();
        const std::int64_t end = std::min(sample, base_ + HALF);
        while (next_ < end) {
            // As many as the block has room for, in one tight loop.
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(end - next_, static_cast<std::int64_t>(block_.size() - filled_)));
            std::uint16_t* const change = pending_.data() + (next_ - base_);
            std::int32_t* const out = block_.data() + filled_;
            std::int32_t level = level_;
            for (std::size_t i = 0; i < n; ++i) {
                // Each sum, complete, fits 16 bits (see band_limited_step).
                level += static_cast<std::int16_t>(change[i]);
                change[i] = 0;
                out[i] = level;
            }
            level_ = level;
            next_ += static_cast<std::int64_t>(n);
            filled_ += n;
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
