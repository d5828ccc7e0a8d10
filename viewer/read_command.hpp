#pragma once
// Keys to the viewer's commands.
#include "platform/text_screen/console.hpp"

namespace viewer {

enum class Command {
    page_back,
    page_forward,
    line_back,
    line_forward,
    first_page,
    last_page,
    go_to_page,
    find,
    find_next,
    quit,
    no_command,
};

// One command. Only Esc and the extended keys are commands. After the first
// code, a code that is already waiting takes its place: the scan code of an
// extended key, but also a key typed right behind Esc or an ordinary key,
// which is how Esc with a key behind it is not taken for quit.
Command ReadCommand(text_screen::Console& console);

}  // namespace viewer
