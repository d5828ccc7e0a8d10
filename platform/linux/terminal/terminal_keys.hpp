#pragma once
// Keys from curses to the BIOS's character and scan codes.
#include <optional>

#include "platform/text_screen/keyboard.hpp"

namespace terminal {

// Teaches curses the sequences that common terminals send for Home, End,
// the function keys and the arrows beyond what their terminfo entries say.
void define_extra_keys();

// The BIOS key for a result of wget_wch: `is_key_code` when it returned
// KEY_CODE_YES. Keys the PC has no code for (mouse, resize, characters
// outside code page 437) give nothing.
std::optional<text_screen::Key> key_of(bool is_key_code, unsigned value);

}  // namespace terminal
