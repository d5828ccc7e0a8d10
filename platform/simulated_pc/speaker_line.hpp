#pragma once
// The speaker line as a listener hears it from the simulated PC: its
// changes one by one, and the speaker engine's passes as whole runs.
#include <array>
#include <cstdint>
#include <span>

namespace simulated_pc {

// A moment of the simulated machine, in timer input-clock ticks from its start.
using Tick = std::int64_t;

struct LineChange {
    Tick tick;  // when the write that changed the line was made
    bool high;  // the line's level from then on
};

// The line's changes within one pass of the speaker engine, in order: ticks
// after the pass's start (a pass lasts less than 65536), and the level from each on.
struct PassChanges {
    std::array<std::uint16_t, 16> at{};
    std::array<bool, 16> high{};
    std::size_t count = 0;
};

// Passes of the speaker engine, one after another: `count` passes of
// `length` ticks from `start`, the first changing the line as `first` says
// (it starts from the level the line had before) and every other one as
// `steady` says.
struct PassRun {
    Tick start = 0;
    Tick length = 0;
    std::int64_t count = 0;
    const PassChanges* first = nullptr;
    const PassChanges* steady = nullptr;

    Tick end() const { return start + count * length; }
};

// Calls f(LineChange) for every change of the run, in order.
template <class F>
void for_each_change(const PassRun& run, F&& f) {
    for (std::int64_t i = 0; i < run.count; ++i) {
        const PassChanges& pass = i == 0 ? *run.first : *run.steady;
        const Tick at = run.start + i * run.length;
        for (std::size_t c = 0; c < pass.count; ++c) f(LineChange{at + pass.at[c], pass.high[c]});
    }
}

// Hears the speaker line. It is told the line's changes in order and the time
// up to which the line is known: after its last change the line holds its
// level until then.
class SpeakerLine {
public:
    virtual void follow(std::span<const LineChange> changes, Tick known_until) = 0;
    // Runs of passes, in order, that come after every change told so far;
    // the line is known up to the last one's end. Unless the listener takes
    // runs whole, it is told them as changes.
    virtual void follow_passes(std::span<const PassRun> runs);

protected:
    ~SpeakerLine() = default;
};

}  // namespace simulated_pc
