// vorpa: describes the blocks of a voice file and sounds them as a PC
// speaker would.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "platform/dos_services/files.hpp"
#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos_services/standard_input.hpp"
#include "platform/linux/sound_output/audio_setting.hpp"
#include "platform/simulated_pc/audible_pc.hpp"
#include "platform/simulated_pc/speaker_model.hpp"
#include "player/start_up.hpp"
#include "player/unhandled_report.hpp"

namespace {

constexpr int CTRL_BREAK_EXIT_CODE = 1;

void say(std::string_view text) {
    const std::string line = "vorpa: " + std::string(text) + "\n";
    [[maybe_unused]] const ssize_t n = ::write(2, line.data(), line.size());
}

// Ctrl-C is Ctrl-Break: the player ends with exit code 1. Ending the process
// stops the sound device; the terminal gets its mode back here.
extern "C" void end_on_ctrl_break(int) {
    dos_services::restore_terminal_input();
    ::_exit(CTRL_BREAK_EXIT_CODE);
}

// Any other signal that ends the player: the terminal first, then the signal's own end.
extern "C" void end_on_signal(int signal_number) {
    dos_services::restore_terminal_input();
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void catch_signal(int signal_number, void (*handler)(int)) {
    struct sigaction old {};
    ::sigaction(signal_number, nullptr, &old);
    // A signal ignored by whoever started the player stays ignored.
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Before the sound file or the sound device opens anything.
    dos_services::keep_standard_handles_open();
    // Standard output is a DOS device: a reader that goes away is not a failure.
    std::signal(SIGPIPE, SIG_IGN);
    dos_services::set_command_tail(dos_services::make_command_tail(argc, argv));

    const std::optional<sound_output::AudioSetting> setting = sound_output::audio_setting(std::getenv(sound_output::AUDIO_VARIABLE));
    if (!setting) {
        say(std::string(sound_output::AUDIO_VARIABLE) + " must be device, none or file:PATH");
        return 1;
    }
    const std::optional<simulated_pc::SpeakerKind> speaker = simulated_pc::speaker_setting(std::getenv(simulated_pc::SPEAKER_VARIABLE));
    if (!speaker) {
        say(std::string(simulated_pc::SPEAKER_VARIABLE) + " must be pc or line");
        return 1;
    }
    std::string problem;
    // Run by hand (standard output on a terminal), the player tells when there is no sound device.
    std::unique_ptr<simulated_pc::AudioOutput> output = sound_output::open_output(*setting, ::isatty(1) == 1, problem);
    if (!output) {
        say(problem);
        return 1;
    }
    simulated_pc::AudiblePc audible_pc(std::move(output), simulated_pc::make_speaker_model(*speaker));
    VOC_PC::PLAYBACK_ON<simulated_pc::SpeakerAndTimer> playback(audible_pc.speaker_and_timer(), audible_pc);

    catch_signal(SIGINT, end_on_ctrl_break);
    for (const int s : {SIGTERM, SIGHUP, SIGQUIT}) catch_signal(s, end_on_signal);

    int exit_code = 0;
    try {
        exit_code = player::start(playback);
    } catch (const std::bad_alloc&) {
        // The host's sound layers take memory; the player's own logic takes none.
        conditions::write_unhandled_report(
            {&conditions::STORAGE_ERROR, __LINE__, {"   Out of memory", false, 0, {}}, conditions::Trace{}});
        exit_code = conditions::UNHANDLED_EXIT_CODE;
    }
    // The sound ends as it was made: heard to its end, or stored.
    problem = audible_pc.finish();
    if (!problem.empty()) {
        say(problem);
        if (exit_code == 0) exit_code = 1;
    }
    return exit_code;
}
