#include "maker/clip/engine_timing.hpp"

#include <span>

#include "platform/simulated_pc/audible_pc.hpp"
#include "platform/simulated_pc/speaker_and_timer.hpp"
#include "player/pc_sound.hpp"
#include "player/voc_pc.hpp"

namespace maker::clip {
namespace {

using simulated_pc::LineChange;
using simulated_pc::Tick;

// Passes held per level: enough that the line's level before the first
// pass hardly counts.
constexpr int MEASURED_PASSES = 256;

// Adds up the time the line is high.
class HighTime final : public simulated_pc::SpeakerLine {
public:
    explicit HighTime(bool high) : high_(high) {}
    void follow(std::span<const LineChange> changes, Tick known_until) override {
        for (const LineChange& change : changes) advance(change.tick, change.high);
        advance(known_until, high_);
    }
    Tick high_ticks() const { return high_ticks_; }

private:
    void advance(Tick tick, bool high) {
        if (high_) high_ticks_ += tick - at_;
        at_ = tick;
        high_ = high;
    }
    bool high_;
    Tick at_ = 0;
    Tick high_ticks_ = 0;
};

EngineTiming measure() {
    const simulated_pc::SpeakerAndTimer::Start start = simulated_pc::AudiblePc::player_start();
    HighTime line((start.speaker_port & pc::SPEAKER_DATA) != 0);
    simulated_pc::SpeakerAndTimer pc(start, &line);
    PC_SOUND::initialise(pc);
    // A deadline just passed: HOLD_LEVEL then sounds exactly one pass.
    auto one_pass = [&](std::uint8_t code) {
        PC_SOUND::body::HOLD_LEVEL(pc, code, static_cast<std::uint16_t>(pc.timer_count() + 1));
    };
    EngineTiming timing;
    const Tick before = pc.now();
    one_pass(0);
    timing.pass_ticks = pc.now() - before;
    for (std::size_t q = 0; q < timing.line_level.size(); ++q) {
        const std::uint8_t code = VOC_PC::LEVEL_CODES[q];
        one_pass(code);  // the line as the level leaves it between passes
        pc.flush();
        const Tick from = pc.now();
        const Tick high_from = line.high_ticks();
        for (int n = 0; n < MEASURED_PASSES; ++n) one_pass(code);
        pc.flush();
        timing.line_level[q] = static_cast<double>(line.high_ticks() - high_from) / static_cast<double>(pc.now() - from);
    }
    return timing;
}

}  // namespace

const EngineTiming& engine_timing() {
    static const EngineTiming timing = measure();
    return timing;
}

}  // namespace maker::clip
