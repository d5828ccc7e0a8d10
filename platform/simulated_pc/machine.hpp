#pragma once
// The machine the player runs on: a simulated PC whose speaker line is
// heard through the chosen output, and the clock that silences wait on. In
// real time that clock is the host's and a silence also watches standard
// input; for a sound file it is the simulated machine's, and a silence is
// written as silence of its length.
#include <chrono>
#include <memory>
#include <string>

#include "platform/pc/sound_host.hpp"
#include "platform/simulated_pc/audio_output.hpp"
#include "platform/simulated_pc/simulated_pc.hpp"
#include "platform/simulated_pc/speaker_audio.hpp"
#include "platform/simulated_pc/speaker_model.hpp"

namespace simulated_pc {

class Machine final : public pc::SoundHost {
public:
    Machine(std::unique_ptr<AudioOutput> output, std::unique_ptr<SpeakerModel> model);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The PC state the player finds: port 61h quiet, and a BIOS tick about
    // due, so that the timer set-up's wait for the next tick (up to 55 ms on
    // a PC) does not open every sound file with a silence of its own.
    static SimulatedPc::Start player_start();

    SimulatedPc& pc() { return pc_; }
    bool real_time() const { return output_->real_time(); }

    // In real time a key is a byte waiting on standard input.
    Time now() override;
    void wait_until(Time end) override;
    void sound_played() override;
    // All sound out, heard or stored; returns the output's problem, or empty.
    std::string finish();

private:
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<SpeakerModel> model_;
    SpeakerAudio audio_;
    SimulatedPc pc_;
    std::chrono::steady_clock::time_point started_;
    bool finished_ = false;
};

}  // namespace simulated_pc
