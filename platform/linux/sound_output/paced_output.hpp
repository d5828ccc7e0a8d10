#pragma once
// Sound that goes nowhere at the pace of the wall clock: it stands for a
// device that plays everything written and runs dry when nothing comes.
#include <chrono>

#include "platform/simulated_pc/audio_output.hpp"

namespace sound_output {

class PacedOutput final : public simulated_pc::AudioOutput {
public:
    void write(std::span<const std::int16_t> samples) override;
    void drain() override;
    bool real_time() const override { return true; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point heard_end() const;

    // The wall-clock time at which sample 0 of the run that is playing is heard.
    Clock::time_point origin_{};
    std::int64_t written_ = 0;
    bool started_ = false;
};

}  // namespace sound_output
