#include "viewer/read_command.hpp"

#include "platform/screen/keyboard.hpp"

namespace viewer {

Command ReadCommand(screen::Console& console) {
    std::uint8_t c = console.read_key();
    const bool command_key = c == 0 || c == screen::code::ESC;
    if (console.key_pending()) c = console.read_key();
    if (!command_key) return Command::NoCommand;
    switch (c) {
        case screen::code::ESC: return Command::Quit;
        case screen::scan::PAGE_UP: return Command::PageBack;
        case screen::scan::PAGE_DOWN: return Command::PageForward;
        case screen::scan::UP: return Command::LineBack;
        case screen::scan::DOWN: return Command::LineForward;
        case screen::scan::HOME: return Command::FirstPage;
        case screen::scan::END: return Command::LastPage;
        case screen::scan::F1: return Command::Find;
        case screen::scan::F2: return Command::FindNext;
        case screen::scan::F3: return Command::GoToPage;
        default: return Command::NoCommand;
    }
}

}  // namespace viewer
