#include "viewer/read_command.hpp"

#include "platform/text_screen/keyboard.hpp"

namespace viewer {

Command ReadCommand(text_screen::Console& console) {
    std::uint8_t c = console.read_key();
    const bool command_key = c == 0 || c == text_screen::code::ESC;
    if (console.key_pending()) c = console.read_key();
    if (!command_key) return Command::no_command;
    switch (c) {
        case text_screen::code::ESC: return Command::quit;
        case text_screen::scan::PAGE_UP: return Command::page_back;
        case text_screen::scan::PAGE_DOWN: return Command::page_forward;
        case text_screen::scan::UP: return Command::line_back;
        case text_screen::scan::DOWN: return Command::line_forward;
        case text_screen::scan::HOME: return Command::first_page;
        case text_screen::scan::END: return Command::last_page;
        case text_screen::scan::F1: return Command::find;
        case text_screen::scan::F2: return Command::find_next;
        case text_screen::scan::F3: return Command::go_to_page;
        default: return Command::no_command;
    }
}

}  // namespace viewer
