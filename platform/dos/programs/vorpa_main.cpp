// VORPA.EXE: the player on DOS, on the PC's own speaker, timer and clock.
#include <string_view>

#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos/services/ctrl_break.hpp"
#include "platform/dos/services/dos_version.hpp"
#include "platform/dos/pc/pc_clock.hpp"
#include "platform/dos/services/program_prefix.hpp"
#include "platform/dos/runtime/program_exit.hpp"
#include "platform/dos/pc/speaker_timer.hpp"
#include "player/playback.hpp"
#include "player/start_up.hpp"

namespace {
constexpr std::string_view OLD_DOS = "** This Program Requires MS-DOS 2.0 or newer\r\n";
}

extern "C" int main() {
    dos::require_dos_2(OLD_DOS);
    dos_services::set_command_tail(dos::tail_from_prefix());
    // Every way out, Ctrl-Break's included, leaves the speaker off.
    dos::on_exit(dos::speaker_off);
    dos::catch_ctrl_break();
    dos::SpeakerAndTimer ports;
    dos::PcClock clock;
    VOC_PC::PLAYBACK_ON<dos::SpeakerAndTimer> playback(ports, clock);
    return player::start(playback);
}
