#pragma once
// How the line's steps are placed into the sums, as every version of it
// places them: the step window, and the bodies of SpeakerAudio's busiest
// loops (the steps of a batch of changes, and of runs of passes). Each
// processor's versions of those loops are in a file of their own, chosen by
// the build: step_placing_x86_64.cpp (a version for newer processors beside
// the default one, picked when the program is loaded), and
// step_placing_one_version.cpp elsewhere (WebAssembly).
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/simulated_pc/speaker_audio.hpp"

namespace simulated_pc::step_placing {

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

constexpr std::uint16_t negate_for(bool high) { return high ? 0 : 0xFFFF; }

// Positions in 1/PHASES of a sample: a tick's is (tick * NUM + DEN / 2) / DEN.
constexpr std::int64_t NUM = SAMPLES_PER * Step::PHASES;
constexpr std::int64_t DEN = TICKS_PER;

// Divided by DEN as the high half of a product with its reciprocal,
// rounded up: exact while u * (the rounding error) stays below 2^64 / DEN,
// for every u below 2^48 (far more than the sums' reach).
inline std::uint32_t position_of_scaled(std::uint64_t u) {
    constexpr unsigned __int128 RECIPROCAL = (static_cast<unsigned __int128>(1) << 64) / DEN + 1;
    return static_cast<std::uint32_t>(u * RECIPROCAL >> 64);
}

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

}  // namespace simulated_pc::step_placing

namespace simulated_pc {

// (Compiled into each version of add_steps_batched.)
[[gnu::always_inline]] inline bool SpeakerAudio::place_batched(std::span<const LineChange> changes) {
    using namespace step_placing;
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

// (Flattened into each version of follow_runs.)
inline void SpeakerAudio::place_runs(std::span<const PassRun> runs) {
    using namespace step_placing;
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

inline std::uint64_t SpeakerAudio::add_passes(step_placing::StepWindow& window, const PassRun& run, std::uint64_t scaled) {
    using namespace step_placing;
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

}  // namespace simulated_pc
