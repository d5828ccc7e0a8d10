// KOBALT.EXE: the launcher on DOS, its show and hand-off on video memory,
// the BIOS and DOS's own services.
#include <functional>
#include <string>

#include "launcher/first_parameter.hpp"
#include "launcher/run_player.hpp"
#include "launcher/show.hpp"
#include "platform/dos/program_prefix.hpp"
#include "platform/dos/runtime_error.hpp"
#include "platform/pc_dos/dos_hand_off.hpp"
#include "platform/pc_dos/dos_memory.hpp"
#include "platform/pc_dos/load_and_execute.hpp"
#include "platform/pc_dos/program_prefix.hpp"
#include "platform/pc_dos/runtime/near_heap.hpp"
#include "platform/screen/console.hpp"
#include "platform/screen/host_screen.hpp"

namespace dos {

// Where the launcher stops when its heap runs out.
void stop_with_heap_overflow() { stop_with_runtime_error(203, {0x0000, 0x0301}); }

}  // namespace dos

int main() {
    // The rest of memory is the command interpreter's and the player's.
    dos::keep_only_program_segment();
    dos::note_system_vectors();
    dos::set_command_tail(dos::tail_from_prefix());
    const std::string first = launcher::first_parameter(dos::command_tail().text());

    const std::unique_ptr<screen::HostScreen> host = screen::open_host_screen({});
    screen::Console console(*host, *host);
    // The console's colours are those of the cell under the cursor, without blink.
    const screen::CursorPosition at = host->cursor();
    console.set_attribute(static_cast<screen::Attribute>(host->cells().at(at.column, at.row).attribute & ~screen::BLINK));

    pc::DosHandOff system;
    launcher::Show show(console, *host, [&system](const std::function<void()>& ShowTitlePicture) {
        return launcher::RunPlayer(system, ShowTitlePicture);
    });
    const launcher::ShowOutcome outcome = show.run(first);
    // The screen as it stands, and a stop's message over it at the cursor.
    host->show();
    if (outcome.stop) dos::stop_with_runtime_error(outcome.stop->code, outcome.stop->where);
    return 0;
}
