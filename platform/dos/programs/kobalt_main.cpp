// KOBALT.EXE: the launcher on DOS, its show and hand-off on video memory,
// the BIOS and DOS's own services.
#include <functional>
#include <string>

#include "launcher/first_parameter.hpp"
#include "launcher/run_player.hpp"
#include "launcher/show.hpp"
#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos/programs/dos_hand_off.hpp"
#include "platform/dos/services/dos_memory.hpp"
#include "platform/dos/services/load_and_execute.hpp"
#include "platform/dos/services/program_prefix.hpp"
#include "platform/dos/services/runtime_stop.hpp"
#include "platform/dos/runtime/near_heap.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/host_screen.hpp"

namespace dos {

// Where the launcher stops when its heap runs out.
void stop_with_heap_overflow() { stop_with_runtime_error({203, {0x0000, 0x0301}}); }

}  // namespace dos

int main() {
    // The rest of memory is the command interpreter's and the player's.
    dos::keep_only_program_segment();
    dos::note_system_vectors();
    dos_services::set_command_tail(dos::tail_from_prefix());
    const std::string first = launcher::first_parameter(dos_services::command_tail().text());
    const launcher::ProgramShow program_show = launcher::read_program_show();
    // A block the maker left damaged stops before the show.
    if (program_show.fault != launcher::ShowBlockFault::none) return launcher::stop_on_damaged_block(program_show.fault);

    const std::unique_ptr<text_screen::HostScreen> host = text_screen::open_host_screen({});
    text_screen::Console console(*host, *host);
    // The console's colours are those of the cell under the cursor, without blink.
    const text_screen::CursorPosition at = host->cursor();
    console.set_attribute(static_cast<text_screen::Attribute>(host->cells().at(at.column, at.row).attribute & ~text_screen::BLINK));

    launcher::DosHandOff system;
    launcher::Show show(console, *host, [&system](const std::function<void()>& ShowTitlePicture) {
        return launcher::RunPlayer(system, ShowTitlePicture);
    }, program_show.texts);
    const launcher::ShowOutcome outcome = show.run(first);
    // The screen as it stands, and a stop's message over it at the cursor.
    host->show();
    if (outcome.stop) dos::stop_with_runtime_error(*outcome.stop);
    return 0;
}
