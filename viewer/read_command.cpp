/*
 * Turns one or two key codes into a command: the first code decides whether a command is possible,
 * and the last one read selects which.
 */
#include "viewer/read_command.hpp"

#include "platform/text_screen/keyboard.hpp"

namespace viewer {

Command ReadCommand(text_screen::Console& console) {
    std::uint8_t c = console.read_key();
    // Settled before the next read overwrites the code, because a scan code can equal a letter's
    // code: 72 is both Up and H.
    const bool command_key = c == 0 || c == text_screen::code::ESC;
    if (console.key_pending()) c = console.read_key();
    if (!command_key) return Command::NoCommand;
    switch (c) {
        case text_screen::code::ESC: return Command::Quit;
        case text_screen::scan::PAGE_UP: return Command::PageBack;
        case text_screen::scan::PAGE_DOWN: return Command::PageForward;
        case text_screen::scan::UP: return Command::LineBack;
        case text_screen::scan::DOWN: return Command::LineForward;
        case text_screen::scan::HOME: return Command::FirstPage;
        case text_screen::scan::END: return Command::LastPage;
        case text_screen::scan::F1: return Command::Find;
        case text_screen::scan::F2: return Command::FindNext;
        case text_screen::scan::F3: return Command::GoToPage;
        default: return Command::NoCommand;
    }
}

}  // namespace viewer
