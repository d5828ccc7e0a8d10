#pragma once
// Where the terminal's cursor stands, asked with ESC[6n before curses starts.
#include <optional>
#include <string>
#include <termios.h>

#include "platform/text_screen/text_screen.hpp"

namespace terminal {

struct CursorAnswer {
    std::optional<text_screen::CursorPosition> position;  // 1-based; nothing when the terminal did not answer in time
    std::string typed_before;                // keys that arrived ahead of the answer, in order
};

// `settings` are the terminal's current line settings; they are in force
// again when this returns. Nothing is asked while keys wait to be read.
CursorAnswer query_cursor(int terminal_fd, const termios& settings);

}  // namespace terminal
