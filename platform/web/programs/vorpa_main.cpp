// vorpa on the page: describes the blocks of a voice file and sounds them
// as a PC speaker would, through the page's audio stage.
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos_services/standard_output.hpp"
#include "platform/simulated_pc/audible_pc.hpp"
#include "platform/simulated_pc/speaker_model.hpp"
#include "platform/web/sound_output/worklet_output.hpp"
#include "player/start_up.hpp"
#include "player/unhandled_report.hpp"

namespace {

int run(int argc, char** argv) {
    dos_services::set_command_tail(dos_services::make_command_tail(argc, argv));

    const std::optional<simulated_pc::SpeakerKind> speaker = simulated_pc::speaker_setting(std::getenv(simulated_pc::SPEAKER_VARIABLE));
    if (!speaker) {
        // The page has no standard error of its own: the line goes with the rest.
        dos_services::put("vorpa: " + std::string(simulated_pc::SPEAKER_VARIABLE) + " must be pc or line");
        dos_services::new_line();
        return 1;
    }
    simulated_pc::AudiblePc audible_pc(std::make_unique<sound_output::WorkletOutput>(), simulated_pc::make_speaker_model(*speaker));
    VOC_PC::PLAYBACK_ON<simulated_pc::SpeakerAndTimer> playback(audible_pc.speaker_and_timer(), audible_pc);

    int exit_code = 0;
    try {
        exit_code = player::start(playback);
    } catch (const std::bad_alloc&) {
        conditions::write_unhandled_report(
            {&conditions::STORAGE_ERROR, __LINE__, {"   Out of memory", false, 0, {}}, conditions::Trace{}});
        exit_code = conditions::UNHANDLED_EXIT_CODE;
    }
    // The sound ends as it was made: heard to its end.
    audible_pc.finish();
    return exit_code;
}

}  // namespace

// A main that was suspended returns to nobody: the run ends by exit, with
// everything of run() already destroyed.
int main(int argc, char** argv) { std::exit(run(argc, argv)); }
