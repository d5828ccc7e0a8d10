#include "platform/simulated_pc/speaker_audio.hpp"

#include <algorithm>
#include <cstring>

#include "platform/simulated_pc/step_placing.hpp"

namespace simulated_pc {
namespace {

using step_placing::DEN;
using step_placing::load;
using step_placing::NUM;
using step_placing::Step;
using step_placing::store;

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

void SpeakerAudio::follow_changes(std::span<const LineChange> changes, bool placed, Tick known_until_tick) {
    if (!placed) {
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

std::uint64_t SpeakerAudio::scaled_sum_position(Tick tick) const {
    const std::int64_t rest = tick % DEN;
    return static_cast<std::uint64_t>(sum_position(tick)) * DEN + static_cast<std::uint64_t>((rest * NUM + DEN / 2) % DEN);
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
