#pragma once
// Keys to the viewer's commands.
#include "platform/text_screen/console.hpp"

namespace viewer {

enum class Command {
    PageBack,
    PageForward,
    LineBack,
    LineForward,
    FirstPage,
    LastPage,
    GoToPage,
    Find,
    FindNext,
    Quit,
    NoCommand,
};

// One command. Only Esc and the extended keys are commands. After the first
// code, a code that is already waiting takes its place: the scan code of an
// extended key, but also a key typed right behind Esc or an ordinary key,
// which is how Esc with a key behind it is not taken for Quit.
Command ReadCommand(text_screen::Console& console);

}  // namespace viewer
