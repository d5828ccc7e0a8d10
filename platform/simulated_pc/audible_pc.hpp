#pragma once
// The PC the player runs on where there are no real ports: a simulated
// speaker and timer whose speaker line is heard through the chosen output,
// and the clock that silences wait on. In
// real time that clock is the host's and a silence also watches standard
// input; for a sound file it is the simulated machine's, and a silence is
// written as silence of its length.
#include <chrono>
#include <memory>
#include <string>

#include "platform/pc/sound_clock.hpp"
#include "platform/simulated_pc/audio_output.hpp"
#include "platform/simulated_pc/speaker_and_timer.hpp"
#include "platform/simulated_pc/speaker_audio.hpp"
#include "platform/simulated_pc/speaker_model.hpp"

namespace simulated_pc {

class AudiblePc final : public pc::SoundClock {
public:
    AudiblePc(std::unique_ptr<AudioOutput> output, std::unique_ptr<SpeakerModel> model);
    ~AudiblePc();
    AudiblePc(const AudiblePc&) = delete;
    AudiblePc& operator=(const AudiblePc&) = delete;

    // The PC state the player finds: port 61h quiet, and a BIOS tick about
    // due, so that the timer set-up's wait for the next tick (up to 55 ms on
    // a PC) does not open every sound file with a silence of its own.
    static SpeakerAndTimer::Start player_start();

    SpeakerAndTimer& speaker_and_timer() { return pc_; }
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
    SpeakerAndTimer pc_;
    std::chrono::steady_clock::time_point started_;
    bool finished_ = false;
};

}  // namespace simulated_pc
