// kobalt on the page: saves the screen, shows the title picture while the
// player sounds the voice clip in the same page, pulses a message until a
// key, shows the credits and slides the saved screen back in; with the
// single parameter "a" it shows only the pulsing message.
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "launcher/first_parameter.hpp"
#include "launcher/run_player.hpp"
#include "launcher/show.hpp"
#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos_services/runtime_error.hpp"
#include "platform/dos_services/standard_output.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/host_screen.hpp"
#include "platform/web/programs/web_hand_off.hpp"

namespace {

int run(int argc, char** argv) {
    dos_services::set_command_tail(dos_services::make_command_tail(argc, argv));
    const std::string first = launcher::first_parameter(dos_services::command_tail().text());
    const launcher::ProgramShow program_show = launcher::read_program_show();
    // A block the maker left damaged stops before the show.
    if (program_show.fault != launcher::ShowBlockFault::none) return launcher::stop_on_damaged_block(program_show.fault);

    std::unique_ptr<text_screen::HostScreen> host =
        text_screen::open_host_screen({.alternate_screen = !launcher::is_short_path(first), .break_key_is_a_key = false});
    text_screen::Console console(*host, *host);
    // The console's colours are those of the cell under the cursor, without blink.
    const text_screen::CursorPosition at = host->cursor();
    console.set_attribute(static_cast<text_screen::Attribute>(host->cells().at(at.column, at.row).attribute & ~text_screen::BLINK));

    launcher::WebHandOff system;
    launcher::Show show(console, *host, [&system](const std::function<void()>& ShowTitlePicture) {
        return launcher::RunPlayer(system, ShowTitlePicture);
    }, program_show.texts);
    // The page asks for a steady message when its user asks for less motion.
    show.steady_message(std::getenv("KOBALT_STEADY") != nullptr);
    launcher::ShowOutcome outcome;
    try {
        outcome = show.run(first);
    } catch (const std::exception& failure) {
        dos_services::put("kobalt: " + std::string(failure.what()));
        dos_services::new_line();
        return 1;
    }
    host->show();
    if (outcome.stop) return dos_services::end_with_runtime_error(*outcome.stop);
    return 0;
}

}  // namespace

// A main that was suspended returns to nobody: the run ends by exit, with
// everything of run() already destroyed.
int main(int argc, char** argv) { std::exit(run(argc, argv)); }
