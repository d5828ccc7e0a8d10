#pragma once
// The fast-forward of the speaker engine's passes: where nothing can happen
// inside them, the passes of a hold are computed at once (how many, and the
// line's changes in each) and held as runs for the listener, with the
// changes and the time they would have had access by access. The PC that
// owns it decides when they may be (see SpeakerAndTimer::run_passes).
#include <array>
#include <cstdint>

#include "platform/pc/speaker_ports.hpp"

#include "platform/simulated_pc/speaker_line.hpp"
#include "platform/simulated_pc/timer_chip.hpp"

namespace simulated_pc {

using PassRow = std::array<std::uint8_t, 16>;

// The engine's pass as the fast-forward needs it, read from the shape the
// engine makes its passes by (PC_SOUND's PASS_SHAPE): its port accesses,
// where the latch and each of the row's writes fall among them, and the
// deadline test's bound.
struct PassShape {
    Tick accesses = 0;
    Tick latch_access = 0;
    std::array<std::uint8_t, 16> write_access{};
    std::uint16_t passed = 0;

    template <class EngineShape>
    static constexpr PassShape of(const EngineShape& shape) {
        PassShape ours{static_cast<Tick>(shape.ACCESSES()), static_cast<Tick>(shape.LATCH_ACCESS()), {}, EngineShape::PASSED};
        for (std::size_t j = 0; j < ours.write_access.size(); ++j) ours.write_access[j] = static_cast<std::uint8_t>(shape.WRITE_ACCESS(j));
        return ours;
    }
};

class WholePasses final {
public:
    explicit WholePasses(Tick ticks_per_access) : ticks_per_access_(ticks_per_access) {}

    // Passes of `shape` from now on, a shape that stays where it is (an
    // engine's passes keep theirs); what is held of another shape goes to
    // `line` first. False when a pass is too long to be computed whole.
    bool take_shape(const PassShape& shape, SpeakerLine* line) {
        if (&shape != shape_) change_shape(shape, line);
        return pass_ticks_ <= 0xFFFF;
    }

    // How many passes from `start` to run whole, up to the one whose
    // deadline test ends the hold: all of them, or as many as end before
    // the timer's next interrupt; none (0 or less) where none can.
    struct Passes {
        Tick count;
        bool end_hold;
    };
    Passes passes_from(const TimerChip& timer, Tick start, std::uint16_t deadline) const;

    // The line's changes in a pass of `row` after the line was high or low.
    // (Finding them may hand the runs held to `line`.)
    const PassChanges& changes(const PassRow& row, bool before_high, SpeakerLine* line);

    // Holds `passes` passes of `row` from `start` as one run, the first
    // after the line stood at `line_high`; returns where they end.
    Tick hold(const PassRow& row, bool line_high, Tick start, Tick passes, SpeakerLine* line);
    bool full() const { return run_count_ == runs_.size(); }
    bool holds_runs() const { return run_count_ != 0; }
    // Tells `line` the runs held.
    void hand_runs(SpeakerLine* line) {
        if (line != nullptr) line->follow_passes({runs_.data(), run_count_});
        run_count_ = 0;
    }

    // How many passes have been computed whole so far.
    std::int64_t run() const { return run_; }

private:
    struct KnownRow {
        PassRow row{};
        bool holds_a_row = false;
        std::array<bool, 2> worked_out{};  // after low, after high
        std::array<PassChanges, 2> changes;
    };
    void change_shape(const PassShape& shape, SpeakerLine* line);
    [[gnu::noinline]] const PassChanges& work_out(KnownRow& known, const PassRow& row, bool before_high, SpeakerLine* line);

    Tick ticks_per_access_;
    const PassShape* shape_ = nullptr;
    Tick pass_ticks_ = 0;
    std::uint64_t pass_reciprocal_ = 0;  // for dividing by a pass's ticks
    std::int64_t run_ = 0;
    // Runs of passes not yet handed on, told a batch at a time.
    std::array<PassRun, 64> runs_{};
    std::size_t run_count_ = 0;
    std::array<KnownRow, 64> known_rows_{};
};

// The same writes after the same level change the line the same way: each
// is worked out once. The engine's rows stay where they are, so a row's
// place picks its entry, which keeps a copy of the row it holds.
inline const PassChanges& WholePasses::changes(const PassRow& row, bool before_high, SpeakerLine* line) {
    KnownRow& known = known_rows_[reinterpret_cast<std::uintptr_t>(&row) / sizeof row % known_rows_.size()];
    const std::size_t level = before_high ? 1 : 0;
    if (known.holds_a_row && known.row == row && known.worked_out[level]) return known.changes[level];
    return work_out(known, row, before_high, line);
}

inline WholePasses::Passes WholePasses::passes_from(const TimerChip& timer, Tick start, std::uint16_t deadline) const {
    const Tick pass = pass_ticks_;
    const Tick next_interrupt = timer.next_interrupt();
    const Tick latch = start + shape_->latch_access * ticks_per_access_;
    // Up to the next interrupt the count is the ticks left until it: the
    // next interrupt is due at the end of the count's current round.
    const Tick left = next_interrupt - latch;
    if (left <= 0 || left > timer.reload()) return {0, false};
    const auto count = static_cast<std::uint16_t>(left & 0xFFFF);
    // The count falls by one pass's ticks from pass to pass: the hold ends
    // with the first pass whose test finds the deadline passed.
    const auto margin = static_cast<std::uint16_t>(count - deadline);
    const Tick holding = margin >= shape_->passed ? 1 : static_cast<Tick>(margin * pass_reciprocal_ >> 32) + 2;
    // The last pass's last access stays before the next interrupt.
    const Tick passes = start + holding * pass < next_interrupt ? holding : (next_interrupt - 1 - start) / pass;
    return {passes, passes == holding};
}

inline Tick WholePasses::hold(const PassRow& row, bool line_high, Tick start, Tick passes, SpeakerLine* line) {
    // (Finding the changes may hand on the runs held.)
    const bool ends_high = (row[15] & pc::SPEAKER_DATA) != 0;
    const PassChanges& steady = changes(row, ends_high, line);
    // The first pass starts from the line as the last one left it, most often the same.
    const PassChanges& first = line_high == ends_high ? steady : changes(row, line_high, line);
    PassRun& held = runs_[run_count_++];
    held.start = start;
    held.length = pass_ticks_;
    held.count = passes;
    held.first = &first;
    held.steady = &steady;
    run_ += passes;
    return held.end();
}

}  // namespace simulated_pc
