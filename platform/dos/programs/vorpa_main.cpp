// VORPA.EXE: the player on DOS, on the PC's own speaker, timer and clock.
#include <string_view>

#include "platform/dos/program_prefix.hpp"
#include "platform/pc_dos/ctrl_break.hpp"
#include "platform/pc_dos/dos_version.hpp"
#include "platform/pc_dos/pc_clock.hpp"
#include "platform/pc_dos/program_prefix.hpp"
#include "platform/pc_dos/runtime/program_exit.hpp"
#include "platform/pc_dos/speaker_timer.hpp"
#include "player/sound_machine.hpp"
#include "player/start_up.hpp"

namespace {
constexpr std::string_view OLD_DOS = "** This Program Requires MS-DOS 2.0 or newer\r\n";
}

extern "C" int main() {
    dos::require_dos_2(OLD_DOS);
    dos::set_command_tail(dos::tail_from_prefix());
    // Every way out, Ctrl-Break's included, leaves the speaker off.
    dos::on_exit(pc::speaker_off);
    dos::catch_ctrl_break();
    pc::SpeakerAndTimer ports;
    pc::PcClock clock;
    VOC_PC::MACHINE_ON<pc::SpeakerAndTimer> machine(ports, clock);
    return player::start(machine);
}
