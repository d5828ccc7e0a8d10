#pragma once
// The few terminfo capabilities the terminal layer uses by name.
#include <string>

namespace screen::detail {

// Whether TERM names a terminal type that terminfo describes.
bool terminal_type_known(int terminal_fd);

// The capability's string for the current curses terminal, its padding
// ($<n>) removed; empty when the terminal lacks it.
std::string capability(const char* name);

}  // namespace screen::detail
