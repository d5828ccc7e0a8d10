#pragma once
// The page's keys to the BIOS's character and scan codes. A key event of
// the page names its key: a character for a key that types one ("a", "é"),
// else a name ("Enter", "ArrowUp", "F1", ...).
#include <optional>
#include <string_view>

#include "platform/text_screen/keyboard.hpp"

namespace display {

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The BIOS key, or nothing for a key the PC has no code for (Shift alone,
// a character outside code page 437).
std::optional<text_screen::Key> key_of_name(std::string_view name, Modifiers modifiers);

}  // namespace display
