// kobalt: the launcher. Saves the user's screen, shows the title picture
// while the player sounds the voice clip, pulses a message until a key,
// shows the credits and slides the user's screen back in; with the single
// parameter "a" it shows only the pulsing message.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "launcher/first_parameter.hpp"
#include "platform/linux/programs/host_hand_off.hpp"
#include "launcher/run_player.hpp"
#include "launcher/show.hpp"
#include "platform/linux/programs/termination.hpp"
#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos_services/runtime_error.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/host_screen.hpp"

int main(int argc, char** argv) {
    // Standard output is a DOS device: a reader that goes away is not a failure.
    std::signal(SIGPIPE, SIG_IGN);
    dos_services::set_command_tail(dos_services::make_command_tail(argc, argv));
    const std::string first = launcher::first_parameter(dos_services::command_tail().text());
    const launcher::ProgramShow program_show = launcher::read_program_show();
    // A block the maker left damaged stops before the show.
    if (program_show.fault != launcher::ShowBlockFault::none) return launcher::stop_on_damaged_block(program_show.fault);

    std::unique_ptr<text_screen::HostScreen> host;
    try {
        // The short path draws on the normal screen and leaves its message
        // standing there; the full show gives the user's screen back.
        host = text_screen::open_host_screen(
            {.alternate_screen = !launcher::is_short_path(first), .break_key_is_a_key = false});
    } catch (const text_screen::ScreenRefused& refused) {
        std::fprintf(stderr, "kobalt: %s\n", refused.what());
        return 1;
    }

    text_screen::Console console(*host, *host);
    // The console's colours are those of the cell under the cursor, without blink.
    const text_screen::CursorPosition at = host->cursor();
    console.set_attribute(static_cast<text_screen::Attribute>(host->cells().at(at.column, at.row).attribute & ~text_screen::BLINK));

    // A window lends the player its keys; the terminal the player shares.
    launcher::HostHandOff system(host->key_lender());
    launcher::Show show(console, *host, [&system](const std::function<void()>& ShowTitlePicture) {
        // From the existence test to the close the player may bear its run
        // name; an end from outside waits until the stored name is back.
        launcher::hold_termination_signals();
        const launcher::HandOffResult result = launcher::RunPlayer(system, ShowTitlePicture);
        if (result.termination == 0) launcher::release_termination_signals();
        return result;
    }, program_show.texts);
    launcher::ShowOutcome outcome;
    try {
        outcome = show.run(first);
    } catch (const std::exception& failure) {
        // The terminal gone (its window closed under nohup) or no memory:
        // the screen is given back first; the player bears its stored name.
        host.reset();
        std::fprintf(stderr, "kobalt: %s\n", failure.what());
        return 1;
    }

    if (outcome.stop) {
        host.reset();  // the message belongs on the normal screen
        return dos_services::end_with_runtime_error(*outcome.stop);
    }
    if (outcome.termination != 0) {
        host.reset();
        launcher::end_by_signal(outcome.termination);
    }
    host->show();
    return 0;
}
