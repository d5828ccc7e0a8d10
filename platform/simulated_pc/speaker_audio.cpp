#include "platform/simulated_pc/speaker_audio.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace simulated_pc {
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

template <class V>
inline void load(V& v, const void* from) { std::memcpy(&v, from, sizeof v); }
template <class V>
inline void store(void* to, const V& v) { std::memcpy(to, &v, sizeof v); }

}  // namespace

// The sums that steps fall on, from the vector at `at`: a step reaches
// WINDOW sums from a multiple of SHIFTS, three whole vectors, held here
// while the steps that follow fall on them too, and moved on a vector at a
// time. Steps come in order of position.
class StepWindow {
public:
    StepWindow(const Step& step, std::uint16_t* sums, std::uint32_t first_position)
        : sums_(sums),
          at_(first_position / Step::PHASES / Step::SHIFTS * Step::SHIFTS),
          beyond_((at_ + Step::SHIFTS) * Step::PHASES),
          rows_(step.shifted(0, 0) + at_) {
        load(v0_, sums_ + at_);
        load(v1_, sums_ + at_ + Step::SHIFTS);
        load(v2_, sums_ + at_ + 2 * Step::SHIFTS);
    }
    ~StepWindow() {
        store(sums_ + at_, v0_);
        store(sums_ + at_ + Step::SHIFTS, v1_);
        store(sums_ + at_ + 2 * Step::SHIFTS, v2_);
    }
    StepWindow(const StepWindow&) = delete;
    StepWindow& operator=(const StepWindow&) = delete;

    // A step at `position` (in 1/PHASES of a sample from the sums' start),
    // added rising and taken falling: x ^ 0 - 0 is x, x ^ ~0 - ~0 is -x.
    void add(std::uint32_t position, std::uint16_t negate) {
        const std::int16_t* row = row_at(position);
        Lanes v;
        load(v, row);
        v0_ += (v ^ negate) - negate;
        load(v, row + Step::SHIFTS);
        v1_ += (v ^ negate) - negate;
        load(v, row + 2 * Step::SHIFTS);
        v2_ += (v ^ negate) - negate;
    }
    // A step known to rise, or to fall, with the window already moved on
    // to it or to a step less than a sample before it.
    template <bool RISING>
    void add_moved(std::uint32_t position) {
        const std::int16_t* row = row_in_window(position);
        Lanes v;
        load(v, row);
        v0_ = RISING ? v0_ + v : v0_ - v;
        load(v, row + Step::SHIFTS);
        v1_ = RISING ? v1_ + v : v1_ - v;
        load(v, row + 2 * Step::SHIFTS);
        v2_ = RISING ? v2_ + v : v2_ - v;
    }

    // The window moved on so that a step at `position` starts in its first vector.
    void move_to(std::uint32_t position) {
        while (position >= beyond_) {
            store(sums_ + at_, v0_);
            v0_ = v1_;
            v1_ = v2_;
            at_ += Step::SHIFTS;
            rows_ += Step::SHIFTS;
            beyond_ += Step::SHIFTS * Step::PHASES;
            load(v2_, sums_ + at_ + 2 * Step::SHIFTS);
        }
    }

private:
    // The step's row as it lies in the window, which it may start up to
    // SHIFTS sums into (the table has zeros enough on both sides):
    // shifted(phase, offset - at_), with the window's part kept in rows_.
    const std::int16_t* row_in_window(std::uint32_t position) const {
        return rows_ + (static_cast<std::ptrdiff_t>(position % Step::PHASES * Step::SLOT) - static_cast<std::ptrdiff_t>(position / Step::PHASES));
    }
    const std::int16_t* row_at(std::uint32_t position) {
        move_to(position);
        return row_in_window(position);
    }

    std::uint16_t* const sums_;
    std::uint32_t at_;
    std::uint32_t beyond_;  // the first position whose step starts past the first vector
    const std::int16_t* rows_;  // the table's shifted(0, 0), at_ entries on
    Lanes v0_, v1_, v2_;
};

namespace {

// Eight sums at a time: the running sum of eight changes in three steps,
// in 16 bits that wrap. The changes and the level they reach both fit 16
// bits (see band_limited_step), so the wrapped sums are the true ones.
using Sums8 = std::uint16_t __attribute__((vector_size(16)));
using Levels8 = std::int16_t __attribute__((vector_size(16)));
using Out4 = std::int32_t __attribute__((vector_size(16)));

// out[i] = level + change[0] + ... + change[i]; the changes are cleared.
// Returns the last level.
std::int32_t sum_changes(std::uint16_t* change, std::int32_t* out, std::size_t n, std::int32_t level) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const Sums8 zero{};
        Sums8 v;
        load(v, change + i);
        store(change + i, zero);
        v += __builtin_shufflevector(zero, v, 0, 8, 9, 10, 11, 12, 13, 14);
        v += __builtin_shufflevector(zero, v, 0, 1, 8, 9, 10, 11, 12, 13);
        v += __builtin_shufflevector(zero, v, 0, 1, 2, 3, 8, 9, 10, 11);
        v += static_cast<std::uint16_t>(level);
        const auto levels = (Levels8)v;
        const Out4 low = __builtin_convertvector(__builtin_shufflevector(levels, levels, 0, 1, 2, 3), Out4);
        const Out4 high = __builtin_convertvector(__builtin_shufflevector(levels, levels, 4, 5, 6, 7), Out4);
        store(out + i, low);
        store(out + i + 4, high);
        level = levels[7];
    }
    for (; i < n; ++i) {
        level = static_cast<std::int16_t>(level + static_cast<std::int16_t>(change[i]));
        change[i] = 0;
        out[i] = level;
    }
    return level;
}

constexpr std::uint16_t negate_for(bool high) { return high ? 0 : 0xFFFF; }

// Positions in 1/PHASES of a sample: a tick's is (tick * NUM + DEN / 2) / DEN.
constexpr std::int64_t NUM = SAMPLES_PER * Step::PHASES;
constexpr std::int64_t DEN = TICKS_PER;

}  // namespace

SpeakerAudio::SpeakerAudio(AudioOutput& output, SpeakerModel& model, bool line_high)
    : output_(output), model_(model), step_(band_limited_step()), level_(line_high ? LINE_HIGH : 0) {}

std::int64_t SpeakerAudio::position_of(Tick tick) {
    // Rounded to the nearest 1/PHASES. Whole periods of the ratio apart, so
    // that no product overflows however long the sound (divisions by
    // constants: multiplications; unsigned, as no tick is before the start).
    constexpr auto U_NUM = static_cast<std::uint64_t>(NUM);
    constexpr auto U_DEN = static_cast<std::uint64_t>(DEN);
    const auto t = static_cast<std::uint64_t>(tick);
    return static_cast<std::int64_t>(t / U_DEN * U_NUM + (t % U_DEN * U_NUM + U_DEN / 2) / U_DEN);
}

bool SpeakerAudio::make_room(std::int64_t first, std::int64_t last) {
    const auto fits = [&] { return last + Step::WINDOW - base_ <= static_cast<std::int64_t>(pending_.size()); };
    if (fits()) return true;
    // No step to come reaches before `first`.
    known_until(first);
    complete_until(known_);
    return fits();
}

__attribute__((target_clones("avx2", "default"))) bool SpeakerAudio::add_steps_batched(std::span<const LineChange> changes) {
    const std::int64_t first = sample_of(changes.front().tick) - Step::LEAD;
    const std::int64_t last = sample_of(changes.back().tick) - Step::LEAD;
    if (first < next_ || !make_room(first, last)) return false;
    // Positions as position_of gives them, counted from the start of the
    // ratio's period that the first change falls in: small products, one
    // division by a constant each.
    const Tick period_start = changes.front().tick / DEN * DEN;
    const std::int64_t origin = sum_position(period_start);
    StepWindow window(step_, pending_.data(), static_cast<std::uint32_t>(sum_position(changes.front().tick)));
    for (const LineChange& change : changes) {
        const auto since = static_cast<std::uint64_t>(change.tick - period_start);
        const auto position = static_cast<std::uint32_t>(origin + static_cast<std::int64_t>((since * NUM + DEN / 2) / DEN));
        window.add(position, negate_for(change.high));
    }
    return true;
}

void SpeakerAudio::follow(std::span<const LineChange> changes, Tick known_until_tick) {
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
    known_until(sample_of(known_until_tick) - Step::LEAD);
}

namespace {

// Divided by DEN as the high half of a product with its reciprocal,
// rounded up: exact while u * (the rounding error) stays below 2^64 / DEN,
// for every u below 2^48 (far more than the sums' reach).
std::uint32_t position_of_scaled(std::uint64_t u) {
    constexpr unsigned __int128 RECIPROCAL = (static_cast<unsigned __int128>(1) << 64) / DEN + 1;
    return static_cast<std::uint32_t>(u * RECIPROCAL >> 64);
}

}  // namespace

std::uint64_t SpeakerAudio::scaled_sum_position(Tick tick) const {
    const std::int64_t rest = tick % DEN;
    return static_cast<std::uint64_t>(sum_position(tick)) * DEN + static_cast<std::uint64_t>((rest * NUM + DEN / 2) % DEN);
}

// Everything the runs need, in one function for each target.
__attribute__((target_clones("arch=x86-64-v3", "default"), flatten)) void SpeakerAudio::follow_runs(std::span<const PassRun> runs) {
    const std::int64_t first = sample_of(runs.front().start) - Step::LEAD;
    const std::int64_t end = sample_of(runs.back().end()) - Step::LEAD;
    // Steps reaching before the first sample (at the very start), or runs
    // too long for the sums (never from the simulated PC, which hands them
    // on every FLUSH_INTERVAL ticks): change by change.
    if (first < next_ || !make_room(first, end)) {
        SpeakerLine::follow_passes(runs);
        return;
    }
    {
        // The window's sums go back before any of them is completed.
        std::uint64_t scaled = scaled_sum_position(runs.front().start);
        StepWindow window(step_, pending_.data(), position_of_scaled(scaled));
        // A run most often starts where the one before ended, and its scaled
        // start is where that one's passes left off.
        Tick at = runs.front().start;
        for (const PassRun& run : runs) {
            if (run.start != at) scaled = scaled_sum_position(run.start);
            scaled = add_passes(window, run, scaled);
            at = run.end();
        }
    }
    known_until(end);
}

void SpeakerAudio::follow_passes(std::span<const PassRun> runs) {
    if (!runs.empty()) follow_runs(runs);
}

std::uint64_t SpeakerAudio::add_passes(StepWindow& window, const PassRun& run, std::uint64_t scaled) {
    // Ticks scaled by NUM and counted from the sums' start, rounding included:
    // a tick's position is its scaled value divided by DEN (a multiplication).
    // A pass, and each change within it, adds its own scaled length.
    const auto scaled_length = static_cast<std::uint64_t>(run.length * NUM);
    const auto scaled_at = [](const PassChanges& pass, std::size_t c) { return static_cast<std::uint64_t>(pass.at[c]) * static_cast<std::uint64_t>(NUM); };
    const auto add_pass = [&](const PassChanges& pass) {
        for (std::size_t c = 0; c < pass.count; ++c) window.add(position_of_scaled(scaled + scaled_at(pass, c)), negate_for(pass.high[c]));
        scaled += scaled_length;
    };
    const std::int64_t count = run.count;
    std::int64_t i = 0;
    if (run.first != run.steady) {
        add_pass(*run.first);
        ++i;
    }
    // Most often a pass raises the line and lowers it again, or the other
    // way round: the window follows the earlier change, and the later one
    // lies less than a sample on. No branch on which comes first.
    const PassChanges& steady = *run.steady;
    const bool rises_first = steady.high[0];
    const std::uint64_t rise = scaled_at(steady, rises_first ? 0 : 1);
    const std::uint64_t fall = scaled_at(steady, rises_first ? 1 : 0);
    // Less than a sample apart, rounding included.
    const bool close = std::max(rise, fall) - std::min(rise, fall) < static_cast<std::uint64_t>((Step::PHASES - 1) * DEN);
    if (steady.count == 2 && close) {
        for (const std::uint64_t end = scaled + static_cast<std::uint64_t>(count - i) * scaled_length; scaled != end; scaled += scaled_length) {
            const std::uint32_t rising = position_of_scaled(scaled + rise);
            const std::uint32_t falling = position_of_scaled(scaled + fall);
            window.move_to(std::min(rising, falling));
            window.add_moved<true>(rising);
            window.add_moved<false>(falling);
        }
    } else {
        for (; i < count; ++i) add_pass(steady);
    }
    return scaled;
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

void SpeakerAudio::known_until(std::int64_t sample) {
    known_ = std::max(known_, sample);
    // Summed when a block can be filled: the output hears nothing sooner anyway.
    if (known_ - next_ >= static_cast<std::int64_t>(block_.size() - filled_)) complete_until(known_);
}

void SpeakerAudio::compact() {
    // Everything from the vector that next_ falls in on moves to the front
    // (a batch of steps may reach well past next_), so that base_ stays a
    // multiple of SHIFTS; there is room, as next_ is at least HALF in.
    const std::int64_t keep = next_ / Step::SHIFTS * Step::SHIFTS;
    const auto from = static_cast<std::size_t>(keep - base_);
    const std::size_t kept = pending_.size() - from;
    std::memmove(pending_.data(), pending_.data() + from, kept * sizeof pending_[0]);
    std::fill(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end(), std::uint16_t{0});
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
            level_ = sum_changes(change, out, n, level_);
            next_ += static_cast<std::int64_t>(n);
            filled_ += n;
            if (filled_ == block_.size()) send_block(filled_);
        }
    }
    if (next_ - base_ >= HALF) compact();
}

void SpeakerAudio::finish(Tick until) {
    complete_until(std::max(known_, sample_of(until)));
    send();
}

void SpeakerAudio::send() {
    complete_until(known_);
    if (filled_ > 0) send_block(filled_);
}

void SpeakerAudio::send_block(std::size_t count) {
    model_.shape({block_.data(), count}, {sound_.data(), count});
    output_.write({sound_.data(), count});
    filled_ = 0;
}

}  // namespace simulated_pc
