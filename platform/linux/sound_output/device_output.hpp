#pragma once
// The host's sound device through SDL2, opened when the first sound comes,
// so that a file that cannot be played says only why. Without a device the
// sound goes nowhere, still at the pace of the wall clock, and the player
// says so once if asked to, at that first sound.
#include <cstdint>

#include "platform/simulated_pc/audio_output.hpp"
#include "platform/linux/sound_output/paced_output.hpp"

namespace sound_output {

class DeviceOutput final : public simulated_pc::AudioOutput {
public:
    // `tell_missing_device`: write one line on standard error when no device opens.
    explicit DeviceOutput(bool tell_missing_device) : tell_missing_device_(tell_missing_device) {}
    ~DeviceOutput() override;
    DeviceOutput(const DeviceOutput&) = delete;
    DeviceOutput& operator=(const DeviceOutput&) = delete;

    void write(std::span<const std::int16_t> samples) override;
    void drain() override;
    bool real_time() const override { return true; }

private:
    void start();
    bool open_device();
    std::uint32_t queued_samples() const;

    bool tell_missing_device_;
    bool started_ = false;
    bool audio_subsystem_ = false;
    std::uint32_t device_ = 0;
    int device_buffer_samples_ = 0;
    // Used only when not even SDL's dummy driver opens.
    PacedOutput nowhere_;
};

}  // namespace sound_output
