#pragma once
// The few terminfo capabilities the terminal layer uses by name.
#include <string>

namespace terminal {

enum class TerminalType {
    usable,
    unknown,     // terminfo does not describe TERM
    no_cursor,   // it cannot place the cursor (dumb, hard copy): no screen
};

// What terminfo says of the terminal type that TERM names.
TerminalType terminal_type_of(int terminal_fd);

// The capability's string for the current curses terminal, its padding
// ($<n>) removed; empty when the terminal lacks it.
std::string capability(const char* name);

// The sequence that puts the cursor at `column`, `row` (from 1); empty when
// the terminal cannot address it.
std::string cursor_to(int column, int row);

}  // namespace terminal
